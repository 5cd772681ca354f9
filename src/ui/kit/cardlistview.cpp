/*
 * Turns mouse events into row taps and tooltips, handed to the onTap and toolTipAt callbacks if
 * they are set. The press stores its row, and the release compares it with the row under the
 * pointer.
 */
#include "ui/kit/cardlistview.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace tolvanex {

void CardListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        _pressed = indexAt(event->position().toPoint());
    QListView::mousePressEvent(event);
}

void CardListView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The persistent index turns invalid if its row is removed between press and release, so no
    // tap is reported.
    const bool sameRow = _pressed.isValid() && index == _pressed;
    _pressed = QPersistentModelIndex();
    if (index.isValid() && sameRow && onTap)
        onTap(index, event->position().toPoint());
}

bool CardListView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    QRect part;
    const QString text = index.isValid() && toolTipAt ? toolTipAt(index, help->pos(), part) : QString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), text, viewport(), part);
    }
    // Handled even without a text, which keeps the base view from showing a tooltip of its own.
    return true;
}

} // namespace tolvanex
