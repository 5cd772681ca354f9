/*
 * Turns one font glyph into icon renderings of any size. Everything is drawn by paint, which
 * scales the glyph's outline into the target rectangle; the pixmap calls run it on a transparent
 * pixmap and keep the result under a key of size, ratio, mode and colour. The colour is either
 * fixed at construction or taken from a palette at the time of painting. The icon's on/off state
 * has no effect on the drawing.
 */
#include "ui/kit/glyphiconengine.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace tolvanex {

GlyphIconEngine::GlyphIconEngine(const QRawFont& font, quint32 glyphIndex, const QColor& color, int size,
                                 bool centreOnEmBox)
    : _font(font)
    , _glyph(glyphIndex)
    , _color(color)
    , _size(size)
    , _emBox(centreOnEmBox) {}

QColor GlyphIconEngine::_colorFor(const QPainter* painter, QIcon::Mode mode) const {
    QPalette palette = QGuiApplication::palette();
    // A pixmap is not a widget, so painting into one falls back to the application palette. That
    // is the colour scaledPixmap gets by passing no painter, which keeps its cache key true to
    // what is drawn.
    if (painter) {
        // Painted straight onto a widget: follow that widget's own palette.
        if (const auto* widget = dynamic_cast<const QWidget*>(painter->device()))
            palette = widget->palette();
    }
    if (_color.isValid()) {
        if (mode != QIcon::Disabled)
            return _color;
        QColor dimmed = _color;
        // Scales the colour's own alpha: an opaque colour drops to 0.38, a half transparent one to
        // 0.19.
        dimmed.setAlphaF(_color.alphaF() * 0.38f);
        return dimmed;
    }
    switch (mode) {
    case QIcon::Disabled:
        return palette.color(QPalette::Disabled, QPalette::ButtonText);
    case QIcon::Selected:
        return palette.color(QPalette::HighlightedText);
    default:
        return palette.color(QPalette::ButtonText);
    }
}

const QPainterPath& GlyphIconEngine::_outline() {
    // A flag rather than a test for an empty path, since a blank glyph has an empty outline and
    // would be loaded again on every paint.
    if (!_pathLoaded) {
        _path = _font.pathForGlyph(_glyph);
        _pathLoaded = true;
    }
    return _path;
}

void GlyphIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
    const qreal side = qMin(rect.width(), rect.height());
    if (side <= 0)
        return;
    // The raw font is loaded at a fixed design size; the path is scaled to the target square.
    const QPainterPath& path = _outline();
    QTransform transform;
    if (_emBox) {
        // Glyph outlines have y = 0 on the baseline, so the origin is put one scaled ascent below
        // the square's top. With ascent 44, descent 4 and a side of 24 the scale is 0.5 and the
        // baseline lies 22 px down. Horizontally the advance is centred, not the ink.
        const qreal em = _font.ascent() + _font.descent();
        const qreal scale = side / em;
        const qreal advance = _font.advancesForGlyphIndexes(QList<quint32>{_glyph}).value(0).x() * scale;
        transform.translate(rect.x() + (rect.width() - advance) / 2,
                            rect.y() + (rect.height() - side) / 2 + _font.ascent() * scale);
        transform.scale(scale, scale);
    } else {
        const QRectF box = path.boundingRect();
        // A glyph without ink draws nothing, and the divisions below never see a zero side.
        if (box.isEmpty())
            return;
        // Font Awesome draws its icons at 7/8 of the box, like its fixed-width icon style.
        const qreal scale = qMin(side * 0.875 / box.height(), side * 0.875 / box.width());
        // The last call acts on the outline first: it is centred on the origin, then scaled, then
        // moved to the middle of the rectangle.
        transform.translate(rect.center().x() + 0.5, rect.center().y() + 0.5);
        transform.scale(scale, scale);
        transform.translate(-box.center().x(), -box.center().y());
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(_colorFor(painter, mode));
    painter->drawPath(transform.map(path));
    painter->restore();
}

QPixmap GlyphIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

// QIcon asks with the size in device pixels already; the glyph is painted at that resolution.
QPixmap GlyphIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) {
    if (size.isEmpty())
        return {};
    const qreal ratio = scale > 0 ? scale : 1.0;
    // The colour is part of the key: a palette change repaints with the new one.
    const QString key = QStringLiteral("%1x%2@%3/%4/%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(int(mode))
                            .arg(_colorFor(nullptr, mode).rgba());
    if (auto it = _pixmaps.constFind(key); it != _pixmaps.constEnd())
        return *it;
    // Keys with outdated colours or sizes are not removed singly; at 32 entries the whole cache is
    // dropped and fills again on demand.
    if (_pixmaps.size() >= 32)
        _pixmaps.clear();
    QPixmap pixmap(size);
    // Set before painting, so that the painter works in logical units: a 48 px pixmap at ratio 2
    // is painted as a 24 by 24 square.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), (QSizeF(size) / ratio).toSize()), mode, state);
    painter.end();
    _pixmaps.insert(key, pixmap);
    return pixmap;
}

QSize GlyphIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    return size;
}

QList<QSize> GlyphIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    return {QSize(_size, _size)};
}

QIconEngine* GlyphIconEngine::clone() const {
    // Only the construction values are passed on; the copy loads its own outline and starts with
    // no pixmaps.
    return new GlyphIconEngine(_font, _glyph, _color, _size, _emBox);
}

QString GlyphIconEngine::key() const {
    return QStringLiteral("tolvanex-glyph");
}

} // namespace tolvanex
