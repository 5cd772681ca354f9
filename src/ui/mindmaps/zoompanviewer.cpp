/*
 * Draws one picture at a scale made of two factors: the fit to the view, worked out afresh from
 * the current sizes, and the user's zoom, kept in _zoom. Wheel and native pinch events both end in
 * zoomBy, which limits the zoom and scrolls to hold the anchor still. Setting a picture resets the
 * zoom, and resizing keeps it.
 */
#include "ui/mindmaps/zoompanviewer.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QNativeGestureEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tolvanex {

ZoomPanViewer::ZoomPanViewer(QWidget* parent)
    : QGraphicsView(parent)
    , _scene(new QGraphicsScene(this)) {
    setObjectName("mindMapViewer");
    setScene(_scene);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // zoomBy does its own anchoring; an anchor applied by Qt as well would shift the view twice.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    // Hidden, yet still in use: dragging and zoomBy move the view through their values.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    viewport()->grabGesture(Qt::PinchGesture);
}

ZoomPanViewer::~ZoomPanViewer() = default;

bool ZoomPanViewer::setPicture(const QByteArray& encoded) {
    _scene->clear();
    // clear() has deleted the old item, so the pointer must not survive it.
    _item = nullptr;
    QPixmap pixmap;
    const bool ok = pixmap.loadFromData(encoded);
    if (ok) {
        _item = _scene->addPixmap(pixmap);
        _item->setTransformationMode(Qt::SmoothTransformation);
        const QRectF r = _item->boundingRect();
        _scene->setSceneRect(
            r.adjusted(-kBoundaryMargin, -kBoundaryMargin, kBoundaryMargin, kBoundaryMargin));
    } else {
        auto* text = _scene->addSimpleText(tr("This mind map's picture cannot be shown."));
        text->setBrush(palette().color(QPalette::Text));
        _scene->setSceneRect(text->boundingRect());
    }
    // Comes last because it needs the new item for the fit and the new scene rectangle for the
    // centre.
    resetView();
    return ok;
}

bool ZoomPanViewer::hasPicture() const {
    return _item != nullptr;
}

// A 2000 x 1000 picture in an 800 x 600 view gives min(1, 0.4, 0.6) = 0.4; a 400 x 300 one stays
// at 1. The notice text, and sizes that would divide by zero, also give 1.
qreal ZoomPanViewer::_fitScale() const {
    if (!_item)
        return 1;
    const QSizeF picture = _item->boundingRect().size();
    const QSizeF area = viewport()->size();
    if (picture.isEmpty() || area.isEmpty())
        return 1;
    return std::min({1.0, area.width() / picture.width(), area.height() / picture.height()});
}

void ZoomPanViewer::resetView() {
    _zoom = 1;
    _zoomedByUser = false;
    _apply();
    centerOn(_scene->sceneRect().center());
}

void ZoomPanViewer::_apply() {
    const qreal s = _fitScale() * _zoom;
    setTransform(QTransform::fromScale(s, s));
}

// At a limit the clamped value equals the current zoom and nothing changes, not even
// _zoomedByUser.
void ZoomPanViewer::zoomBy(qreal factor, QPointF viewAnchor) {
    const qreal next = std::clamp(_zoom * factor, kMinScale, kMaxScale);
    if (qFuzzyCompare(next, _zoom))
        return;
    // Keep the scene point under the anchor where it is.
    const QPointF before = mapToScene(viewAnchor.toPoint());
    _zoom = next;
    _zoomedByUser = true;
    _apply();
    const QPointF after = mapToScene(viewAnchor.toPoint());
    // Scene units times the scale give view pixels. Going from scale 1 to 2 at x = 100,
    // unscrolled, the point there changes from 100 to 50: the shift is -50 * 2 = -100, and the bar
    // moves by +100. The bars' ranges limit this, so a picture smaller than the view stays
    // centred.
    const QPointF shift = (after - before) * transform().m11();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - int(std::lround(shift.x())));
    verticalScrollBar()->setValue(verticalScrollBar()->value() - int(std::lround(shift.y())));
}

void ZoomPanViewer::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return QGraphicsView::wheelEvent(event);
    // A power makes steps add up: a delta of 120 zooms by about 1.2, two of 60 do the same, and
    // -120 undoes it.
    zoomBy(std::pow(1.0015, delta), event->position());
    event->accept();
}

bool ZoomPanViewer::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture reports a change, so 0.05 means a factor of 1.05.
            zoomBy(1 + gesture->value(), gesture->position());
            return true;
        }
    }
    return QGraphicsView::viewportEvent(event);
}

// The fit depends on the view's size, so it is redone here with the same _zoom. Centring is left
// out once the user has zoomed, to keep the part being looked at.
void ZoomPanViewer::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    _apply();
    if (!_zoomedByUser)
        centerOn(_scene->sceneRect().center());
}

} // namespace tolvanex
