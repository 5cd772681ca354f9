#pragma once

// A tile the user taps, the one way every menu tile and feature card reacts: a left press and a release
// inside it tap it; a press is let go without a tap once the pointer leaves the tile or moves farther
// than a drag starts (it is scrolling or dragging, not tapping); Return, Enter or Space tap it from the
// keyboard (a held key taps once). It shows the pointing hand under the mouse and tells assistive
// technology that it is a button, named by its label, that can be pressed.

#include <QPointF>
#include <QWidget>

namespace tolvanex {

class TapTile : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TapTile)
public:
    // label: the tile's accessible name (trimmed).
    explicit TapTile(const QString& label, QWidget* parent = nullptr);
    ~TapTile() override;

    bool isPressed() const { return _pressed; }

    // What a tap does: emits tapped(). A tile that does more (a card that pushes its route) adds it.
    virtual void tap();

Q_SIGNALS:
    void tapped();

protected:
    // A press began at `at`; isPressed() holds until it is released or let go, and the tile repaints at
    // both ends.
    virtual void pressStarted(const QPointF& at) { Q_UNUSED(at); }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void _letGo();

    QPointF _pressedAt;
    bool _pressed = false;
};

} // namespace tolvanex
