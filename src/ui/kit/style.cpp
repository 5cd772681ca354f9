#include "ui/kit/style.h"

#include "core/base/workerpool.h"
#include "ui/kit/colours.h"
#include "ui/kit/programfontload.h"
#include "ui/kit/resourcedata.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFutureWatcher>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace tolvanex {

namespace {

// Registers the bundled faces and fills the font database. Any thread: the font database is guarded by
// its own lock, and fontconfig is thread-safe.
Status registerProgramFonts() {
    for (const char* face : {"Roboto-Regular", "Roboto-Italic", "Roboto-Medium", "Roboto-Bold"}) {
        const QString path = QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(face));
        // From the resource's own bytes: neither the database nor the font engines copy the file.
        if (QFontDatabase::addApplicationFontFromData(resourceData(path)) < 0)
            return Failure{QStringLiteral("Cannot load the font %1").arg(path)};
    }
    // The system's families too, which the first font lookup would otherwise read on the UI thread.
    (void)QFontDatabase::families();
    return {};
}

struct ProgramFontLoad {
    QFuture<Status> registered;
    bool installed = false;
};

ProgramFontLoad& programFontLoad() {
    static ProgramFontLoad load;
    return load;
}

} // namespace

void startProgramFontLoad() {
    ProgramFontLoad& load = programFontLoad();
    if (!load.registered.isValid())
        load.registered = QtConcurrent::run(&workerPool(), workerJob(registerProgramFonts));
}

Status finishProgramFontLoad() {
    ProgramFontLoad& load = programFontLoad();
    if (!load.registered.isValid() || load.installed)
        return {};
    // A load the pool has not begun yet runs here instead.
    const Status registered = load.registered.result();
    if (!registered)
        return registered;
    load.installed = true;
    QFont font(kProgramFontFamily);
    font.setPixelSize(TextSize::body);
    QApplication::setFont(font);
    return {};
}

Status installProgramFont() {
    startProgramFontLoad();
    return finishProgramFontLoad();
}

void afterProgramFontLoad(QObject* context, std::function<void()> then) {
    auto finish = [then = std::move(then)] {
        (void)finishProgramFontLoad();
        then();
    };
    const ProgramFontLoad& load = programFontLoad();
    if (!load.registered.isValid() || load.installed) {
        QTimer::singleShot(0, context, std::move(finish));
        return;
    }
    // A watcher reports even a load that is over already on a later turn.
    auto* watcher = new QFutureWatcher<Status>(context);
    QObject::connect(watcher, &QFutureWatcher<Status>::finished, context,
                     [watcher, finish = std::move(finish)] {
                         watcher->deleteLater();
                         finish();
                     });
    watcher->setFuture(load.registered);
}

void warmUpProgramFontEngines(int startMs) {
    static constexpr int sizes[] = {TextSize::body,          TextSize::bodyLarge,  TextSize::title,
                                    TextSize::caption,       TextSize::titleSmall, TextSize::prescribed,
                                    TextSize::titleLarge,    TextSize::headline,   TextSize::treatmentHeading,
                                    TextSize::optionCompact, TextSize::optionKey,  TextSize::tiny};
    static constexpr QFont::Weight weights[] = {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold};
    // A timer, not posted calls: those would all run in one go, before the frames due meanwhile.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, next = std::size_t(0)]() mutable {
        const ProgramFontLoad& load = programFontLoad();
        if (load.registered.isValid() && !load.installed) {
            timer->start(100); // no text is measured before the program's faces are in
            return;
        }
        const int size = sizes[next];
        for (const QFont::Weight weight : weights) {
            const QFontMetrics metrics(textFont(QApplication::font(), size, weight));
            (void)metrics.horizontalAdvance(
                QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz "
                               "0123456789.,:;-()/%"));
        }
        if (++next == std::size(sizes))
            timer->deleteLater();
        else
            timer->start(0);
    });
    timer->setSingleShot(true);
    timer->start(startMs);
}

void setVariant(QWidget* widget, const char* variant) {
    widget->setProperty("variant", QString::fromLatin1(variant));
    // In force at once, even before it is shown: a page that sets a font size of its own after the
    // variant (setTextSize) builds on the variant's. A widget not polished yet is polished as Qt would at
    // its first show, which then leaves it as it is (a second polish would style it all again); one
    // polished already is polished again for its new variant.
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    } else {
        widget->ensurePolished();
    }
}

QFont textFont(QFont base, int pixelSize, QFont::Weight weight) {
    base.setPixelSize(pixelSize);
    base.setWeight(weight);
    return base;
}

void setTextSize(QWidget* widget, int pixelSize, QFont::Weight weight) {
    widget->setFont(textFont(widget->font(), pixelSize, weight));
}

namespace Elevation {

namespace {

int layersOf(int level) {
    return std::max(1, int(std::lround(level * 1.5)));
}

} // namespace

// A few widening, fading rounded rects, moved down by half the level: light from above.
void paintLayers(QPainter& painter, const QRectF& box, qreal radius, int level, qreal opacity) {
    if (level <= 0 || opacity <= 0)
        return;
    const int layers = layersOf(level);
    const QRectF r = box.translated(0, level * 0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = layers; i >= 1; --i) {
        QColor layer = Named::shadow;
        layer.setAlpha(int((4 + layers - i) * opacity));
        painter.setBrush(layer);
        painter.drawRoundedRect(r.adjusted(-i, -i * 0.5, i, i), radius + i, radius + i);
    }
    painter.restore();
}

namespace {

// A shadow cut into nine pieces: it is painted once, around a box just large enough to hold its
// corners, and put together around any larger box from its corners, one column and one row stretched
// along its edges (every layer's edges run straight there, so each pixel of the column or row stands
// for all of its edge), and its middle pixel stretched over the rest. Laying the layers one over
// another fills every pixel of the box six to twelve times; the pieces cover each once, in nine draws.
struct ShadowPieces {
    QImage image; // the shadow around a box at (boxLeft, boxTop), boxWidth x boxHeight
    int boxLeft = 0, boxTop = 0, boxWidth = 0, boxHeight = 0;
    int side = 0;         // how far into the box a left or right corner piece reaches
    int topInside = 0;    // how far into the box the top pieces reach
    int bottomInside = 0; // how far up into the box the bottom pieces reach
};

ShadowPieces makePieces(qreal radius, int level, qreal opacity) {
    const int layers = layersOf(level);
    const QMarginsF reach = extent(level);
    ShadowPieces s;
    s.side = int(std::ceil(radius)) + 2;
    s.topInside = int(std::ceil(level * 0.5 + radius + layers * 0.5)) + 2;
    s.bottomInside = int(std::ceil(std::max(0.0, radius - level * 0.5))) + 2;
    s.boxWidth = 2 * s.side + 1;
    s.boxHeight = s.topInside + 1 + s.bottomInside;
    s.boxLeft = int(std::ceil(reach.left())) + 1;
    s.boxTop = int(std::ceil(reach.top())) + 1;
    const int width = s.boxLeft + s.boxWidth + int(std::ceil(reach.right())) + 1;
    const int height = s.boxTop + s.boxHeight + int(std::ceil(reach.bottom())) + 1;
    s.image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    s.image.fill(Qt::transparent);
    {
        QPainter p(&s.image);
        paintLayers(p, QRectF(s.boxLeft, s.boxTop, s.boxWidth, s.boxHeight), radius, level, opacity);
    }
    return s;
}

// The pieces for a look, kept for the few looks the program paints; a look that changes with every frame
// (a shadow fading in) replaces the oldest.
const ShadowPieces& piecesFor(qreal radius, int level, qreal opacity) {
    struct Kept {
        qreal radius;
        int level;
        qreal opacity;
        ShadowPieces pieces;
    };
    thread_local std::vector<Kept> kept;
    for (const Kept& k : kept)
        if (k.radius == radius && k.level == level && k.opacity == opacity)
            return k.pieces;
    constexpr size_t kMostLooks = 24;
    if (kept.size() == kMostLooks)
        kept.erase(kept.begin());
    kept.push_back({radius, level, opacity, makePieces(radius, level, opacity)});
    return kept.back().pieces;
}

} // namespace

void paint(QPainter& painter, const QRectF& box, qreal radius, int level, qreal opacity) {
    if (level <= 0 || opacity <= 0)
        return;
    // The pieces fit where the painter only moves by whole pixels and the box lies on them, and where
    // the box is at least as large as the one they were cut around (so that no layer's corners are
    // drawn smaller); otherwise the layers are painted one by one.
    const QTransform& world = painter.worldTransform();
    const auto whole = [](qreal v) {
        return v == std::round(v);
    };
    const bool fits = painter.deviceTransform().type() <= QTransform::TxTranslate &&
                      painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                      whole(world.dx()) && whole(world.dy()) && whole(box.x()) && whole(box.y()) &&
                      whole(box.width()) && whole(box.height());
    if (!fits) {
        paintLayers(painter, box, radius, level, opacity);
        return;
    }
    const ShadowPieces& s = piecesFor(radius, level, opacity);
    const QRect b = box.toRect();
    if (b.width() < s.boxWidth || b.height() < s.boxHeight) {
        paintLayers(painter, box, radius, level, opacity);
        return;
    }
    const int imageWidth = s.image.width(), imageHeight = s.image.height();
    const int leftWidth = s.boxLeft + s.side;              // the left pieces' width
    const int rightFrom = s.boxLeft + s.boxWidth - s.side; // where the right pieces begin in the image
    const int topHeight = s.boxTop + s.topInside;
    const int bottomFrom = s.boxTop + s.boxHeight - s.bottomInside;
    const int midX = leftWidth, midY = topHeight; // the column and row the edges are stretched from
    // Where the image's box corner lands for each side of the target.
    const int x0 = b.left() - s.boxLeft, y0 = b.top() - s.boxTop;
    const int xRight = b.right() + 1 - s.side, yBottom = b.bottom() + 1 - s.bottomInside;
    const int midLeft = b.left() + s.side, midTop = b.top() + s.topInside;
    const int midWidth = xRight - midLeft, midHeight = yBottom - midTop;
    const int rightWidth = imageWidth - rightFrom, bottomHeight = imageHeight - bottomFrom;
    // A stretched pixel is that pixel repeated only while the painter picks the nearest one.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(x0, y0, leftWidth, topHeight), s.image, QRect(0, 0, leftWidth, topHeight));
    painter.drawImage(QRect(xRight, y0, rightWidth, topHeight), s.image,
                      QRect(rightFrom, 0, rightWidth, topHeight));
    painter.drawImage(QRect(x0, yBottom, leftWidth, bottomHeight), s.image,
                      QRect(0, bottomFrom, leftWidth, bottomHeight));
    painter.drawImage(QRect(xRight, yBottom, rightWidth, bottomHeight), s.image,
                      QRect(rightFrom, bottomFrom, rightWidth, bottomHeight));
    if (midWidth > 0) {
        painter.drawImage(QRect(midLeft, y0, midWidth, topHeight), s.image, QRect(midX, 0, 1, topHeight));
        painter.drawImage(QRect(midLeft, yBottom, midWidth, bottomHeight), s.image,
                          QRect(midX, bottomFrom, 1, bottomHeight));
    }
    if (midHeight > 0) {
        painter.drawImage(QRect(x0, midTop, leftWidth, midHeight), s.image, QRect(0, midY, leftWidth, 1));
        painter.drawImage(QRect(xRight, midTop, rightWidth, midHeight), s.image,
                          QRect(rightFrom, midY, rightWidth, 1));
    }
    if (midWidth > 0 && midHeight > 0)
        painter.drawImage(QRect(midLeft, midTop, midWidth, midHeight), s.image, QRect(midX, midY, 1, 1));
    if (smooth)
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QMarginsF extent(int level) {
    if (level <= 0)
        return {};
    const qreal layers = layersOf(level);
    return QMarginsF(layers, std::max(0.0, layers * 0.5 - level * 0.5), layers, layers + level * 0.5);
}

void apply(QWidget* widget, int level, qreal radius) {
    widget->setGraphicsEffect(new ElevationEffect(level, radius, widget));
}

} // namespace Elevation

ElevationEffect::ElevationEffect(int level, qreal radius, QObject* parent)
    : QGraphicsEffect(parent)
    , _level(level)
    , _radius(radius) {}

QRectF ElevationEffect::boundingRectFor(const QRectF& rect) const {
    return rect + Elevation::extent(_level);
}

void ElevationEffect::draw(QPainter* painter) {
    const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
    const qreal radius = _radius < 0 ? std::min(box.width(), box.height()) / 2 : _radius;
    Elevation::paint(*painter, box, radius, _level);
    drawSource(painter);
}

} // namespace tolvanex
