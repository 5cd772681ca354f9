#include "ui/web/bookmarkdialogs.h"

#include "core/web/bookmarks.h"
#include "ui/common/favouritesdialog.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/snackbar.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

namespace tolvanex {

void showAddBookmarkDialog(QWidget* over, const QString& typed, const QString& tabUrl,
                           const std::function<QString()>& proposedName) {
    const bookmarks::Candidate candidate = bookmarks::candidateFor(typed, tabUrl);
    if (!candidate.refusal.isEmpty()) {
        SnackBar::showMessage(over, candidate.refusal, bookmarks::kMessageMs);
        return;
    }
    Result<Json> saved = bookmarks::load();
    if (!saved) // an unreadable file: no dialog, and nothing written over it
        return;
    if (bookmarks::containsAddress(saved.value(), candidate.address)) {
        SnackBar::showMessage(over, bookmarks::kAlreadySaved, bookmarks::kMessageMs);
        return;
    }
    auto* field = new QLineEdit(proposedName());
    field->setObjectName("bookmarkNameField");
    field->setPlaceholderText(QStringLiteral("Enter bookmark name"));
    QPointer<QLineEdit> name(field);
    QPointer<QWidget> self(over);
    AlertDialog* dialog = AlertDialog::showAlert(
        over, QStringLiteral("Add Bookmark"), field, {QStringLiteral("Cancel"), QStringLiteral("Save")},
        [self, name, address = candidate.address](int choice) {
            if (!self || choice != 1 || !name)
                return;
            // The snack bar says what the write answered.
            bookmarks::queueAdd(name->text(), address, self, [self](const bookmarks::SaveResult& r) {
                SnackBar::showMessage(self, r.message(), bookmarks::kMessageMs);
            });
        });
    dialog->setObjectName("addBookmarkDialog");
    field->setFocus();
    field->selectAll();
}

void showBookmarksListDialog(QWidget* over, std::function<void(const QString& address)> open) {
    Result<Json> loaded = bookmarks::load();
    if (!loaded)
        return;
    const Json saved = std::move(loaded).value();
    auto dialogRef = std::make_shared<QPointer<FavouritesDialog>>();
    QPointer<QWidget> self(over);
    FavouritesDialogConfig config;
    config.headerIcon = QStringLiteral("bookmark");
    // Back in the window, the list shows what other pages and programs saved meanwhile.
    config.reload = []() -> std::optional<QStringList> {
        Result<Json> now = bookmarks::load();
        if (!now)
            return std::nullopt;
        return bookmarks::names(now.value());
    };
    config.onDelete = [self, dialogRef](const QString& name) {
        if (!self)
            return;
        AlertDialog* ask = AlertDialog::showAlert(
            self, QStringLiteral("Delete Bookmark"),
            QStringLiteral("Are you sure you want to delete the bookmark \"%1\"?").arg(name),
            {QStringLiteral("Cancel"), QStringLiteral("Delete")}, [dialogRef](int choice) {
                if (choice == 1 && *dialogRef)
                    (*dialogRef)->dismiss();
            });
        ask->setObjectName("deleteBookmarkDialog");
        ask->setDestructiveAction(1);
        // "Delete" closes the question only once the bookmark is gone: when the file cannot be read or
        // written the bookmark stays, and so do the question and the list.
        QPushButton* remove = ask->button(1);
        QObject::disconnect(remove, &QPushButton::clicked, ask, nullptr);
        QObject::connect(remove, &QPushButton::clicked, ask, [ask, remove, name] {
            remove->setEnabled(false); // one removal on its way at a time
            bookmarks::queueRemove(name, ask, [ask, remove](const Status& removed) {
                if (removed)
                    ask->done(1);
                else
                    remove->setEnabled(true);
            });
        });
    };
    auto* dialog = new FavouritesDialog(
        over, bookmarks::names(saved),
        [self, saved, open = std::move(open)](const QString& name) {
            if (!self)
                return;
            // The address as stored now: another program may have saved the name anew meanwhile.
            Result<Json> now = bookmarks::load();
            const QString address = now ? bookmarks::addressOf(now.value(), name) : QString();
            open(address.isEmpty() ? bookmarks::addressOf(saved, name) : address);
        },
        config);
    dialog->setObjectName("bookmarksDialog");
    *dialogRef = dialog;
    dialog->open();
}

} // namespace tolvanex
