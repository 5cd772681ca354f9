#include "ui/guides/guidewidgets.h"

#include "ui/kit/icons.h"

#include <QToolButton>

namespace tolvanex {

QToolButton* guideIconButton(const QString& icon, const QString& toolTip, const QString& accessibleName,
                             const char* objectName) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(objectName));
    b->setIcon(Icons::material(icon));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(toolTip);
    b->setAccessibleName(accessibleName);
    b->setMinimumSize(40, 40);
    return b;
}

} // namespace tolvanex
