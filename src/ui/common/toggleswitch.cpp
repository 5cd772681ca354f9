/*
 * Paints an on/off switch over a checkable button, which keeps the state and handles clicks and
 * keys. Each paint works out geometry and colours afresh from the checked, enabled, focus and
 * hover states and the current theme, so no drawing state is stored here that could fall out of
 * step.
 */
#include "ui/common/toggleswitch.h"

#include "ui/kit/theme.h"

#include <QPainter>

namespace tolvanex {

namespace {
constexpr int kWidth = 48;
constexpr int kHeight = 32;
constexpr int kTrackHeight = 14;
constexpr int kThumb = 20;
} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ToggleSwitch::~ToggleSwitch() = default;

QSize ToggleSwitch::sizeHint() const {
    return {kWidth, kHeight};
}

bool ToggleSwitch::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    const QRectF r = QRectF(rect()).adjusted(4, 0, -4, 0);
    const qreal cy = r.center().y();
    // At the hinted 48 by 32 the inset rect spans x 4 to 44 and the track 6 to 42, so the thumb
    // overhangs the track by 2 at either end.
    const QRectF track(r.left() + 2, cy - kTrackHeight / 2.0, r.width() - 4, kTrackHeight);

    QColor on = theme.accent;
    QColor trackColor = isChecked() ? on : (theme.dark ? OnDark::outline : Named::switchTrackOff);
    if (isChecked())
        trackColor.setAlpha(128);
    QColor thumbColor = isChecked() ? on : (theme.dark ? Named::grey400 : Named::grey50);
    if (!isEnabled()) {
        // Halves the alpha chosen above, so a checked track drops from 128 to 64.
        trackColor.setAlpha(trackColor.alpha() / 2);
        thumbColor = thumbColor.lighter(120);
    }
    p.setBrush(trackColor);
    p.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);

    const qreal x = isChecked() ? r.right() - kThumb : r.left();
    const QRectF thumb(x, cy - kThumb / 2.0, kThumb, kThumb);
    if (hasFocus() || underMouse()) {
        QColor halo = isChecked() ? on : theme.text;
        halo.setAlpha(30);
        p.setBrush(halo);
        // Grows the 20 pixel thumb to 32, the full hinted height.
        p.drawEllipse(thumb.adjusted(-6, -6, 6, 6));
    }
    p.setBrush(Named::switchThumbShadow);
    p.drawEllipse(thumb.translated(0, 1));
    p.setBrush(thumbColor);
    p.drawEllipse(thumb);
}

} // namespace tolvanex
