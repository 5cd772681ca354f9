/*
 * Gives the guides' toolbar buttons one common look and size.
 */
#include "ui/guides/guidewidgets.h"

#include "ui/kit/icons.h"
#include "ui/kit/sizes.h"

#include <QToolButton>

namespace tolvanex {

// The button comes back without a parent, so the caller must place it in a layout or own it.
// Tooltip and accessible name are set separately, since the tooltip may be empty.
QToolButton* guideIconButton(const QString& icon, const QString& toolTip, const QString& accessibleName,
                             const char* objectName) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(objectName));
    b->setIcon(Icons::material(icon));
    b->setIconSize(IconSize::standard);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(toolTip);
    b->setAccessibleName(accessibleName);
    b->setMinimumSize(ControlSize::iconButton, ControlSize::iconButton);
    return b;
}

} // namespace tolvanex
