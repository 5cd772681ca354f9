/*
 * Places square tiles by hand, row by row, without a layout object. addTile() and each resize run
 * _layout(), which picks the column count, sets the tiles' geometry and sets the minimum height so
 * that a surrounding scroll area can scroll.
 */
#include "ui/common/tilegrid.h"

#include "ui/kit/page.h"

#include <QFrame>
#include <QResizeEvent>
#include <QScrollArea>
#include <algorithm>

namespace tolvanex {

int tileGridColumns(int width) {
    return width > 800 ? 4 : 2;
}

TileGrid::TileGrid(std::function<int(int)> columnsFor, QWidget* parent)
    : QWidget(parent)
    , _columnsFor(std::move(columnsFor)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

TileGrid::~TileGrid() = default;

TileGrid::Scrolled TileGrid::scrolled(std::function<int(int width)> columnsFor, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* grid = new TileGrid(std::move(columnsFor));
    scroll->setWidget(grid);
    return {scroll, grid};
}

void TileGrid::addTile(QWidget* tile) {
    if (tile->parentWidget() != this)
        tile->setParent(this);
    _tiles << tile;
    _layout();
}

int TileGrid::heightForWidth(int width) const {
    const int columns = std::max(1, _columnsFor(width));
    // Rounds up so that a part-filled last row counts: 5 tiles in 4 columns give (5 + 3) / 4 = 2
    // rows, no tiles give 0.
    const int rows = (int(_tiles.size()) + columns - 1) / columns;
    return rows * (width / columns);
}

void TileGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _layout();
}

void TileGrid::_layout() {
    // The width available to the page decides; the grid's own width leaves out the page's margins.
    const QWidget* page = this;
    // The nearest Page ancestor wins; without one the grid's own width decides.
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const Page*>(w)) {
            page = w;
            break;
        }
    }
    _columns = std::max(1, _columnsFor(page->width()));
    // Whole pixels: a width of 790 in 4 columns gives cells of 197, leaving 2 spare at the right.
    const int cell = std::max(1, width() / _columns);
    for (int i = 0; i < _tiles.size(); ++i)
        _tiles[i]->setGeometry((i % _columns) * cell, (i / _columns) * cell, cell, cell);
    setMinimumHeight(heightForWidth(width()));
}

} // namespace tolvanex
