#pragma once

// The view of a long list whose rows a delegate paints over an item model: no widget per row.

#include <QListView>
#include <QPersistentModelIndex>
#include <functional>

namespace tolvanex {

// A list of cards painted by a delegate. A tap is a press and a release on the same row (rows rebuilt
// meanwhile drop the press); a part of a row (a flag, a bookmark) may say what it does in a tooltip.
class CardListView : public QListView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardListView)
public:
    using QListView::QListView;
    // Where the row was tapped, in viewport coordinates.
    std::function<void(const QModelIndex& index, QPoint at)> onTap;
    // The tooltip at a point of a row and the part it belongs to; an empty text for none.
    std::function<QString(const QModelIndex& index, QPoint at, QRect& part)> toolTipAt;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    QPersistentModelIndex _pressed;
};

} // namespace tolvanex
