#pragma once

#include "ui/kit/openable.h"

#include <QPointF>
#include <QPointer>

class QVariantAnimation;

namespace tolvanex {

// A page with a drawer panel behind it. Opening slides the page right by 75 % of the width and shrinks
// it to 85 % (left edge, vertically centred) while the panel, 75 % wide at the left, grows from 75 % to
// its full size; closing reverses it; both take 250 ms. While open, the shrunken page takes no input and
// a tap on it closes the drawer. A horizontal drag opens or closes it.
// The panel sits on the theme's primary colours; its default text colour is the theme's onPrimary.
class SlideInDrawer : public OpenableWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlideInDrawer)
public:
    static constexpr int kDurationMs = 250;

    explicit SlideInDrawer(QWidget* parent = nullptr);
    ~SlideInDrawer() override;

    // The drawer takes ownership of both.
    void setMainWidget(QWidget* widget);
    QWidget* mainWidget() const { return _main; }
    void setPanel(QWidget* panel);
    QWidget* panel() const { return _panel; }

    // 0 closed .. 1 open, as shown right now.
    qreal progress() const { return _progress; }

Q_SIGNALS:
    // The panel is about to be shown (it was hidden while the drawer was closed).
    void panelShowing();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void _openOrClose(bool open) override { _setOpen(open); }

private:
    void _setOpen(bool open, bool animate = true);
    void _animateTo(qreal target);
    void _setProgress(qreal progress);
    void _layout();
    QRect _mainRect(qreal t) const;
    QRect _panelRect(qreal t) const;
    bool _ownsWidget(const QObject* object) const;
    bool _isFocusWidgetHere(const QObject* watched) const;
    // Moves the focus to the next (previous) of the closer and the panel's controls, round.
    void _tabAround(bool backwards);
    bool _filterMouse(QWidget* target, QEvent* event);
    void _beginDrag(QWidget* target);
    void _endDrag(const QPointF& globalPos);
    void _applyPanelPalette();

    QPointer<QWidget> _main;
    QPointer<QWidget> _panel;
    QWidget* _panelHost;
    QWidget* _closer;
    QVariantAnimation* _animation;
    qreal _progress = 0;

    // Pointer tracking for the horizontal drag.
    bool _pressed = false;
    bool _dragging = false;
    bool _sendingRelease = false;
    QPointF _pressPos;
    qreal _pressProgress = 0;
    QPointF _lastPos;
    qint64 _lastTime = 0;
    qreal _velocity = 0; // progress per millisecond
};

} // namespace tolvanex
