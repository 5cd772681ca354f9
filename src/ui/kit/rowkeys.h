#pragma once

// The keyboard's tap on a list row: every list whose row a tap opens opens it on Return, Enter and
// Space too.

class QAbstractItemView;

namespace tolvanex {

// Return, Enter or Space on `view` opens its current row as a tap does: the view emits clicked() for
// it, which QListWidget's itemClicked and QTreeWidget's follow. A held key opens once; a disabled row
// and no current row take nothing.
void openRowsByKeys(QAbstractItemView* view);

} // namespace tolvanex
