#pragma once

// The keyboard's tap on a list row: every list whose row a tap opens opens it on Return, Enter and
// Space too.

#include <functional>

class QAbstractItemView;
class QModelIndex;

namespace tolvanex {

// Return, Enter or Space on `view` opens its current row as a tap does: the view emits clicked() for
// it, which QListWidget's itemClicked and QTreeWidget's follow. A held key opens once; a disabled row
// and no current row take nothing.
void openRowsByKeys(QAbstractItemView* view);

// The same keys for a view whose tap is not clicked() (a CardListView's onTap, where a tap on a part of
// the row, a flag or a heart, does something else): they call `open` with the current row, which opens
// it as a tap on the rest of the row does.
void openRowsByKeys(QAbstractItemView* view, std::function<void(const QModelIndex& row)> open);

} // namespace tolvanex
