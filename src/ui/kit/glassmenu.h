#pragma once

// The menus of frosted tiles (prescription type, drug-search country, the dictionaries, the lab
// reports): a body painted in the theme's primary gradient for the glass to lie on, and square tiles of
// frosted glass with a white label glowing in the theme's light primary colour. A tile taps as every
// TapTile does and emits tapped().

#include "ui/kit/taptile.h"

#include <QColor>
#include <functional>

class QGridLayout;

namespace tolvanex {

class GlassMenuTile;
class Page;
class Theme;

class GlassMenuBody : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassMenuBody)
public:
    explicit GlassMenuBody(QWidget* parent = nullptr);
    ~GlassMenuBody() override;

    // A tile named objectName in the body's next cell: two square tiles to a row from the top, 16 px
    // apart and from the edges; a tap pushes the page `opens` builds on the navigator that holds the
    // menu, so going back returns to it. A body laid out otherwise (a scrolling grid) makes its tiles
    // itself.
    GlassMenuTile* addTile(const QString& label, const QString& objectName, std::function<Page*()> opens);

    // The black under a tile's glass, at the least strength that lets the white label read where the
    // body is lightest (transparent where it reads already, as on a dark primary).
    static QColor veilUnderTiles(const Theme& theme);
    // The lightest the glass of a tile is, under its label.
    static QColor lightestTileGround(const Theme& theme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGridLayout* _grid = nullptr;
    int _tiles = 0;
};

class GlassMenuTile : public TapTile {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassMenuTile)
public:
    explicit GlassMenuTile(const QString& label, QWidget* parent = nullptr);
    ~GlassMenuTile() override;

    QString label() const { return _label; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; } // square, as a grid cell

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _label;
};

} // namespace tolvanex
