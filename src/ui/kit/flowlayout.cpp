/*
 * One walk over the items, _arrange, serves both measuring and placing: heightForWidth runs it
 * without touching the items, setGeometry runs it again to move them, so the height promised and
 * the rows laid out agree. Changes to the items, the spacing or the centring call invalidate,
 * which makes Qt ask for the sizes anew.
 */
#include "ui/kit/flowlayout.h"

#include <QWidget>
#include <utility>

namespace tolvanex {

FlowLayout::FlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , _hSpacing(horizontalSpacing)
    , _vSpacing(verticalSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::setHorizontalSpacing(int spacing) {
    _hSpacing = spacing;
    invalidate();
}

void FlowLayout::setVerticalSpacing(int spacing) {
    _vSpacing = spacing;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) {
    _items.append(item);
    invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= _items.size())
        return nullptr;
    QLayoutItem* item = _items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const {
    return _arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const {
    QSize size;
    // Each item could stand in a row of its own, so the widest and the tallest minimum are enough.
    for (const QLayoutItem* item : _items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row of everything: what the layout would like with unlimited width.
    int width = 0, height = 0;
    for (const QLayoutItem* item : _items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // Spacing goes between items: three of 50 px with a spacing of 8 give 50 + 58 + 58 = 166.
        width += (width > 0 ? _hSpacing : 0) + hint.width();
        height = qMax(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

int FlowLayout::_arrange(const QRect& rect, bool apply) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    // The items of the row being filled with their sizes, placed once the row is complete.
    QList<std::pair<QLayoutItem*, QSize>> row;
    const auto placeRow = [&] {
        if (!apply || row.isEmpty())
            return;
        // x stands one spacing past the last item. With two items of 40 px and a spacing of 8 in
        // 100 px, x is at 96, 88 are used, and centred they start at 6.
        const int used = x - _hSpacing - area.x();
        int left = area.x() + (_centred ? qMax(0, (area.width() - used) / 2) : 0);
        for (const auto& [item, hint] : row) {
            item->setGeometry(QRect(QPoint(left, y), hint));
            left += hint.width() + _hSpacing;
        }
        row.clear();
    };
    for (QLayoutItem* item : _items) {
        if (item->isEmpty())
            continue;
        // An item wider than the area is cut to its width. The test below adds 1 because right()
        // is x + width - 1: in 100 px, two items of 46 px with a spacing of 8 end at 100 and stay
        // together.
        const QSize hint = item->sizeHint().boundedTo(QSize(qMax(area.width(), 1), QWIDGETSIZE_MAX));
        // Wrap unless this is the first item of the row: an item wider than the row still gets a row.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            // The finished row is placed while x and y still describe it.
            placeRow();
            x = area.x();
            y += rowHeight + _vSpacing;
            rowHeight = 0;
        }
        row.append({item, hint});
        x += hint.width() + _hSpacing;
        rowHeight = qMax(rowHeight, hint.height());
    }
    placeRow();
    // y already counts the top margin, so a layout without items gives the two margins.
    return y + rowHeight - rect.y() + m.bottom();
}

void FlowLayout::setCentred(bool centred) {
    _centred = centred;
    invalidate();
}

} // namespace tolvanex
