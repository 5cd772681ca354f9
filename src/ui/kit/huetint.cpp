/*
 * Gives a picture the hue of a colour while each pixel keeps its own saturation and luminosity, as
 * the "hue" blend mode does. blendPixel mixes one pixel, apply runs it over an image, and cached
 * loads a file, tints it and keeps the result for the life of the process by path and colour.
 * ready looks into the same cache without starting or awaiting any work. The cache's mutex guards
 * only the table; the tinting itself runs outside it.
 */
#include "ui/kit/huetint.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace tolvanex {

namespace {

struct Rgb {
    double r, g, b;
};

double lum(const Rgb& c) {
    // The weights add up to 1, so adding d to all three channels raises the result by exactly d;
    // setLum relies on this.
    return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
}
double sat(const Rgb& c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// Pulls the channels towards the luminosity until they fit 0 to 1, leaving the luminosity as it
// was: (1.2, 0.4, 0.4) has 0.64 and becomes about (1, 0.486, 0.486). The luminosity itself must
// lie in 0 to 1, which also keeps both divisors above zero.
Rgb clipColor(Rgb c) {
    const double l = lum(c);
    const double n = std::min({c.r, c.g, c.b}), x = std::max({c.r, c.g, c.b});
    auto fix = [&](double v) {
        if (n < 0)
            v = l + (v - l) * l / (l - n);
        if (x > 1)
            v = l + (v - l) * (1 - l) / (x - l);
        return v;
    };
    if (n < 0 || x > 1)
        c = {fix(c.r), fix(c.g), fix(c.b)};
    return c;
}

Rgb setLum(const Rgb& c, double l) {
    const double d = l - lum(c);
    return clipColor({c.r + d, c.g + d, c.b + d});
}

// Scales the colour's channels so that max - min becomes s, keeping their order.
Rgb setSat(Rgb c, double s) {
    // Sorting pointers lets the writes land in the right channels. For (0.2, 0.8, 0.5) and s = 0.3
    // the result is (0, 0.3, 0.15); mid is computed first because it needs the old maximum.
    double* ch[3] = {&c.r, &c.g, &c.b};
    std::sort(std::begin(ch), std::end(ch), [](double* a, double* b) { return *a < *b; });
    double &mn = *ch[0], &mid = *ch[1], &mx = *ch[2];
    if (mx > mn) {
        mid = (mid - mn) * s / (mx - mn);
        mx = s;
    } else {
        mid = mx = 0;
    }
    mn = 0;
    return c;
}

int to8(double v) {
    return std::clamp(int(v * 255 + 0.5), 0, 255);
}

} // namespace

QRgb HueTint::blendPixel(QRgb picture, const QColor& color) {
    const Rgb backdrop{qRed(picture) / 255.0, qGreen(picture) / 255.0, qBlue(picture) / 255.0};
    const Rgb source{color.redF(), color.greenF(), color.blueF()};
    // A grey pixel has saturation 0, so it comes out as the same grey whatever the colour.
    const Rgb mixed = setLum(setSat(source, sat(backdrop)), lum(backdrop));
    const double a = color.alphaF();
    return qRgba(to8(backdrop.r + (mixed.r - backdrop.r) * a), to8(backdrop.g + (mixed.g - backdrop.g) * a),
                 to8(backdrop.b + (mixed.b - backdrop.b) * a), qAlpha(picture));
}

QImage HueTint::apply(const QImage& picture, const QColor& color) {
    // This format is not premultiplied, so translucent pixels are blended by their real colours.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    // Pictures hold far fewer distinct colours than pixels: each colour is blended once.
    QHash<QRgb, QRgb> memo;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            auto it = memo.constFind(line[x]);
            if (it == memo.constEnd()) {
                if (memo.size() > 65536)
                    memo.clear();
                it = memo.insert(line[x], blendPixel(line[x], color));
            }
            line[x] = *it;
        }
    }
    return out;
}

namespace {

using TintKey = QPair<QString, QRgb>;

// Held by shared_ptr because a once_flag can be neither copied nor moved. done is set after image
// is written, so whoever sees it true may read the image.
struct TintSlot {
    std::once_flag once;
    QImage image;
    std::atomic_bool done{false};
};

struct TintCache {
    QMutex lock;
    QHash<TintKey, std::shared_ptr<TintSlot>> slots;
};

TintCache& tintCache() {
    static TintCache cache;
    return cache;
}

} // namespace

QImage HueTint::cached(const QString& path, const QColor& color) {
    std::shared_ptr<TintSlot> slot;
    {
        TintCache& cache = tintCache();
        const QMutexLocker locked(&cache.lock);
        std::shared_ptr<TintSlot>& kept = cache.slots[TintKey(path, color.rgba())];
        if (!kept)
            kept = std::make_shared<TintSlot>();
        // The reference into the table is good only under the lock, as another insertion may move
        // the entries; the copied pointer outlives it.
        slot = kept;
    }
    // Each picture is tinted once per colour: a thread asking while another tints waits for it.
    std::call_once(slot->once, [&] {
        const QImage picture(path);
        if (!picture.isNull())
            slot->image = apply(picture, color);
        // Set even when the file could not be loaded: the null image is kept and the load is not
        // tried again.
        slot->done = true;
    });
    return slot->image;
}

std::optional<QImage> HueTint::ready(const QString& path, const QColor& color) {
    TintCache& cache = tintCache();
    const QMutexLocker locked(&cache.lock);
    const std::shared_ptr<TintSlot> slot = cache.slots.value(TintKey(path, color.rgba()));
    // An empty optional means not finished yet; a finished but failed load returns a null image
    // instead.
    if (!slot || !slot->done)
        return std::nullopt;
    return slot->image;
}

} // namespace tolvanex
