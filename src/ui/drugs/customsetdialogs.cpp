/*
 * Lets the user save, check, price and clear a set of drugs, and open, rename or delete the sets
 * already stored. The set dialog works directly on the caller's vector, while the dialog of stored
 * sets holds a list of paths and goes to customsets for each file operation. Both redraw their
 * rows with _rebuild() after a change, because the row buttons carry positions that a change makes
 * stale. Questions and writes are answered later through callbacks, so these hold guarded pointers
 * or look their target up again. Unsaved text is protected by a dismiss guard that compares the
 * fields with what they were filled with.
 */
#include "ui/drugs/customsetdialogs.h"

#include "core/config/services.h"
#include "ui/drugs/customsetlook.h"
#include "ui/drugs/prescriptionpricedialog.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/colours.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

constexpr int kShortMs = 500;
constexpr int kLongMs = 3000;
const QColor kBoxBorder = OnDark::outline;

void showError(QWidget* over, const QString& text) {
    AlertDialog::showAlert(over, QStringLiteral("Error"), text, {QStringLiteral("OK")});
}

// A tap outside (or Esc) on a dialog whose typed text is unsaved asks first.
void guardTypedText(ModalOverlay* dialog, std::function<bool()> unsaved) {
    // The question can be answered after the dialog has gone; the guarded pointer turns null then,
    // and the answer does nothing.
    QPointer<ModalOverlay> guarded(dialog);
    // Returning true lets the dialog close at once. Returning false keeps it open, and the
    // question shown meanwhile decides.
    dialog->setDismissGuard([guarded, unsaved = std::move(unsaved)] {
        if (!unsaved())
            return true;
        AlertDialog* ask = AlertDialog::showAlert(
            guarded, QStringLiteral("Discard Changes?"),
            QStringLiteral("The text you typed has not been saved. Close and discard it?"),
            {QStringLiteral("Cancel"), QStringLiteral("Discard")}, [guarded](int choice) {
                // Choices count the buttons from 0, so 1 is "Discard"; any other answer leaves the
                // dialog and its text as they are.
                if (choice == 1 && guarded)
                    guarded->dismiss();
            });
        ask->setObjectName(QStringLiteral("discardChangesDialog"));
        ask->setDestructiveAction(1);
        return false;
    });
}

// A row of a frosted list: a label cut with an ellipsis and trailing icon buttons.
class ElidedLabel : public QLabel {
public:
    // The ignored width policy lets the layout make the label narrower than its text, so a long
    // name cannot push the row's buttons out of view. The tooltip carries the uncut text.
    explicit ElidedLabel(const QString& text)
        : _full(text) {
        setMinimumWidth(ControlSize::iconButton);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(text);
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        // Cuts from _full and not from the shown text, which may already be shortened; a label
        // made wider therefore gets its letters back.
        setText(fontMetrics().elidedText(_full, Qt::ElideRight, width()));
    }

private:
    QString _full;
};

// Builds the row and hands it to the list as an item widget. The list owns it from then on, and
// clearing the list disposes of the row with its buttons, so callers must not keep pointers to
// them.
QWidget* listRow(QListWidget* list, const QString& text, const QList<QToolButton*>& buttons) {
    auto* row = new QWidget;
    auto* lay = new QHBoxLayout(row);
    lay->setContentsMargins(Spacing::m, Spacing::xs, Spacing::xs, Spacing::xs);
    auto* label = new ElidedLabel(text);
    label->setText(text);
    setVariant(label, Variant::onDark);
    lay->addWidget(label, 1, Qt::AlignVCenter); // level with its buttons
    for (QToolButton* b : buttons)
        lay->addWidget(b);
    auto* item = new QListWidgetItem(list);
    // An item does not take its height from the widget laid over it, so the height is set here.
    // The width of 0 asks for no horizontal room of its own.
    item->setSizeHint(QSize(0, ControlSize::header));
    list->setItemWidget(item, row);
    return row;
}

// The one pixel margins keep the inner widget off the edge of the frame, so it does not cover a
// border drawn there.
QFrame* boxed(QWidget* inside) {
    auto* box = new QFrame;
    box->setObjectName("customSetBox");
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->addWidget(inside);
    return box;
}

// A frosted dialog with a title, a text field and two raised buttons; used for editing a stored set's
// text and for renaming it. onSave returns whether the dialog may close.
// onSave gets the dialog and closes it once what it saves is written (which may be later).
FrostedDialog* textDialog(QWidget* over, const QString& title, QWidget* field, const QString& saveText,
                          std::function<void(QPointer<FrostedDialog> dialog)> onSave) {
    auto* d = new FrostedDialog(over);
    customsetlook::styleFrosted(d);
    d->setContentSize(PanelSize::editDialog);
    auto* content = new QWidget;
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::l);
    lay->addWidget(customsetlook::dialogTitle(title, TextSize::title));
    lay->addWidget(field, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* save = customsetlook::raisedButton(saveText);
    QPushButton* close = customsetlook::raisedButton(QStringLiteral("Close"));
    buttons->addWidget(save);
    buttons->addWidget(close);
    lay->addLayout(buttons);
    d->setContent(content);
    // Saving does not close the dialog by itself: the handler does that once it has succeeded, so
    // after a failure the field and its text are still there. The guarded pointer covers a dialog
    // closed before a late answer.
    QObject::connect(save, &QPushButton::clicked, d,
                     [d, onSave = std::move(onSave)] { onSave(QPointer<FrostedDialog>(d)); });
    QObject::connect(close, &QPushButton::clicked, d, [d] { d->dismiss(); });
    d->setDefaultButton(save);
    // The dialog is already open when it is returned; callers add the object name, a guard or
    // another size afterwards.
    d->open();
    return d;
}

} // namespace

// ---- the set dialog -------------------------------------------------------------------------------

CustomDrugSetDialog::CustomDrugSetDialog(QWidget* anyWidgetInWindow, Services& services, DrugCountry country,
                                         std::vector<Json>& set)
    : FrostedDialog(anyWidgetInWindow)
    , _services(services)
    , _country(country)
    , _set(set) {
    // _set refers to the caller's vector and is no copy: removing or clearing drugs here changes
    // the caller's set at once, even if the dialog is then closed without saving. The vector has
    // to outlive the dialog.
    setObjectName("customDrugSetDialog");
    customsetlook::styleFrosted(this);
    auto* content = new QWidget;
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(customsetlook::dialogTitle(QStringLiteral("Custom Drug Set"), TextSize::headline));
    _name = new QLineEdit;
    _name->setObjectName("setNameField");
    _name->setPlaceholderText(QStringLiteral("Set Name"));
    _name->setAccessibleName(QStringLiteral("Set Name"));
    auto* nameWrap = new QWidget;
    auto* nameLay = new QVBoxLayout(nameWrap);
    nameLay->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    nameLay->addWidget(_name);
    lay->addWidget(nameWrap);

    _list = FrostedDialog::list();
    _list->setObjectName("customSetDrugs");
    _notes = new QPlainTextEdit;
    _notes->setObjectName("notesField");
    _notes->setPlaceholderText(QStringLiteral("Notes"));
    _notes->setAccessibleName(QStringLiteral("Notes"));
    auto* region = new QVBoxLayout;
    region->setContentsMargins(Spacing::s, 0, Spacing::s, 0);
    region->addWidget(boxed(_list), 1);
    region->addWidget(boxed(_notes), 1);
    lay->addLayout(region, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(Spacing::s, Spacing::xs, Spacing::s, Spacing::s);
    // The order here is the order on screen, and the first entry becomes the default button, so
    // moving "Save Set" down would change what Enter does.
    const QList<QPair<QString, void (CustomDrugSetDialog::*)()>> actions{
        {QStringLiteral("Save Set"), &CustomDrugSetDialog::save},
        {QStringLiteral("Check Interactions"), &CustomDrugSetDialog::checkInteractions},
        {QStringLiteral("Calculate Prescription Price"), &CustomDrugSetDialog::calculatePrice},
        {QStringLiteral("Clear All"), &CustomDrugSetDialog::clearAll}};
    for (const auto& [text, action] : actions) {
        QPushButton* b = customsetlook::raisedButton(text);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        if (!defaultButton())
            setDefaultButton(b); // "Save Set": Enter in the name field saves
    }
    lay->addLayout(buttons);
    setContent(content);

    // _filledNotes remembers the notes as generated. Comparing the field with it is how the dialog
    // tells typed notes from its own, so it has to be updated whenever the code itself refills the
    // field.
    _filledNotes = _namesNotes();
    _notes->setPlainText(_filledNotes);
    _rebuild();
    guardTypedText(this, [this] { return hasUnsavedText(); });
}

CustomDrugSetDialog::~CustomDrugSetDialog() = default;

// The field that holds a drug's name differs by country, so the key comes from the set kind.
QString CustomDrugSetDialog::_namesNotes() const {
    QStringList names;
    for (const Json& record : _set) {
        names << drugValue(record, customsets::setKind(_country).nameKey).displayText();
    }
    return customsets::namesNotes(names);
}

// Counts a typed name, or notes that differ from the generated ones, until a save has succeeded.
// Drugs removed from the set do not count, as they are already gone from the caller's vector.
bool CustomDrugSetDialog::hasUnsavedText() const {
    return !_saved && (!_name->text().isEmpty() || _notes->toPlainText() != _filledNotes);
}

// Each delete button captures its drug's position, so every change to _set must be followed by
// this. With A, B and C, removing A moves B to 0; B's old button would still say 1 and remove C.
void CustomDrugSetDialog::_rebuild() {
    _list->clear();
    const std::string& key = customsets::setKind(_country).nameKey;
    for (size_t i = 0; i < _set.size(); ++i) {
        const QString name = drugValue(_set[i], key).displayText();
        QToolButton* del = customsetlook::iconButton(QStringLiteral("delete"), QStringLiteral("Remove"));
        connect(del, &QToolButton::clicked, this, [this, i] { removeAt(int(i)); });
        // The name is filled in last, so a percent sign followed by a digit within it is not taken
        // for a placeholder.
        listRow(_list, QStringLiteral("%1. %2").arg(i + 1).arg(name), {del});
    }
}

// Checks the range again although removeAt() has done so, because the confirmation may be answered
// after the set has become shorter.
void CustomDrugSetDialog::_remove(int index) {
    if (index < 0 || size_t(index) >= _set.size())
        return;
    // Has to be worked out before _filledNotes changes. Untouched notes then follow the new list
    // of names, while notes the user edited stay as typed, even if they still mention the removed
    // drug.
    const bool typed = _notes->toPlainText() != _filledNotes;
    _set.erase(_set.begin() + index);
    _filledNotes = _namesNotes();
    if (!typed)
        _notes->setPlainText(_filledNotes);
    _rebuild();
}

void CustomDrugSetDialog::removeAt(int index) {
    if (index < 0 || size_t(index) >= _set.size())
        return;
    // Saudi sets lose the drug at once; for the other country the user confirms first.
    if (_country == DrugCountry::Saudi) {
        _remove(index);
        return;
    }
    const QString name = drugValue(_set[size_t(index)], customsets::setKind(_country).nameKey).displayText();
    QPointer<CustomDrugSetDialog> self(this);
    AlertDialog* ask = AlertDialog::showAlert(
        this, QStringLiteral("Confirm Deletion"),
        QStringLiteral("Are you sure you want to delete \"%1\" from the set?").arg(name),
        {QStringLiteral("Cancel"), QStringLiteral("Delete")}, [self, index](int choice) {
            // Only the position is carried through the question, and _remove() tests it against
            // the set as it is by then.
            if (choice == 1 && self)
                self->_remove(index);
        });
    ask->setObjectName(QStringLiteral("deleteDrugDialog"));
    ask->setDestructiveAction(1);
}

void CustomDrugSetDialog::clearAll() {
    if (_set.empty()) {
        SnackBar::showMessage(this, QStringLiteral("The drug set is already empty."), kShortMs);
        return;
    }
    QPointer<CustomDrugSetDialog> self(this);
    AlertDialog* ask = AlertDialog::showAlert(
        this, QStringLiteral("Confirm Clear All"),
        QStringLiteral("Are you sure you want to clear all items from the drug set?"),
        {QStringLiteral("Cancel"), QStringLiteral("Clear All")}, [self](int choice) {
            if (choice != 1 || !self)
                return;
            // Clears typed notes as well as generated ones. The baseline is emptied together with
            // the field, so the cleared notes do not count as unsaved text; a typed set name stays
            // and still does.
            self->_set.clear();
            self->_filledNotes.clear();
            self->_notes->clear();
            self->_rebuild();
            SnackBar::showMessage(self, QStringLiteral("All items cleared successfully."), kShortMs);
        });
    ask->setObjectName(QStringLiteral("clearAllDialog"));
    ask->setDestructiveAction(1);
}

void CustomDrugSetDialog::save() {
    // The answer comes once the set's writer has written or refused it (a refusal of the name at once).
    if (_saving)
        return;
    // Set before the call because the answer may come at once or only after the write. Until it
    // comes, further clicks on "Save Set" are ignored, so one set is not written twice.
    _saving = true;
    customsets::saveNewSet(_country, _name->text(), _set.empty(), _notes->toPlainText(), this,
                           [this](const Result<QString>& saved) {
                               // Reset on failure as well as success, so the user can correct the
                               // name and try again in the same dialog.
                               _saving = false;
                               if (!saved) {
                                   showError(this, saved.error());
                                   return;
                               }
                               // From here hasUnsavedText() is false, so closing the dialog while
                               // the success message is up raises no question about discarding.
                               _saved = true;
                               if (_country == DrugCountry::Saudi) {
                                   done(1); // the write has finished: the list shows the new set
                                   return;
                               }
                               QPointer<CustomDrugSetDialog> self(this);
                               // Outside the Saudi sets the dialog stays until the message is
                               // answered, and only then ends with result 1.
                               AlertDialog::showAlert(this, QStringLiteral("Success"),
                                                      QStringLiteral("Set saved successfully."),
                                                      {QStringLiteral("OK")}, [self](int) {
                                                          if (self)
                                                              self->done(1);
                                                      });
                           });
}

void CustomDrugSetDialog::checkInteractions() {
    // Stops a set of exactly one drug. An empty set goes on to the hand-over, where the lack of
    // ingredients is reported instead.
    if (_set.size() == 1) {
        SnackBar::showMessage(this, QStringLiteral("Please add at least two drugs to check interactions."),
                              kLongMs);
        return;
    }
    // Drugs are handed over as active ingredients together with a map from trade names, so a set
    // that has records can still come out empty here.
    InteractionHandOver handOver = customsets::interactionHandOver(_country, _set);
    if (handOver.activeIngredients.isEmpty()) {
        if (_country == DrugCountry::Egypt)
            AlertDialog::showAlert(
                this, QStringLiteral("No Active Ingredients"),
                QStringLiteral("No valid active ingredients found in the drug set. Please add "
                               "valid drugs to proceed."),
                {QStringLiteral("OK")});
        else
            AlertDialog::showAlert(this, QStringLiteral("No Valid Ingredients"),
                                   QStringLiteral("No valid active ingredients were found in the drug set."),
                                   {QStringLiteral("OK")});
        return;
    }
    // Looked up before the dialog hides: without a navigator there would be no page to come back
    // from, and the dialog would stay out of sight.
    Navigator* nav = Navigator::root(hostWindow());
    if (!nav)
        return;
    // The checker shows in the window; the set dialog comes back unchanged when it is left.
    hide();
    // The dialog may be destroyed while the checker page is open, so the return callback brings it
    // back only if it still exists.
    QPointer<CustomDrugSetDialog> self(this);
    nav->push(new InteractionCheckerPagePass(std::move(handOver.activeIngredients),
                                             std::move(handOver.tradeNameToActive), _services.config()),
              [self](const QVariant&) {
                  if (self) {
                      self->show();
                      self->raise();
                  }
              });
}

void CustomDrugSetDialog::calculatePrice() {
    if (_set.empty()) {
        SnackBar::showMessage(
            this, QStringLiteral("The drug set is empty. Please add drugs to calculate the price."), kLongMs);
        return;
    }
    (new PrescriptionPriceDialog(this, _country, _set))->open();
}

// ---- the "Custom Sets" dialog ---------------------------------------------------------------------

CustomSetsDialog::CustomSetsDialog(QWidget* anyWidgetInWindow, DrugCountry country, QStringList paths)
    : FrostedDialog(anyWidgetInWindow)
    , _country(country)
    , _paths(std::move(paths)) {
    setObjectName("customSetsDialog");
    customsetlook::styleFrosted(this);
    auto* content = new QWidget;
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(customsetlook::dialogTitle(QStringLiteral("Custom Sets"), TextSize::headline));
    _list = FrostedDialog::list();
    _list->setObjectName("customSetsList");
    auto* empty =
        new QLabel(QStringLiteral("No sets available try adding drugs to a set using the + in the drugs "
                                  "list and make a custom set button"));
    empty->setWordWrap(true);
    empty->setAlignment(Qt::AlignCenter);
    QFont f = empty->font();
    f.setPixelSize(TextSize::titleSmall);
    empty->setFont(f);
    setVariant(empty, Variant::onDark);
    // The list and this label share the same place in the layout; _rebuild() shows one and hides
    // the other.
    _empty = empty;
    lay->addWidget(_list, 1);
    lay->addWidget(_empty, 1);
    QPushButton* close = customsetlook::raisedButton(QStringLiteral("Close"));
    auto* closeWrap = new QHBoxLayout;
    closeWrap->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    closeWrap->addWidget(close);
    lay->addLayout(closeWrap);
    connect(close, &QPushButton::clicked, this, [this] { dismiss(); });
    setContent(content);
    _rebuild();
}

CustomSetsDialog::~CustomSetsDialog() = default;

// Lists the sets before it makes the dialog. If that fails an error is shown and null comes back,
// so callers must test the result; an empty listing is no failure and opens the dialog with its
// hint.
CustomSetsDialog* CustomSetsDialog::showSets(QWidget* anyWidgetInWindow, DrugCountry country) {
    const Result<QStringList> paths = customsets::listSets(country);
    if (!paths) {
        showError(anyWidgetInWindow, QStringLiteral("The saved sets could not be listed."));
        return nullptr;
    }
    auto* d = new CustomSetsDialog(anyWidgetInWindow, country, paths.value());
    d->open();
    return d;
}

// Compares the fresh listing with the shown one, order included, and redraws only on a difference.
// An unchanged folder therefore leaves the rows alone.
void CustomSetsDialog::takeInStoredSets() {
    const Result<QStringList> now = customsets::listSets(_country);
    if (!now || now.value() == _paths)
        return; // a folder that cannot be listed now vouches for nothing: the list stays
    _paths = now.value();
    _rebuild();
}

// Sets may have been added or removed while another window was active, so the list is compared
// again on return. The event still goes on to the base class, whose own handling must not be lost.
bool CustomSetsDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        takeInStoredSets();
    return FrostedDialog::event(event);
}

// The buttons capture positions in _paths, so this has to run after each change of that list;
// otherwise a button could rename or delete a neighbouring set.
void CustomSetsDialog::_rebuild() {
    _list->clear();
    _list->setVisible(!_paths.isEmpty());
    _empty->setVisible(_paths.isEmpty());
    for (int i = 0; i < _paths.size(); ++i) {
        QToolButton* edit = customsetlook::iconButton(QStringLiteral("edit"), QStringLiteral("Rename"));
        QToolButton* del = customsetlook::iconButton(QStringLiteral("delete"), QStringLiteral("Delete"));
        connect(edit, &QToolButton::clicked, this, [this, i] { renameEntry(i); });
        connect(del, &QToolButton::clicked, this, [this, i] { deleteEntry(i); });
        listRow(_list, customsets::setLabel(_paths[i]), {edit, del});
    }
    // The rows are rebuilt many times but the list widget stays the same. Without dropping the
    // earlier connection, a click after three rebuilds would open three editors.
    disconnect(_list, &QListWidget::itemClicked, this, nullptr);
    connect(_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { openEntry(_list->row(item)); });
}

void CustomSetsDialog::openEntry(int index) {
    if (index < 0 || index >= _paths.size())
        return;
    // Copied because _paths can be replaced while the editor is open, for example when the window
    // becomes active again; the save still goes to the file that was opened.
    const QString path = _paths[index];
    const Result<QString> text = customsets::readSet(path);
    if (!text) {
        showError(this, QStringLiteral("The set could not be read."));
        return;
    }
    auto* field = new QPlainTextEdit(text.value());
    field->setObjectName("fileContentField");
    // Serves twice: as the text the stored file must still hold when saving, and as the measure of
    // whether the user has typed anything.
    const QString original = text.value();
    QPointer<QPlainTextEdit> f(field);
    FrostedDialog* d = textDialog(this, QStringLiteral("Edit File Content"), field, QStringLiteral("Save"),
                                  [this, f, path, original](QPointer<FrostedDialog> dialog) {
                                      // Written only onto the text shown here: a change made elsewhere
                                      // meanwhile is refused and said, and the typed text stays in the field.
                                      customsets::rewriteSet(path, original, f->toPlainText(), dialog,
                                                             [dialog](const Result<QString>& written) {
                                                                 // The answer can arrive after the editor was closed,
                                                                 // hence the check before done(). On a failure the
                                                                 // editor stays open, and the user can save again.
                                                                 if (!written)
                                                                     showError(dialog, written.error());
                                                                 else if (dialog)
                                                                     dialog->done(1);
                                                             });
                                  });
    d->setObjectName("editFileContentDialog");
    // The field is tested first because it can be gone before the guard is; with no field left
    // there is nothing to protect.
    guardTypedText(d, [f, original] { return f && f->toPlainText() != original; });
}

void CustomSetsDialog::deleteEntry(int index) {
    if (index < 0 || index >= _paths.size())
        return;
    QPointer<CustomSetsDialog> self(this);
    // The path, not the index, is kept through the question. The list may be read again before the
    // answer, and index 2 could then be another set.
    const QString path = _paths[index];
    AlertDialog* ask = AlertDialog::showAlert(this, QStringLiteral("Confirm Deletion"),
                                              QStringLiteral("Are you sure you want to delete this file?"),
                                              {QStringLiteral("Cancel"), QStringLiteral("Delete")},
                                              [self, path](int choice) {
                                                  if (choice != 1 || !self)
                                                      return;
                                                  // The file goes first and the row only after
                                                  // success, so a set that could not be deleted stays
                                                  // listed.
                                                  const Result<void> removed = customsets::deleteSet(path);
                                                  if (!removed) {
                                                      showError(self, removed.error());
                                                      return;
                                                  }
                                                  // Does nothing if a fresh listing has already
                                                  // dropped the path.
                                                  self->_paths.removeAll(path);
                                                  self->_rebuild();
                                              });
    ask->setObjectName(QStringLiteral("deleteSetDialog"));
    ask->setDestructiveAction(1);
}

void CustomSetsDialog::renameEntry(int index) {
    if (index < 0 || index >= _paths.size())
        return;
    auto* field = new QLineEdit;
    field->setObjectName("renameField");
    field->setPlaceholderText(QStringLiteral("Enter new file name"));
    QPointer<QLineEdit> f(field);
    const QString path = _paths[index];
    // textDialog() stretches the widget it is given. The holder takes up that space and keeps the
    // single-line field at the top.
    auto* holder = new QWidget;
    auto* lay = new QVBoxLayout(holder);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(field);
    lay->addStretch(1);
    FrostedDialog* d = textDialog(this, QStringLiteral("Rename File"), holder, QStringLiteral("Rename"),
                                  [this, f, path](QPointer<FrostedDialog> dialog) {
                                      // The new path is known as soon as this returns, so the list
                                      // and the dialog are updated here without waiting for a
                                      // callback. After a failure the dialog stays open with the
                                      // typed name.
                                      const Result<QString> moved = customsets::renameSet(path, f->text());
                                      if (!moved) {
                                          showError(this, moved.error());
                                          return;
                                      }
                                      // Found by the old path because the list may have changed
                                      // since the dialog opened. If it is no longer there, nothing
                                      // is replaced and the rows are just redrawn.
                                      const int at = _paths.indexOf(path);
                                      if (at >= 0)
                                          _paths[at] = moved.value();
                                      _rebuild();
                                      dialog->done(1);
                                  });
    d->setObjectName("renameFileDialog");
    // Replaces the editor size that textDialog() sets for both of its uses.
    d->setContentSize(PanelSize::questionDialog);
}

} // namespace tolvanex
