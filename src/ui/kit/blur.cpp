/*
 * Blurs an image by shrinking it, running three box passes in each direction and scaling the
 * result back up. gaussianBlur picks the scale and boxesForGauss turns the reduced sigma into
 * three odd widths. For each width boxPass goes along the rows from a to b, then down the columns
 * from b to a, so the current picture ends up in a.
 */
#include "ui/kit/blur.h"

#include <QtMath>
#include <algorithm>
#include <array>
#include <vector>

namespace tolvanex {

namespace {

// Box widths whose three passes approximate a Gaussian of sigma (Kovesi's construction).
std::array<int, 3> boxesForGauss(qreal sigma) {
    // For sigma 3 the ideal width is sqrt(37), about 6.08, so wl is 5 and wu 7; mIdeal is 1.5, m
    // is 2 and the widths are 5, 5, 7.
    const qreal wIdeal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int wl = int(std::floor(wIdeal));
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const qreal mIdeal = (12 * sigma * sigma - 3 * wl * wl - 12 * wl - 9) / (-4 * wl - 4);
    const int m = int(std::round(mIdeal));
    std::array<int, 3> sizes{};
    for (int i = 0; i < 3; ++i)
        sizes[i] = i < m ? wl : wu;
    return sizes;
}

// One box pass of radius r along rows (horizontal) of a premultiplied ARGB image, edges clamped.
void boxPass(const QImage& src, QImage& dst, int r, bool horizontal) {
    const int w = src.width(), h = src.height();
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    const qreal norm = 1.0 / (2 * r + 1);
    std::vector<QRgb> line(len);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i)
            line[i] = horizontal ? reinterpret_cast<const QRgb*>(src.constScanLine(l))[i]
                                 : reinterpret_cast<const QRgb*>(src.constScanLine(i))[l];
        std::array<int, 4> acc{};
        auto add = [&](QRgb c, int sign) {
            acc[0] += sign * qAlpha(c);
            acc[1] += sign * qRed(c);
            acc[2] += sign * qGreen(c);
            acc[3] += sign * qBlue(c);
        };
        // Sums the window as it stands one step before pixel 0. With r = 2 it covers -3 to 1; at i
        // = 0 pixel 2 enters and -3 leaves, so the cost per pixel does not grow with r.
        for (int i = -r - 1; i < r; ++i)
            add(line[std::clamp(i, 0, len - 1)], 1);
        for (int i = 0; i < len; ++i) {
            add(line[std::clamp(i + r, 0, len - 1)], 1);
            add(line[std::clamp(i - r - 1, 0, len - 1)], -1);
            const QRgb out = qRgba(int(acc[1] * norm + 0.5), int(acc[2] * norm + 0.5),
                                   int(acc[3] * norm + 0.5), int(acc[0] * norm + 0.5));
            if (horizontal)
                reinterpret_cast<QRgb*>(dst.scanLine(l))[i] = out;
            else
                reinterpret_cast<QRgb*>(dst.scanLine(i))[l] = out;
        }
    }
}

} // namespace

QImage gaussianBlur(const QImage& image, qreal sigma) {
    QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (src.isNull() || sigma <= 0.5)
        return src;
    // Work at a scale where sigma is about 3 px: the blur hides the lost detail and the cost drops with
    // the square of the factor.
    const qreal factor = std::max<qreal>(1, sigma / 3);
    // Neither side may reach 0: the clamp in boxPass needs at least one pixel per line.
    const QSize small(std::max(1, int(src.width() / factor)), std::max(1, int(src.height() / factor)));
    QImage a = factor > 1 ? src.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : src;
    a = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage b(a.size(), QImage::Format_ARGB32_Premultiplied);
    const auto boxes = boxesForGauss(sigma / factor);
    for (int size : boxes) {
        const int r = (size - 1) / 2;
        boxPass(a, b, r, true);
        // At factor 1 a still shares its pixels with src; the non-const scanLine detaches it
        // before the first write.
        boxPass(b, a, r, false);
    }
    QImage out = factor > 1 ? a.scaled(src.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : a;
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

} // namespace tolvanex
