#include "ui/common/featurecard.h"

#include "ui/kit/huetint.h"
#include "ui/kit/navigator.h"
#include "ui/kit/sizes.h"
#include "ui/kit/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QVariantAnimation>
#include <cmath>

namespace tolvanex {

FeatureCard::FeatureCard(const QString& label, const QString& route, QWidget* parent)
    : TapTile(label, parent)
    , _label(label)
    , _route(route)
    , _picture(QStringLiteral("assets/icons/default.jfif")) {
    setObjectName(QStringLiteral("featureCard"));
    setFocusPolicy(Qt::TabFocus); // a click opens the card's page without marking the card
    _ripple = new QVariantAnimation(this);
    _ripple->setStartValue(0.0);
    _ripple->setEndValue(1.0);
    _ripple->setDuration(350);
    _ripple->setEasingCurve(QEasingCurve::OutCubic);
    connect(_ripple, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

FeatureCard::~FeatureCard() = default;

void FeatureCard::setPicture(const QString& assetPath) {
    _picture = assetPath;
    _scaled = QPixmap();
    _scaledFor = {};
    update();
}

namespace {

// The picture tinted and smoothly scaled to cover target (cropped to its centre): a null image when the
// picture cannot be read. Any thread.
QImage coverPicture(const QString& path, const QColor& color, const QSize& target) {
    const QImage tinted = HueTint::cached(path, color);
    if (tinted.isNull() || target.isEmpty())
        return {};
    const QImage cover = tinted.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop(QPoint((cover.width() - target.width()) / 2, (cover.height() - target.height()) / 2),
                     target);
    return cover.copy(crop);
}

} // namespace

// The tinted picture scaled to cover the card, kept until the size changes. Tinting and scaling take
// time in proportion to the picture's pixels, so a worker does both: until the first picture is there
// the card shows its plain colour, and after a resize the last one stretched. Cards that show a
// picture at a size already worked out (a menu opened again) take it from the pixmap cache at once.
const QPixmap& FeatureCard::_scaledPicture() {
    const qreal dpr = devicePixelRatioF();
    const QSize target = (QSizeF(size()) * dpr).toSize();
    const QPair<QString, QSize> wanted(QStringLiteral(":/") + _picture, target);
    if (_scaledFor == wanted || target.isEmpty())
        return _scaled;
    const QColor color = Theme::current().primary;
    const QString key = QStringLiteral("featureCard|%1|%2x%3|%4")
                            .arg(wanted.first)
                            .arg(target.width())
                            .arg(target.height())
                            .arg(color.rgba());
    if (QPixmap kept; QPixmapCache::find(key, &kept)) {
        _scaled = kept;
        if (_scaled.devicePixelRatio() != dpr)
            _scaled.setDevicePixelRatio(dpr);
        _scaledFor = wanted;
        return _scaled;
    }
    if (_asked != wanted) {
        _asked = wanted;
        _cover.run([path = wanted.first, color, target] { return coverPicture(path, color, target); },
                   [this, wanted, dpr, key](QImage cover) {
                       if (cover.isNull())
                           return;
                       _scaled = QPixmap::fromImage(std::move(cover));
                       _scaled.setDevicePixelRatio(dpr);
                       QPixmapCache::insert(key, _scaled);
                       _scaledFor = wanted;
                       update();
                   });
    }
    return _scaled;
}

void FeatureCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = rect();
    QPainterPath shape;
    shape.addRoundedRect(r, radius, radius);
    p.setClipPath(shape);

    const QPixmap& picture = _scaledPicture();
    if (picture.isNull())
        p.fillRect(r, Theme::current().primaryLight);
    else if (picture.deviceIndependentSize() == r.size())
        p.drawPixmap(0, 0, picture);
    else
        p.drawPixmap(r, picture, picture.rect()); // until the picture for the new size is there

    // The label strip: 10 px inside left and right, 5 px above and below the text.
    QFont font = this->font();
    font.setPixelSize(std::clamp(int(std::lround(width() / 14.0)), TextSize::body, TextSize::title));
    font.setWeight(QFont::Medium);
    p.setFont(font);
    // A label too wide for a narrow card (a floating window's "Syrup & Susp.") takes two lines rather
    // than being cut, and a word too long for the card a smaller size, down to 10 px; only what that
    // cannot hold is cut.
    const int room = int(r.width()) - 20;
    const QStringList words = _label.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Measured exactly: a word a fraction of a pixel too wide is still cut.
    const auto longestWord = [&words](const QFont& f) {
        const QFontMetricsF m(f);
        qreal longest = 0;
        for (const QString& word : words)
            longest = std::max(longest, m.horizontalAdvance(word));
        return longest;
    };
    while (font.pixelSize() > 10 && longestWord(font) > room)
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, room, 4 * metrics.height()),
                                               Qt::AlignCenter | Qt::TextWordWrap, _label);
    const bool twoLines = QFontMetricsF(font).horizontalAdvance(_label) > room && wrapped.width() <= room &&
                          wrapped.height() <= 2 * metrics.height();
    const int textHeight = metrics.height() * (twoLines ? 2 : 1);
    const QRectF strip(0, r.height() - textHeight - 10, r.width(), textHeight + 10);
    p.fillRect(strip, Named::blackPanel);
    p.setPen(OnDark::text);
    if (twoLines)
        p.drawText(strip.adjusted(10, 5, -10, -5), Qt::AlignCenter | Qt::TextWordWrap, _label);
    else
        p.drawText(strip.adjusted(10, 5, -10, -5), Qt::AlignCenter | Qt::TextSingleLine,
                   metrics.elidedText(_label, Qt::ElideRight, room));

    if (_ripple->state() == QAbstractAnimation::Running || isPressed()) {
        const double t = _ripple->currentValue().toDouble();
        const double reach = std::hypot(r.width(), r.height());
        const int alpha = isPressed() ? 60 : int(60 * (1 - t));
        p.setPen(Qt::NoPen);
        QColor ink = OnDark::ripple;
        ink.setAlpha(alpha);
        p.setBrush(ink);
        p.drawEllipse(_rippleAt, reach * t, reach * t);
    }
}

void FeatureCard::pressStarted(const QPointF& at) {
    _rippleAt = at;
    _ripple->stop();
    _ripple->start();
}

void FeatureCard::resizeEvent(QResizeEvent* event) {
    update(); // the picture for the new size is asked for as the card paints
    QWidget::resizeEvent(event);
}

// A card with a route pushes it; one without (a menu's tile) leaves the push to whoever hears tapped().
void FeatureCard::tap() {
    const QPointer<FeatureCard> self(this);
    TapTile::tap();
    if (!self || _route.isEmpty())
        return;
    if (Navigator* navigator = Navigator::of(this))
        navigator->pushNamed(_route);
}

} // namespace tolvanex
