#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace tolvanex {

class Services;

// The community button: the navigation icon in a ring whose colour cycles yellow, red, blue, green,
// purple, cyan and back, with a pulsing glow. A press opens the chat channel in its application when the
// platform can, otherwise its web page.
class GlowingIconButton : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlowingIconButton)
public:
    explicit GlowingIconButton(Services& services, QWidget* parent = nullptr);
    ~GlowingIconButton() override;
    QSize sizeHint() const override { return {48, 48}; }
    void press();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Services& _services;
    QVariantAnimation* _controller;
    QColor _colorAnimation;
    double _glowAnimation = 1;
    double _borderVisibility = 0.2;
};

} // namespace tolvanex
