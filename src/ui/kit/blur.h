#pragma once

#include <QImage>

namespace tolvanex {

// A Gaussian blur of the given sigma (in pixels of `image`) in both directions, approximated by three box
// blurs on a downscaled copy and scaled back to the image's size. The result is ARGB32 premultiplied.
QImage gaussianBlur(const QImage& image, qreal sigma);

} // namespace tolvanex
