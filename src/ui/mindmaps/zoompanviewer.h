#pragma once

// The zoom-and-pan picture viewer of the mind-map page: the picture centred and fitted into the view
// (never enlarged) at scale 1, the wheel or a pinch zooms between 0.1 and 15 times that around the
// pointer, a drag pans, and the picture may be pulled 20 pixels past each edge.

#include <QByteArray>
#include <QGraphicsView>

class QGraphicsPixmapItem;

namespace tolvanex {

class ZoomPanViewer : public QGraphicsView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZoomPanViewer)
public:
    static constexpr qreal kMinScale = 0.1;
    static constexpr qreal kMaxScale = 15;
    static constexpr qreal kBoundaryMargin = 20;

    explicit ZoomPanViewer(QWidget* parent = nullptr);
    ~ZoomPanViewer() override;

    // Shows the picture from its encoded bytes and starts again unzoomed and centred, also for the same
    // picture. False when the bytes are no picture the decoder reads (a short notice shows instead).
    bool setPicture(const QByteArray& encoded);
    bool hasPicture() const;

    // The zoom relative to the fitted picture.
    qreal zoom() const { return _zoom; }
    void zoomBy(qreal factor, QPointF viewAnchor);
    void resetView();

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal _fitScale() const;
    void _apply();

    QGraphicsScene* _scene;
    QGraphicsPixmapItem* _item = nullptr;
    qreal _zoom = 1;
    bool _zoomedByUser = false;
};

} // namespace tolvanex
