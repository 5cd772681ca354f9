#pragma once

// The favourites dialog of a page family: frosted glass on a black dialog, a title bar with a heart and
// a "Search" field that filters the names (lower-case substring, file order kept), and the list of
// names. A tap on a name closes the dialog and then runs the page's open action with that name. The
// calculator selection pages add a "Show Active Names" switch that shows each name's active name.

#include "core/common/favouritesfile.h"
#include "ui/kit/frosteddialog.h"

#include <QStringList>
#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;

namespace tolvanex {

class ToggleSwitch;

struct FavouritesDialogConfig {
    // Set: the dialog has a "Show Active Names" switch (off at first); while it is on each row shows
    // activeName(name), "N/A" for a null text. The filter always works on the names themselves.
    std::function<QString(const QString& name)> activeName;
    // The Material icon at the head of the search bar.
    QString headerIcon = QStringLiteral("favorite");
    // Set: every row ends in a delete button (a trash icon, objectName "deleteButton") that calls this
    // with the row's name; the dialog stays open, the caller closes it when it is done.
    std::function<void(const QString& name)> onDelete;
    // Set: every row ends in a "+" button (objectName "addButton") that calls this with the row's name
    // and keeps the dialog open (the Multi Drug Calculator adds the drug to its list).
    std::function<void(const QString& name)> onAdd;
    // Set: replaces the filter of the search field and of the switch; it gets every name, the search
    // text and whether the switch is on, and gives the names to show.
    std::function<QStringList(const QStringList& names, const QString& text, bool activeNames)> filter;
    // Set: a text button of this text under the list closes the dialog (objectName "closeButton").
    QString closeText;
    // Set: the names as stored now (nullopt when they cannot be read now), read again whenever the window
    // is activated while the dialog is open, so that what other pages and programs saved meanwhile
    // shows. showFavourites sets it to the family's file.
    std::function<std::optional<QStringList>()> reload;
};

class FavouritesDialog : public FrostedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavouritesDialog)
public:
    using OpenAction = std::function<void(const QString& name)>;

    FavouritesDialog(QWidget* anyWidgetInWindow, QStringList names, OpenAction onOpen,
                     FavouritesDialogConfig config = {});
    ~FavouritesDialog() override;

    // Reads the family's file (a missing or unreadable one lists nothing) and opens the dialog on it.
    static FavouritesDialog* showFavourites(QWidget* anyWidgetInWindow, const FavouritesFile& file,
                                            OpenAction onOpen, FavouritesDialogConfig config = {});

    QStringList names() const { return _names; }
    QStringList shownNames() const { return _shown; } // the names of the rows, in order
    QLineEdit* searchField() const { return _search; }
    QListWidget* list() const { return _list; }
    ToggleSwitch* activeNamesSwitch() const { return _switch; }

    // Reads the names again through the config's reload and shows them, the search kept.
    void takeInStoredNames();

protected:
    bool event(QEvent* event) override;

private:
    void _setNames(QStringList names);
    QWidget* _buildContent();
    QWidget* _rowWithButton(const QString& name, const QString& label);
    void _filter(const QString& text);
    void _fill();

    QStringList _names;
    QStringList _lowerNames; // _names in lower case, made once rather than on every keystroke
    QStringList _shown;
    OpenAction _onOpen;
    FavouritesDialogConfig _config;
    QLineEdit* _search = nullptr;
    QListWidget* _list = nullptr;
    ToggleSwitch* _switch = nullptr;
};

} // namespace tolvanex
