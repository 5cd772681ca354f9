#pragma once

#include "core/shell/scrolldirectiontracker.h"

#include <QPointer>
#include <QToolButton>

class QAbstractScrollArea;
class QVariantAnimation;

namespace tolvanex {

// A small floating button over a scrolling view: while the user scrolls towards the end it offers a
// jump to the end (down arrow), after a turn back towards the start a jump to the start (up arrow); it
// hides when scrolling stops. The jump takes 500 ms. The page places the button over its view.
class ScrollButton : public QToolButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollButton)
public:
    static constexpr int diameter = 40;
    static constexpr int scrollMs = 500;

    // Follows and drives the vertical scroll bar of `controller` for as long as both live.
    explicit ScrollButton(QAbstractScrollArea* controller, QWidget* parent = nullptr);
    ~ScrollButton() override;

    bool pointsToEnd() const { return _tracker.pointsToEnd(); }
    ScrollDirectionTracker* tracker() { return &_tracker; }

    QSize sizeHint() const override { return QSize(diameter, diameter); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _scrollListener(int offset);
    void _rebuild();
    void _scrollToTop();
    void _scrollToBottom();
    void _animateTo(int offset);

    QPointer<QAbstractScrollArea> _controller;
    ScrollDirectionTracker _tracker;
    QVariantAnimation* _animation = nullptr;
    bool _programMove = false;
};

} // namespace tolvanex
