/*
 * Turns key presses on a view into opening its current row. Each call of openRowsByKeys() with a
 * view and a callback installs a filter that the view owns. The filter gets the press before the
 * view does and hands the row to the callback.
 */
#include "ui/kit/rowkeys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

namespace tolvanex {

namespace {

class RowKeysFilter : public QObject {
public:
    RowKeysFilter(QAbstractItemView* view, std::function<void(const QModelIndex&)> open)
        : QObject(view)
        , _view(view)
        , _open(std::move(open)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != _view || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        // Enter on the keypad carries KeypadModifier, so that flag is masked out; Ctrl+Return
        // still goes on to the view.
        if ((k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Space) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const QModelIndex row = _view->currentIndex();
        // A row being edited has its editor, not the view, take the keys.
        if (!row.isValid() || !(row.flags() & Qt::ItemIsEnabled))
            return false;
        // Repeats are consumed as well, so a held key does not reach the view's own handling.
        if (!key->isAutoRepeat())
            _open(row);
        return true;
    }

private:
    QAbstractItemView* _view;
    std::function<void(const QModelIndex&)> _open;
};

} // namespace

void openRowsByKeys(QAbstractItemView* view) {
    openRowsByKeys(view, [view](const QModelIndex& row) { Q_EMIT view->clicked(row); });
}

void openRowsByKeys(QAbstractItemView* view, std::function<void(const QModelIndex& row)> open) {
    if (view && open)
        view->installEventFilter(new RowKeysFilter(view, std::move(open)));
}

} // namespace tolvanex
