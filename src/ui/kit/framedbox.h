#pragma once

// A framed box: a rounded rectangle filled and outlined, its outline lying wholly inside the box (the
// drawer's framed list and news box, the quiz statistics' sections, a floating window).

#include <QBrush>
#include <QColor>
#include <QWidget>
#include <functional>

class QPainter;

namespace tolvanex {

struct FrameLook {
    QBrush fill;
    QColor outline;
    qreal width = 1;   // of the outline
    qreal radius = 10; // of the box's corners
};

// Paints the box that fills bounds, antialiased; the painter's state is left as it was.
void paintFramedBox(QPainter& painter, const QRectF& bounds, const FrameLook& look);

// A widget that paints itself as a framed box, under whatever it holds.
class FramedBox : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FramedBox)
public:
    // look: asked each time the box paints, so a look in the theme's colours follows the theme.
    explicit FramedBox(std::function<FrameLook()> look, QWidget* parent = nullptr);
    ~FramedBox() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<FrameLook()> _look;
};

} // namespace tolvanex
