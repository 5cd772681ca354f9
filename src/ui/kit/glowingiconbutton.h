#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <functional>

class QToolButton;
class QVariantAnimation;

namespace tolvanex {

// A shadow cast by a rectangular box, as Material draws it: the box grown by spreadRadius, moved by
// offset and blurred with blurRadius.
struct BoxShadow {
    QColor color;
    double spreadRadius = 0;
    double blurRadius = 0;
    QPointF offset;

    // The Gaussian sigma Material uses for a blur radius.
    double sigma() const { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }
    // How far the shadow reaches beyond the box on each side.
    double extent() const;
    // The shadow of a box of the given size, painted into an image that is larger by extent() on each
    // side (the box's top-left lies at (extent, extent)).
    QImage render(const QSizeF& box) const;
};

// The look of the glowing icon button.
struct GlowingIconButtonStyle {
    // One shadow: colour at 70 % opacity, spread 1, blur 12 times the factor, no offset.
    static BoxShadow glowEffect(const QColor& color, double factor);
};

// An icon button in a slowly pulsing glow of the theme's light primary colour: the glow factor swings
// from 2.0 to 3.0 in 4 s and back in the next 4 s, for as long as the button lives. The glow is painted
// around the button, beyond its own rectangle, and takes no room in the layout.
class CustomGlowingIconButton : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomGlowingIconButton)
public:
    static constexpr int periodMs = 4000;

    CustomGlowingIconButton(const QIcon& icon, std::function<void()> onPressed, QWidget* parent = nullptr);
    ~CustomGlowingIconButton() override;

    QIcon icon() const { return _icon; }
    QToolButton* button() const { return _button; }

    double glowFactor() const { return _glowAnimation; }
    // The glow as it is painted now.
    BoxShadow glow() const;

private:
    void _setPhase(double t);

    QIcon _icon;
    std::function<void()> _onPressed;
    QToolButton* _button = nullptr;
    QVariantAnimation* _controller = nullptr;
    double _glowAnimation = 2.0;
};

} // namespace tolvanex
