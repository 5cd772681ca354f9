#pragma once

#include <QColor>
#include <QHash>
#include <QIconEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>

namespace tolvanex {

// Paints one glyph of an icon font as a filled path, fitted into the requested square.
class GlyphIconEngine : public QIconEngine {
public:
    // centreOnEmBox: position the glyph by the font's em box (Material Icons are designed with their
    // own padding); otherwise centre its outline (Font Awesome glyphs have varying widths).
    GlyphIconEngine(const QRawFont& font, quint32 glyphIndex, const QColor& color, int size,
                    bool centreOnEmBox);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override { return false; }

private:
    QColor _colorFor(const QPainter* painter, QIcon::Mode mode) const;
    const QPainterPath& _outline();

    QRawFont _font;
    quint32 _glyph;
    QColor _color;
    int _size;
    bool _emBox;
    // Styles ask for the icon's pixmap on every paint: the outline and each rendering are kept.
    QPainterPath _path;
    bool _pathLoaded = false;
    QHash<QString, QPixmap> _pixmaps;
};

} // namespace tolvanex
