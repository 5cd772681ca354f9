#include "ui/kit/loadingbarrier.h"

#include "ui/kit/circularprogressindicator.h"
#include "ui/kit/colours.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace tolvanex {

LoadingBarrier::LoadingBarrier(QWidget* covered)
    : QWidget(covered)
    , _covered(covered) {
    setObjectName("loadingBarrier");
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    _indicator = new CircularProgressIndicator(this);
    if (covered)
        covered->installEventFilter(this);
    QWidget::setVisible(false);
}

LoadingBarrier::~LoadingBarrier() = default;

void LoadingBarrier::setVisible(bool visible) {
    _active = visible;
    if (visible && _covered) {
        setGeometry(_covered->rect());
        raise();
        _indicator->move((width() - _indicator->width()) / 2, (height() - _indicator->height()) / 2);
    }
    QWidget::setVisible(visible);
    if (visible && _covered) {
        // Keys typed into the covered widget stop here too.
        QWidget* focus = QApplication::focusWidget();
        if (focus && _covered->isAncestorOf(focus) && focus != this)
            setFocus(Qt::OtherFocusReason);
    }
}

void LoadingBarrier::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Named::busyVeil);
}

void LoadingBarrier::mousePressEvent(QMouseEvent* event) {
    // The mouse's back button still goes back (handled before it reaches here); every other press stops.
    event->accept();
}

void LoadingBarrier::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void LoadingBarrier::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
void LoadingBarrier::wheelEvent(QWheelEvent* event) {
    event->accept();
}

void LoadingBarrier::keyPressEvent(QKeyEvent* event) {
    // Back keys pass on to the navigator: leaving a loading page stays possible.
    const bool back = event->key() == Qt::Key_Escape ||
                      (event->key() == Qt::Key_Left && (event->modifiers() & Qt::AltModifier));
    if (back)
        event->ignore();
    else
        event->accept();
}

bool LoadingBarrier::focusNextPrevChild(bool) {
    return true;
}

bool LoadingBarrier::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _covered && _active) {
        if (event->type() == QEvent::Resize) {
            setGeometry(_covered->rect());
            _indicator->move((width() - _indicator->width()) / 2, (height() - _indicator->height()) / 2);
        } else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            raise(); // a child added later must not come out on top of the barrier
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tolvanex
