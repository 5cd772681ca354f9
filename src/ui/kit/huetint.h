#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <optional>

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
    // What cached() has worked out already, without working anything out: nothing when it has not (yet),
    // a null image when the picture cannot be read.
    static std::optional<QImage> ready(const QString& path, const QColor& color);
};

} // namespace tolvanex
