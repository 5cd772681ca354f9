#pragma once

// Small pieces the clinical guides' pages share: a page body that centres one widget (a progress
// indicator, an error text) and the icon buttons of their toolbars.

#include <QString>

class QToolButton;
class QWidget;

namespace tolvanex {

// A body holding child in its centre.
QWidget* centredBody(QWidget* child);

// A 24 px Material icon button, 40 px at least, named for tests; accessibleName stands in for a
// missing tooltip.
QToolButton* guideIconButton(const QString& icon, const QString& toolTip, const QString& accessibleName,
                             const char* objectName);

} // namespace tolvanex
