#include "ui/kit/glowingiconbutton.h"

#include "ui/kit/easing.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>
#include <cmath>
#include <vector>

namespace tolvanex {

namespace {

// Coverage of [from, to] under a Gaussian of the given sigma centred at x: the blurred edge profile of
// the box along one axis. A box blurred by a Gaussian is the product of its two axis profiles.
std::vector<float> profile(int length, double from, double to, double sigma) {
    std::vector<float> out(length);
    const double k = 1.0 / (sigma * std::sqrt(2.0));
    for (int i = 0; i < length; ++i) {
        const double x = i + 0.5;
        out[i] = sigma > 0 ? float(0.5 * (std::erf((to - x) * k) - std::erf((from - x) * k)))
                           : float(x >= from && x <= to);
    }
    return out;
}

} // namespace

double BoxShadow::extent() const {
    return std::ceil(spreadRadius + 3 * sigma() + std::max(std::abs(offset.x()), std::abs(offset.y())));
}

QImage BoxShadow::render(const QSizeF& box) const {
    const double e = extent();
    const int w = int(std::ceil(box.width() + 2 * e)), h = int(std::ceil(box.height() + 2 * e));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    const double left = e - spreadRadius + offset.x(), top = e - spreadRadius + offset.y();
    const auto px = profile(w, left, left + box.width() + 2 * spreadRadius, sigma());
    const auto py = profile(h, top, top + box.height() + 2 * spreadRadius, sigma());
    const double a = color.alphaF();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double alpha = a * px[x] * py[y];
            const int a8 = int(alpha * 255 + 0.5);
            line[x] = qRgba(int(color.red() * alpha + 0.5), int(color.green() * alpha + 0.5),
                            int(color.blue() * alpha + 0.5), a8);
        }
    }
    return img;
}

BoxShadow GlowingIconButtonStyle::glowEffect(const QColor& color, double factor) {
    BoxShadow shadow;
    shadow.color = color;
    shadow.color.setAlphaF(0.7f);
    shadow.spreadRadius = 1;
    shadow.blurRadius = 12 * factor;
    return shadow;
}

namespace {

// Paints the glow beneath the widget and lets it reach beyond the widget's rectangle, as a box shadow
// does, without asking the layout for room.
class GlowEffect : public QGraphicsEffect {
public:
    explicit GlowEffect(CustomGlowingIconButton* owner)
        : QGraphicsEffect(owner)
        , _owner(owner) {}

    QRectF boundingRectFor(const QRectF& rect) const override {
        // The widest glow, so the region never has to grow while the glow pulses.
        const double e = GlowingIconButtonStyle::glowEffect(Theme::current().primaryLight, 3.0).extent();
        return rect.adjusted(-e, -e, e, e);
    }

protected:
    void draw(QPainter* painter) override {
        const BoxShadow glow = _owner->glow();
        // The glow surrounds the round button, wherever a stretched row has placed it.
        const QRect button = _owner->button()->geometry();
        const QSize box = button.size();
        // The factor moves a little every frame; a quarter pixel of blur is below what the eye sees.
        const int blurKey = int(std::lround(glow.blurRadius * 4));
        if (_cache.isNull() || _cacheBlur != blurKey || _cacheColor != glow.color || _cacheSize != box) {
            BoxShadow rounded = glow;
            rounded.blurRadius = blurKey / 4.0;
            _cache = rounded.render(box);
            _cacheExtent = rounded.extent();
            _cacheBlur = blurKey;
            _cacheColor = glow.color;
            _cacheSize = box;
        }
        painter->drawImage(QPointF(button.topLeft()) - QPointF(_cacheExtent, _cacheExtent), _cache);
        drawSource(painter);
    }

private:
    CustomGlowingIconButton* _owner;
    QImage _cache;
    double _cacheExtent = 0;
    int _cacheBlur = -1;
    QColor _cacheColor;
    QSize _cacheSize;
};

} // namespace

CustomGlowingIconButton::CustomGlowingIconButton(const QIcon& icon, std::function<void()> onPressed,
                                                 QWidget* parent)
    : QWidget(parent)
    , _icon(icon)
    , _onPressed(std::move(onPressed)) {
    setObjectName(QStringLiteral("customGlowingIconButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _button = new QToolButton(this);
    _button->setObjectName(QStringLiteral("customGlowingIconButton.button"));
    _button->setIcon(icon);
    _button->setIconSize(IconSize::standard);
    _button->setFixedSize(ControlSize::roundIcon, ControlSize::roundIcon);
    _button->setAutoRaise(true);
    _button->setCursor(Qt::PointingHandCursor);
    setVariant(_button, Variant::roundIcon);
    layout->addWidget(_button);
    connect(_button, &QToolButton::clicked, this, [this] {
        if (_onPressed)
            _onPressed();
    });
    setGraphicsEffect(new GlowEffect(this));

    // One run is a full swing there and back; the ease-in-out curve applies to each half alike.
    _controller = new QVariantAnimation(this);
    _controller->setObjectName(QStringLiteral("customGlowingIconButton.controller"));
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    _controller->setDuration(2 * periodMs);
    _controller->setLoopCount(-1);
    connect(_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { _setPhase(value.toDouble()); });
    _controller->start();
}

CustomGlowingIconButton::~CustomGlowingIconButton() = default;

BoxShadow CustomGlowingIconButton::glow() const {
    return GlowingIconButtonStyle::glowEffect(Theme::current().primaryLight, _glowAnimation);
}

void CustomGlowingIconButton::_setPhase(double t) {
    static const QEasingCurve curve = materialEaseInOut();
    const double there = t <= 0.5 ? 2 * t : 2 - 2 * t;
    _glowAnimation = 2.0 + curve.valueForProgress(there);
    if (auto* effect = graphicsEffect())
        effect->update();
}

} // namespace tolvanex
