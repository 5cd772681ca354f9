#pragma once

// What the picture painters share: the 512 x 512 canvas, the backdrop and shadow composition and the
// small drawing helpers.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <functional>
#include <vector>

namespace cardpictures {

constexpr int kSize = 512;

struct Picture {
    const char* name; // file name without ".jfif"
    int hue;          // of the backdrop
    void (*paint)(QPainter&);
};

QColor hsl(int h, int s, int l, int a = 255);
// The subject painted over the backdrop, with its soft shadow.
QImage compose(int hue, quint32 seed, const std::function<void(QPainter&)>& subject);
QLinearGradient vertical(double top, double bottom, const QColor& a, const QColor& b);
void textBars(QPainter& p, double x, double y, double width, int rows, double gap, const QColor& c);
void capsule(QPainter& p, QPointF centre, double length, double thickness, double angle, const QColor& a,
             const QColor& b);
void tablet(QPainter& p, QPointF c, double r, const QColor& colour);
void glassBody(QPainter& p, const QPainterPath& shape, int hue);
void label(QPainter& p, const QRectF& r); // a white label with a red cross

// The drug-category menu's eight tiles.
const std::vector<Picture>& categoryPictures();

} // namespace cardpictures
