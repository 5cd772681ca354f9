#include "ui/kit/circularprogressindicator.h"

#include "ui/kit/theme.h"

#include <QPainter>
#include <QTimer>
#include <QtMath>

namespace tolvanex {

namespace {
constexpr int frameMs = 16;
constexpr qreal cycleMs = 1333.0; // one grow-and-shrink of the arc
constexpr qreal turnMs = 2000.0;  // one full turn of the whole indicator

// Material's standard easing (0.4, 0, 0.2, 1), good enough as a smoothstep-like curve.
qreal ease(qreal t) {
    t = qBound(0.0, t, 1.0);
    return t * t * (3 - 2 * t);
}
} // namespace

CircularProgressIndicator::CircularProgressIndicator(QWidget* parent)
    : QWidget(parent) {
    setObjectName("progressIndicator");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _timer = new QTimer(this);
    _timer->setInterval(frameMs);
    connect(_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    _clock.start();
    resize(sizeHint());
}

CircularProgressIndicator::~CircularProgressIndicator() = default;

void CircularProgressIndicator::setColor(const QColor& color) {
    _color = color;
    update();
}

void CircularProgressIndicator::setStrokeWidth(qreal width) {
    _stroke = width;
    update();
}

void CircularProgressIndicator::setDiameter(int diameter) {
    _diameter = diameter;
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize CircularProgressIndicator::sizeHint() const {
    return QSize(_diameter, _diameter);
}

void CircularProgressIndicator::paintEvent(QPaintEvent*) {
    const qreal ms = _clock.elapsed();
    // The head leads in the first half of a cycle, the tail catches up in the second; each cycle starts
    // where the last one ended, so the arc creeps forward while the whole thing turns.
    const qreal cycle = std::fmod(ms, cycleMs) / cycleMs;
    const int cycles = int(ms / cycleMs);
    const qreal minSweep = 10, maxSweep = 270;
    const qreal head = ease(cycle * 2) * (maxSweep - minSweep);
    const qreal tail = ease(cycle * 2 - 1) * (maxSweep - minSweep);
    const qreal offset = std::fmod(cycles * (maxSweep - minSweep), 360.0);
    const qreal rotation = std::fmod(ms / turnMs * 360.0, 360.0);
    const qreal start = rotation + offset + tail;
    const qreal sweep = minSweep + head - tail;

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(_color.isValid() ? _color : Theme::current().primary, _stroke, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    const qreal d = qMin(width(), height()) - _stroke;
    const QRectF r((width() - d) / 2, (height() - d) / 2, d, d);
    // Qt's angles run counter-clockwise from three o'clock in 1/16 degree; Material's arc runs clockwise
    // from twelve.
    p.drawArc(r, int((90 - start) * 16), int(-sweep * 16));
}

void CircularProgressIndicator::showEvent(QShowEvent*) {
    _timer->start();
}

void CircularProgressIndicator::hideEvent(QHideEvent*) {
    _timer->stop();
}

} // namespace tolvanex
