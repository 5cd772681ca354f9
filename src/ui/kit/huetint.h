#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>

class QObject;

namespace tolvanex {

// The "hue" blend of a colour over a picture: every pixel keeps its own saturation and luminosity and
// takes the colour's hue (the non-separable hue mode of the standard compositing modes). A translucent
// colour blends the result with the picture by its alpha.
class HueTint {
public:
    HueTint() = delete;

    static QRgb blendPixel(QRgb picture, const QColor& color);
    static QImage apply(const QImage& picture, const QColor& color);

    // The picture of a resource path (":/assets/icons/lab.jfif") tinted with color, worked out once per
    // (path, colour) and kept for the run. A null image when the picture cannot be read. Any thread.
    static QImage cached(const QString& path, const QColor& color);

    // What cached() has already worked out, without working anything out: null when it has not (yet).
    static QImage ready(const QString& path, const QColor& color);
    // Works cached() out on a worker, then runs done on the UI thread while context lives. Tinting
    // takes time in proportion to the picture's pixels: pages call this rather than tint while painting.
    static void prepare(const QString& path, const QColor& color, QObject* context, std::function<void()> done);
};

} // namespace tolvanex
