#pragma once

// The custom drug set dialogs of the two drug searches: the set dialog (name, drugs, notes, save, check
// interactions, price, clear) and the "Custom Sets" dialog over the stored set files. A dialog that
// holds typed text not yet saved asks before a tap outside closes it. The price dialog the set dialog
// opens is PrescriptionPriceDialog (ui/drugs/prescriptionpricedialog.h).

#include "core/drugs/customsets.h"
#include "ui/kit/frosteddialog.h"

#include <vector>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tolvanex {

class Services;

class CustomDrugSetDialog : public FrostedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomDrugSetDialog)
public:
    // The dialog edits set, the page's list, which must outlive it.
    CustomDrugSetDialog(QWidget* anyWidgetInWindow, Services& services, DrugCountry country,
                        std::vector<Json>& set);
    ~CustomDrugSetDialog() override;

    QLineEdit* nameField() const { return _name; }
    QPlainTextEdit* notesField() const { return _notes; }
    QListWidget* drugList() const { return _list; }

    // The row's delete icon: the Egyptian page asks first, the Saudi one removes at once. Notes the user
    // typed stay; untouched notes follow the names.
    void removeAt(int index);
    void clearAll();
    void save();
    void checkInteractions();
    void calculatePrice();
    // The name or the notes hold typed text that no save has written.
    bool hasUnsavedText() const;

private:
    void _remove(int index);
    void _rebuild();
    QString _namesNotes() const;

    Services& _services;
    DrugCountry _country;
    std::vector<Json>& _set;
    QLineEdit* _name = nullptr;
    QListWidget* _list = nullptr;
    QPlainTextEdit* _notes = nullptr;
    QString _filledNotes; // what the notes were last filled with
    bool _saved = false;
    bool _saving = false; // a save is on its way: another press waits for its answer
};

class CustomSetsDialog : public FrostedDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomSetsDialog)
public:
    CustomSetsDialog(QWidget* anyWidgetInWindow, DrugCountry country, QStringList paths);
    ~CustomSetsDialog() override;

    // Lists the country's set folder and opens the dialog; a failed listing shows an error instead.
    static CustomSetsDialog* showSets(QWidget* anyWidgetInWindow, DrugCountry country);

    const QStringList& paths() const { return _paths; }
    QListWidget* list() const { return _list; }
    void openEntry(int index);
    void deleteEntry(int index);
    void renameEntry(int index);
    // Lists the folder again (another window or program may have made, renamed or deleted sets).
    void takeInStoredSets();

protected:
    bool event(QEvent* event) override; // back in the window: the folder is listed again

private:
    void _rebuild();

    DrugCountry _country;
    QStringList _paths;
    QListWidget* _list = nullptr;
    QWidget* _empty = nullptr;
};

} // namespace tolvanex
