#include "ui/shell/panelframe.h"

#include "ui/kit/theme.h"

#include <QPainter>

namespace tolvanex {

void PanelFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor line = Theme::current().primaryLight;
    p.setPen(QPen(line, 1));
    p.setBrush(OnDark::hover);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace tolvanex
