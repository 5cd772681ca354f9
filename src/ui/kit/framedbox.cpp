/*
 * One routine draws the box for direct callers and for the widget, which passes its whole
 * rectangle and a freshly asked look.
 */
#include "ui/kit/framedbox.h"

#include <QPainter>

namespace tolvanex {

void paintFramedBox(QPainter& painter, const QRectF& bounds, const FrameLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A QPen of width 0 would still draw a one-pixel line, hence no pen at all.
    painter.setPen(look.width > 0 ? QPen(look.outline, look.width) : QPen(Qt::NoPen));
    painter.setBrush(look.fill);
    // A pen straddles its path: at width 1 the path moves in by 0.5.
    const qreal half = look.width / 2;
    painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), look.radius, look.radius);
    painter.restore();
}

FramedBox::FramedBox(std::function<FrameLook()> look, QWidget* parent)
    : QWidget(parent)
    , _look(std::move(look)) {}

FramedBox::~FramedBox() = default;

void FramedBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintFramedBox(p, rect(), _look());
}

} // namespace tolvanex
