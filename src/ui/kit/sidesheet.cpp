#include "ui/kit/sidesheet.h"

#include "ui/kit/colours.h"
#include "ui/kit/motion.h"
#include "ui/kit/style.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tolvanex {

SideSheet::SideSheet(QWidget* anyWidgetInWindow)
    : ModalOverlay(anyWidgetInWindow) {
    setObjectName(QStringLiteral("sideSheet"));
    setPanelRadius(0);
    setPanelShadow(false); // painted here, fading with the slide
    auto* lay = new QVBoxLayout(panel());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    _anim = new QVariantAnimation(this);
    _anim->setDuration(kDurationMs);
    _anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _shown = v.toReal();
        layoutPanel();
    });
}

SideSheet::~SideSheet() = default;

void SideSheet::setContent(QWidget* content) {
    if (_content)
        _content->deleteLater();
    _content = content;
    if (content)
        panel()->layout()->addWidget(content);
}

void SideSheet::layoutPanel() {
    const int w = qMin(width(), _widthRule ? _widthRule(width()) : 300);
    panel()->setGeometry(width() - qRound(w * _shown), 0, w, height());
    QColor scrim = Named::scrim;
    scrim.setAlpha(qRound(Named::scrim.alpha() * qBound(0.0, _shown, 1.0)));
    setScrimColor(scrim);
}

void SideSheet::aboutToOpen() {
    _shown = motion::enabled() ? 0 : 1;
    if (motion::enabled())
        _animateTo(1, false);
}

void SideSheet::startClose() {
    if (!motion::enabled() || !isVisible()) {
        finishClose();
        return;
    }
    _animateTo(0, true);
}

void SideSheet::_animateTo(qreal shown, bool thenClose) {
    _anim->stop();
    disconnect(_anim, &QVariantAnimation::finished, this, nullptr);
    _anim->setStartValue(_shown);
    _anim->setEndValue(shown);
    if (thenClose)
        connect(_anim, &QVariantAnimation::finished, this, &SideSheet::finishClose);
    _anim->start();
}

void SideSheet::paintEvent(QPaintEvent* event) {
    ModalOverlay::paintEvent(event); // the scrim
    QPainter p(this);
    Elevation::paint(p, QRectF(panel()->geometry()), 0, 8, qBound(0.0, _shown, 1.0));
}

} // namespace tolvanex
