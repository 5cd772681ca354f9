#pragma once

#include "core/workspaces/workspacerules.h"
#include "ui/workspaces/pagecatalogue.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QToolButton;

namespace tolvanex {

class Navigator;

// One in-app window: a title bar (lock, grip, close) over its nested navigator, four corner handles in
// resize mode. Any press inside it, on any descendant, brings it to the front.
class FloatingWindow : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FloatingWindow)
public:
    FloatingWindow(const PageCatalogue::Factory& page, QWidget* area);
    ~FloatingWindow() override;

    Navigator* navigator() const { return _navigator; }
    QRectF geometryF() const { return _geometry; }
    bool isLocked() const { return _locked; }
    bool isResizing() const { return _resizing; }
    QToolButton* lockButton() const { return _lock; }
    QToolButton* closeButton() const { return _close; }
    QWidget* titleBar() const { return _title; }
    QWidget* handle(Corner corner) const { return _handles[int(corner)]; }

    void toggleLock();
    void toggleResizeMode();
    void moveBy(double dx, double dy);
    void resizeBy(Corner corner, double dx, double dy);

Q_SIGNALS:
    void pressed();
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void _watch(QObject* object);
    void _apply();
    int _cornerOf(const QObject* object) const; // 4: not a handle

    QRectF _geometry = initialFloatingGeometry();
    bool _locked = false;
    bool _resizing = false;
    QWidget* _title = nullptr;
    QToolButton* _lock = nullptr;
    QToolButton* _close = nullptr;
    Navigator* _navigator = nullptr;
    QPointer<QWidget> _handles[4];
    QPointF _dragFrom;
    QObject* _dragSource = nullptr;
};

} // namespace tolvanex
