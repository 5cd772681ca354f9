#include "ui/kit/rowkeys.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

namespace tolvanex {

namespace {

class RowKeysFilter : public QObject {
public:
    explicit RowKeysFilter(QAbstractItemView* view)
        : QObject(view)
        , _view(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != _view || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        if ((k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Space) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const QModelIndex row = _view->currentIndex();
        // A row being edited has its editor, not the view, take the keys.
        if (!row.isValid() || !(row.flags() & Qt::ItemIsEnabled))
            return false;
        if (!key->isAutoRepeat())
            Q_EMIT _view->clicked(row);
        return true;
    }

private:
    QAbstractItemView* _view;
};

} // namespace

void openRowsByKeys(QAbstractItemView* view) {
    if (view)
        view->installEventFilter(new RowKeysFilter(view));
}

} // namespace tolvanex
