// The custom drug set dialogs over a real window: typed text is never dropped by accident, saves and
// deletions show what is on disk, the price dialog's quantities and total, and the checker hand-over.

#include "core/storage/paths.h"
#include "setwrites.h"
#include "testenv.h"
#include "ui/drugs/customsetdialogs.h"
#include "ui/drugs/prescriptionpricedialog.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/page.h"
#include "ui/kit/snackbar.h"
#include "uitesthelpers.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tolvanex;
using namespace tolvanex::customsets;

namespace {

// The records differ on purpose: a numeric price, a price as text with its currency, and none at
// all. The first two share an ingredient. priceDialog() and checkerHandOver() depend on these
// differences.
std::vector<Json> saudiSet() {
    return {json::parse(std::string_view(
                R"({"Trade Name":"AUGMENTIN","Scientific Name":"Amoxicillin","Public price":52.5})")),
            json::parse(std::string_view(
                R"({"Trade Name":"AMOXIL","Scientific Name":"Amoxicillin","Public price":"12 SAR"})")),
            json::parse(std::string_view(R"({"Trade Name":"PANADOL","Scientific Name":"Paracetamol"})"))};
}

// Egyptian records use other keys, "Name" and "Price". returnKeepsTheData() counts on there being
// three.
std::vector<Json> egyptianSet() {
    return {json::parse(std::string_view(R"({"Name":"PANADOL EXTRA","Price":30})")),
            json::parse(std::string_view(R"({"Name":"AUGMENTIN 1G","Price":120})")),
            json::parse(std::string_view(R"({"Name":"CONGESTAL","Price":24})"))};
}

// The dialog opened last is the last in the list. Gives null when none is open, and press() does
// not check for that, so a dialog has to be up when the result is passed on.
ModalOverlay* topDialog(QWidget* w) {
    const QList<ModalOverlay*> open = ModalOverlay::openDialogs(w);
    return open.isEmpty() ? nullptr : open.last();
}

// The click goes to the overlay itself, at a point outsideOf() finds beside its content, and not
// to the window beneath.
void tapOutside(QWidget* window, ModalOverlay* dialog) {
    QTest::mouseClick(dialog, Qt::LeftButton, {}, outsideOf(dialog));
    Q_UNUSED(window);
}

// Finds the button by the object name derived from its caption. A missing button fails the test,
// but QVERIFY2 returns only from this helper, so the caller runs on to its next line.
void press(ModalOverlay* dialog, const QString& action) {
    auto* b = dialog->findChild<QPushButton*>(AlertDialog::buttonObjectName(action));
    QVERIFY2(b, qPrintable(action));
    b->click();
}

// Waits for pending writes before reading, so a save just started is seen. A file that cannot be
// opened gives "<missing>", which keeps it apart from an empty one.
QByteArray contentOf(const QString& path) {
    settleWrites();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestCustomSetDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void setDialogKeepsTypedText() {
        TestEnv env;
        TestWindow w = makeTestWindow();
        std::vector<Json> set = saudiSet();
        // The dialog works on the caller's vector and not on a copy: the two removals below bring
        // set from three records to one.
        auto* d = new CustomDrugSetDialog(w.window.get(), env.services(), DrugCountry::Saudi, set);
        d->open();
        QCOMPARE(d->notesField()->toPlainText(), QString("AUGMENTIN\n\nAMOXIL\n\nPANADOL"));
        QCOMPARE(d->drugList()->count(), 3);

        // Untouched notes follow the names; typed notes survive a removal.
        d->removeAt(2);
        QCOMPARE(d->notesField()->toPlainText(), QString("AUGMENTIN\n\nAMOXIL"));
        // From here on the notes count as typed, so the next removal must not rebuild them from
        // the names.
        d->notesField()->setPlainText("take with food");
        d->removeAt(0);
        QCOMPARE(set.size(), size_t(1));
        QCOMPARE(d->notesField()->toPlainText(), QString("take with food"));

        // A tap outside asks first; "Cancel" keeps the dialog, "Discard" closes it.
        QPointer<CustomDrugSetDialog> guarded(d);
        tapOutside(w.window.get(), d);
        ModalOverlay* ask = topDialog(w.window.get());
        // Comparing with d shows that a question was stacked on top; without one, topDialog()
        // would return d itself.
        QVERIFY(ask && ask != d);
        press(ask, "Cancel");
        QVERIFY(guarded && guarded->isOpen());
        tapOutside(w.window.get(), d);
        press(topDialog(w.window.get()), "Discard");
        // Polled, since the dialog need not be deleted yet when press() returns.
        QTRY_VERIFY(!guarded);

        // A typed set name alone is asked about too; untouched, the dialog closes at once.
        auto* named = new CustomDrugSetDialog(w.window.get(), env.services(), DrugCountry::Saudi, set);
        named->open();
        QPointer<CustomDrugSetDialog> guardedName(named);
        named->nameField()->setText("winter");
        tapOutside(w.window.get(), named);
        ModalOverlay* askName = topDialog(w.window.get());
        QVERIFY(askName && askName != named);
        press(askName, "Cancel");
        QVERIFY(guardedName && guardedName->isOpen());
        // Emptying the name makes the dialog count as untouched again, so the next tap closes it
        // without a question.
        named->nameField()->clear();
        tapOutside(w.window.get(), named);
        QTRY_VERIFY(!guardedName);
    }

    void saveShowsWhatIsOnDisk() {
        TestEnv env;
        TestWindow w = makeTestWindow();
        std::vector<Json> set = saudiSet();
        // Takes the name "flu" beforehand with known content, to show later that the refused save
        // did not overwrite it.
        const QString taken = testdata::saveSet(DrugCountry::Saudi, "flu", false, "old").value();

        auto* d = new CustomDrugSetDialog(w.window.get(), env.services(), DrugCountry::Saudi, set);
        d->open();
        QPointer<CustomDrugSetDialog> guarded(d);
        d->nameField()->setText("flu");
        d->save();
        settleWrites(); // the set's writer has answered
        ModalOverlay* error = topDialog(w.window.get());
        QVERIFY(error && error != d);
        QCOMPARE(static_cast<AlertDialog*>(error)->findChild<QLabel*>() != nullptr, true);
        press(error, "OK");
        // The dialog stays open after the refusal, so the user can pick another name without
        // losing the set.
        QVERIFY(guarded && guarded->isOpen());
        QCOMPARE(contentOf(taken), QByteArray("old"));

        // A bad name never leaves the folder.
        d->nameField()->setText("../escape");
        d->save();
        // No settleWrites() here: a bad name has to be refused by the time save() returns, while a
        // taken name is reported by the writer.
        press(topDialog(w.window.get()), "OK");
        QVERIFY(!QFile::exists(Paths::inDocuments("escape.txt")));

        // The Saudi save closes once the file is written.
        d->nameField()->setText("winter");
        d->save();
        // contentOf() waits for the write, so the closing is checked only after the file is
        // complete. The text is the untouched notes, with a blank line between the names.
        QCOMPARE(contentOf(setFolder(DrugCountry::Saudi) + "/winter.txt"),
                 QByteArray("AUGMENTIN\n\nAMOXIL\n\nPANADOL"));
        QTRY_VERIFY(!guarded);
        // Saving leaves the set in place; it does not empty it.
        QCOMPARE(set.size(), size_t(3));
    }

    void checkerHandOver() {
        TestEnv env;
        TestWindow w = makeTestWindow();
        auto* home = new Page;
        w.nav->push(home);
        // A single drug is one too few, so the page on top must stay the same and the message
        // appears on the dialog.
        std::vector<Json> one{saudiSet()[0]};
        auto* d = new CustomDrugSetDialog(w.window.get(), env.services(), DrugCountry::Saudi, one);
        d->open();
        d->checkInteractions();
        QCOMPARE(SnackBar::history(d).last(),
                 QString("Please add at least two drugs to check interactions."));
        QCOMPARE(w.nav->top(), home);
        d->dismiss();

        std::vector<Json> set = saudiSet();
        auto* d2 = new CustomDrugSetDialog(w.window.get(), env.services(), DrugCountry::Saudi, set);
        d2->open();
        d2->checkInteractions();
        auto* checker = qobject_cast<InteractionCheckerPagePass*>(w.nav->top());
        QVERIFY(checker);
        // Three drugs but two ingredients: AUGMENTIN and AMOXIL are both Amoxicillin, which is
        // listed once, while the map keeps all three trade names.
        QCOMPARE(checker->activeIngredients(), (QStringList{"Amoxicillin", "Paracetamol"}));
        QCOMPARE(checker->tradeNameToActive().size(), 3);
        // The dialog is hidden and not closed while the checker is on top, so the same object
        // comes back when the page is popped.
        QVERIFY(!d2->isVisible());
        w.nav->pop();
        QTRY_VERIFY(d2->isVisible());
        d2->dismiss();
    }

    void customSetsList() {
        TestEnv env;
        TestWindow w = makeTestWindow();
        const QString a = testdata::saveSet(DrugCountry::Egypt, "a", false, "first").value();
        const QString b = testdata::saveSet(DrugCountry::Egypt, "b", false, "second").value();
        CustomSetsDialog* d = CustomSetsDialog::showSets(w.window.get(), DrugCountry::Egypt);
        QVERIFY(d);
        QCOMPARE(d->paths().size(), 2);

        // A set another program saves while the list is open shows once the window is active again.
        const QString c = testdata::saveSet(DrugCountry::Egypt, "c", false, "third").value();
        QEvent activated(QEvent::WindowActivate);
        // Sent by hand in place of a real switch between programs. The list has to be read again
        // before sendEvent() returns, as the next line does not wait.
        QApplication::sendEvent(w.window.get(), &activated);
        QVERIFY(d->paths().contains(c));
        QCOMPARE(d->list()->count(), 3);

        // A delete the file system refuses keeps the row and is reported.
        const int at = d->paths().indexOf(a);
        // Write permission is taken from the folder and not from the file, because deleting a file
        // changes the folder that holds it.
        QFile::setPermissions(setFolder(DrugCountry::Egypt), QFile::ReadOwner | QFile::ExeOwner);
        d->deleteEntry(at);
        press(topDialog(w.window.get()), "Delete");
        // Noted first and checked only after the permissions are back. A check that failed in
        // between would leave the folder write-protected.
        const bool stillThere = QFile::exists(a);
        QFile::setPermissions(setFolder(DrugCountry::Egypt),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (stillThere) { // not when the tests run as root
            press(topDialog(w.window.get()), "OK");
            QVERIFY(d->paths().contains(a));
        }
        // A delete that works removes the row.
        d->deleteEntry(d->paths().indexOf(b));
        press(topDialog(w.window.get()), "Delete");
        QVERIFY(!d->paths().contains(b));
        QVERIFY(!QFile::exists(b));

        // Editing: a tap outside with typed text asks; "Save" writes.
        if (d->paths().contains(a)) {
            d->openEntry(d->paths().indexOf(a));
            ModalOverlay* edit = topDialog(w.window.get());
            auto* field = edit->findChild<QPlainTextEdit*>("fileContentField");
            QCOMPARE(field->toPlainText(), QString("first"));
            field->setPlainText("edited");
            tapOutside(w.window.get(), edit);
            press(topDialog(w.window.get()), "Cancel");
            QVERIFY(edit->isOpen());
            // After "Cancel" the typed text is still in the field, so "Save" writes "edited".
            press(edit, "Save");
            QCOMPARE(contentOf(a), QByteArray("edited"));
        }
    }

    // Each question whose action destroys what the user made: Return presses "Cancel", never the action,
    // which shows in the danger colour.
    void returnKeepsTheData_data() {
        // question only selects the branch that brings the dialog up; title and action are the
        // exact texts looked for in it.
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::newRow("a drug of the set") << "deleteDrug"
                                           << "Confirm Deletion"
                                           << "Delete";
        QTest::newRow("the whole set") << "clearAll"
                                       << "Confirm Clear All"
                                       << "Clear All";
        QTest::newRow("the typed text") << "discard"
                                        << "Discard Changes?"
                                        << "Discard";
        QTest::newRow("a stored set's file") << "deleteFile"
                                             << "Confirm Deletion"
                                             << "Delete";
    }

    void returnKeepsTheData() {
        QFETCH(QString, question);
        QFETCH(QString, title);
        QFETCH(QString, action);
        TestEnv env;
        TestWindow w = makeTestWindow();
        // The Egyptian set asks before a drug leaves it; the Saudi set removes it at once.
        std::vector<Json> set = egyptianSet();
        // Guarded, because a Return that did press the action could close and delete the dialog
        // before it is checked.
        QPointer<ModalOverlay> owner;
        QString file;
        if (question == QLatin1String("deleteFile")) {
            file = testdata::saveSet(DrugCountry::Egypt, "kept", false, "first").value();
            CustomSetsDialog* sets = CustomSetsDialog::showSets(w.window.get(), DrugCountry::Egypt);
            owner = sets;
            // Only one set is stored, so its row is 0.
            sets->deleteEntry(0);
        } else {
            auto* d = new CustomDrugSetDialog(w.window.get(), env.services(), DrugCountry::Egypt, set);
            d->open();
            owner = d;
            if (question == QLatin1String("deleteDrug"))
                d->removeAt(1);
            else if (question == QLatin1String("clearAll"))
                d->clearAll();
            else {
                d->notesField()->setPlainText("take with food");
                tapOutside(w.window.get(), d);
            }
        }
        // The cast gives null for any other kind of dialog, so the check below also covers the
        // type.
        auto* ask = qobject_cast<AlertDialog*>(topDialog(w.window.get()));
        QVERIFY(ask && ask != owner);
        QCOMPARE(ask->findChild<QLabel*>("dialogTitle")->text(), title);
        // Returns a description of what went wrong, or an empty text, so that the failing row
        // reports the reason.
        const QString failure = returnOnDestructiveQuestion(ask, action);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(owner && owner->isOpen());
        QCOMPARE(set.size(), size_t(3));
        if (!file.isEmpty())
            QCOMPARE(contentOf(file), QByteArray("first"));
        // Null for the stored file's row, whose owner is the list of sets. There the unchanged
        // file content is the proof instead.
        if (auto* d = qobject_cast<CustomDrugSetDialog*>(owner.data())) {
            QCOMPARE(d->drugList()->count(), 3);
            if (question == QLatin1String("discard"))
                QCOMPARE(d->notesField()->toPlainText(), QString("take with food"));
        }
    }

    void priceDialog() {
        TestWindow w = makeTestWindow();
        std::vector<Json> set = saudiSet();
        auto* d = new PrescriptionPriceDialog(w.window.get(), DrugCountry::Saudi, set);
        d->open();
        // The quantity starts at 1 and cannot go below it, so this leaves the line as it was.
        d->changeQuantity(0, -1);
        QCOMPARE(d->lines()[0].quantity, 1);
        // The quantities become 2, 2 and 1. 52.5 * 2 is 105, "12 SAR" is read as 12 and gives 24,
        // and the drug without a price adds nothing: 129.00.
        d->changeQuantity(0, 1);
        d->changeQuantity(1, 1);
        // 52.5 * 2 + 12 * 2 + nothing. Enter presses "Calculate Total Price", and in the total "OK".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        auto* total = static_cast<AlertDialog*>(topDialog(w.window.get()));
        // The cast above is unchecked, so this makes sure that the total really opened before its
        // labels are searched.
        QVERIFY(static_cast<ModalOverlay*>(total) != d);
        bool found = false;
        for (QLabel* l : total->findChildren<QLabel*>())
            found = found || l->text() == "The total price is 129.00";
        QVERIFY(found);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // One Return closes the total alone. The price dialog is on top again, with its quantities
        // kept.
        QVERIFY(!total->isOpen());
        QVERIFY(d->isOpen());
        QCOMPARE(topDialog(w.window.get()), static_cast<ModalOverlay*>(d));
        QCOMPARE(d->lines()[1].quantity, 2);
    }
};

QTEST_MAIN(TestCustomSetDialogs)
#include "tst_customsetdialogs.moc"
