#pragma once

#include <QList>
#include <QScrollArea> // complete: callers hand the scrolled grid on as a QWidget
#include <QWidget>
#include <functional>

namespace tolvanex {

// A grid of square tiles whose column count follows the width of the page it lies on (in a floating
// window or a workspace tab that is the page's own width, not the main window's).
class TileGrid : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TileGrid)
public:
    // columnsFor(width) gives the column count for the width available to the page.
    TileGrid(std::function<int(int width)> columnsFor, QWidget* parent = nullptr);
    ~TileGrid() override;
    void addTile(QWidget* tile);
    QList<QWidget*> tiles() const { return _tiles; }
    int columns() const { return _columns; }
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    // An empty grid in a frameless vertical scroll area made in `parent`, as a menu page's body: the
    // tiles are made in the grid afterwards (addTile), each styled once where it stays.
    struct Scrolled {
        QScrollArea* scroll;
        TileGrid* grid;
    };
    static Scrolled scrolled(std::function<int(int width)> columnsFor, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _layout();
    std::function<int(int)> _columnsFor;
    QList<QWidget*> _tiles;
    int _columns = 2;
};

// The menus' columns: four when the page is wider than 800 logical pixels, else two.
int tileGridColumns(int width);

} // namespace tolvanex
