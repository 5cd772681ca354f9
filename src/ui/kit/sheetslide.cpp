/*
 * Animates one fraction, _shown, and reports each step through moved. open() and close() either
 * finish at once or go through slideTo(), which takes over from wherever the last slide stopped.
 */
#include "ui/kit/sheetslide.h"

#include "ui/kit/motion.h"

#include <QVariantAnimation>
#include <QWidget>

namespace tolvanex {

SheetSlide::SheetSlide(QWidget* sheet, Timing timing, std::function<void()> moved,
                       std::function<void()> closed)
    : QObject(sheet)
    , _sheet(sheet)
    , _timing(timing)
    , _closed(std::move(closed))
    , _anim(new QVariantAnimation(this)) {
    _anim->setDuration(timing.durationMs);
    connect(_anim, &QVariantAnimation::valueChanged, this,
            [this, moved = std::move(moved)](const QVariant& v) {
                _shown = v.toReal();
                moved();
            });
}

SheetSlide::~SheetSlide() = default;

void SheetSlide::stop() {
    _anim->stop();
}

// With motion off only _shown changes here; moved is not called.
void SheetSlide::open() {
    _shown = motion::enabled() ? 0 : 1;
    if (motion::enabled())
        slideTo(1, false);
}

void SheetSlide::close() {
    if (!motion::enabled() || !_sheet->isVisible()) {
        _closed();
        return;
    }
    slideTo(0, true);
}

void SheetSlide::slideTo(qreal shown, bool thenClose) {
    _anim->stop();
    // Drops the connection of an earlier closing slide, so that a sheet turned back while closing
    // does not end in closed.
    disconnect(_anim, &QVariantAnimation::finished, this, nullptr);
    // With 250 ms, a slide from 0.5 to 1 takes 250 * 0.5 + 1 = 126 ms; the added 1 keeps the
    // duration above zero when there is no way to go.
    if (_timing.byDistance)
        _anim->setDuration(int(_timing.durationMs * qAbs(shown - _shown)) + 1);
    _anim->setStartValue(_shown);
    _anim->setEndValue(shown);
    _anim->setEasingCurve(thenClose ? _timing.closing : _timing.opening);
    if (thenClose)
        connect(_anim, &QVariantAnimation::finished, this, [this] { _closed(); });
    _anim->start();
}

} // namespace tolvanex
