#pragma once

// The browser's bookmark dialogs: "Add Bookmark", which names the page shown and saves it, and the list of
// saved bookmarks, which opens one or deletes one after asking. Both read and write the bookmarks file
// (core/web/bookmarks.h); an unreadable file opens neither, and nothing is written over it.

#include <QString>
#include <functional>

class QWidget;

namespace tolvanex {

// Offers to save the page a tab shows. typed is the address field's text and tabUrl the tab's address:
// a page that cannot be saved, or one saved already, is told in a snack bar over over instead. Only
// once the page may be saved is proposedName asked for the text the name field starts with.
void showAddBookmarkDialog(QWidget* over, const QString& typed, const QString& tabUrl,
                           const std::function<QString()>& proposedName);

// Lists the saved bookmarks; a tap on one closes the list and hands its address to open, while over is
// still there.
void showBookmarksListDialog(QWidget* over, std::function<void(const QString& address)> open);

} // namespace tolvanex
