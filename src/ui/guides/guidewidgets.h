#pragma once

// Small pieces the clinical guides' pages share: the icon buttons of their toolbars.

#include <QString>

class QToolButton;

namespace tolvanex {

// A 24 px Material icon button, 40 px at least, named for tests; accessibleName stands in for a
// missing tooltip.
QToolButton* guideIconButton(const QString& icon, const QString& toolTip, const QString& accessibleName,
                             const char* objectName);

} // namespace tolvanex
