/*
 * Draws a round button whose colour, glow and ring opacity follow one endless animation, and opens
 * the community link when it is clicked. The constructor starts a 0-to-1 run that reverses each
 * time it ends; every value rewrites _colorAnimation, _glowAnimation and _borderVisibility and
 * asks for a repaint. paintEvent only reads those three fields, so all timing stays in the
 * constructor's lambdas. A left release inside the button goes to press, which tries the
 * application link before the web link.
 */
#include "ui/shell/communitybutton.h"

#include "core/config/services.h"
#include "core/platform/urllauncher.h"
#include "ui/common/outsidelink.h"
#include "ui/kit/icons.h"
#include "ui/kit/sizes.h"
#include "ui/kit/theme.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVariantAnimation>

namespace tolvanex {

GlowingIconButton::GlowingIconButton(Services& services, QWidget* parent)
    : QWidget(parent)
    , _services(services)
    , _controller(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("communityButton"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(tr("Go to Community"));
    setFixedSize(sizeHint());
    // Yellow, red, blue, green, purple, cyan, and back to yellow.
    static const QColor steps[] = {Named::yellow, Named::red,  Named::blue,  Named::green,
                                   Named::purple, Named::cyan, Named::yellow};
    _colorAnimation = steps[0];
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    _controller->setDuration(4000);
    connect(_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double t = v.toDouble();
        const bool forward = _controller->direction() == QAbstractAnimation::Forward;
        const QEasingCurve ease(QEasingCurve::InOutCubic);
        // The eased progress is spread over the six gaps between the seven colours. At t = 0.5 it
        // gives c = 3, so i = 3 and f = 0, which is pure green.
        const double c = ease.valueForProgress(t) * 6;
        // At t = 1, c is 6; the cap holds i at 5 with f = 1, so steps[i + 1] stays inside the
        // array and the colour is the last yellow.
        const int i = std::min(5, int(c));
        const double f = c - i;
        const QColor a = steps[i], b = steps[i + 1];
        _colorAnimation =
            QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * f, a.greenF() + (b.greenF() - a.greenF()) * f,
                             a.blueF() + (b.blueF() - a.blueF()) * f);
        // In either direction the glow completes its change in the first 90% of the run and rests
        // for the remainder. Going forward it reaches 3 at t = 0.9; going backward it is down to 1
        // at t = 0.1. Both windows agree at t = 0 and t = 1, so turning round causes no jump.
        const double lo = forward ? 0.0 : 0.1, hi = forward ? 0.9 : 1.0;
        _glowAnimation = 1 + 2 * ease.valueForProgress(std::clamp((t - lo) / (hi - lo), 0.0, 1.0));
        _borderVisibility = 0.2 + 0.8 * ease.valueForProgress(t);
        update();
    });
    // A stopped animation started backward begins at its end value, so flipping the direction
    // before start continues from where the last run ended.
    connect(_controller, &QVariantAnimation::finished, this, [this] {
        _controller->setDirection(_controller->direction() == QAbstractAnimation::Forward
                                      ? QAbstractAnimation::Backward
                                      : QAbstractAnimation::Forward);
        _controller->start();
    });
    _controller->start();
}

GlowingIconButton::~GlowingIconButton() = default;

void GlowingIconButton::press() {
    const QUrl app(_services.config().communityAppLink);
    UrlLauncher& launcher = _services.urlLauncher();
    // The chat application when there is one, else the channel's web page.
    if (launcher.canLaunch(app) && launcher.launch(app))
        return;
    openOutside(this, launcher, QUrl(_services.config().communityWebLink));
}

void GlowingIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The floating-point rectangle gives the true centre, 24 by 24; QRect::center would round to
    // 23.
    const QPointF c = QRectF(rect()).center();
    QColor glow = _colorAnimation;
    // The glow fades as it spreads: radius 6 at alpha 0.7 when the factor is 1, radius 18 at about
    // 0.23 when it is 3.
    glow.setAlphaF(0.7 / _glowAnimation);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, 6 * _glowAnimation, 6 * _glowAnimation);
    QColor ring = _colorAnimation;
    ring.setAlphaF(_borderVisibility);
    p.setPen(QPen(ring, Stroke::focus));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 17, 17);
    const QPixmap icon = Icons::materialPixmap(QStringLiteral("navigation"), 24, OnDark::text);
    p.drawPixmap(QPointF(c.x() - 12, c.y() - 12), icon);
}

void GlowingIconButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
}

} // namespace tolvanex
