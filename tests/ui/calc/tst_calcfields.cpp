// Every number field of every calculator page and all-drugs card, typed into key by key and pasted into:
// a key or paste the field cannot take as the number written leaves the field as it was, the line under
// it says why and no figure shows; whatever is taken gives the figure for exactly what the field shows.

#include "calctesthelpers.h"
#include "core/dose/alldrugs.h"
#include "core/dose/numberfield.h"
#include "core/dose/selecteddrugstate.h"
#include "core/dose/selectionpages.h"
#include "testenv.h"
#include "ui/calc/alldrugscalculatorpage.h"
#include "ui/calc/amountfieldsrow.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/kit/snackbar.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <array>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

// What goes into each field, key by key and as one paste, over every field.
const QStringList& fieldInputs() {
    // Built once and shared by both tests. The last entry is the empty input: enter() turns it
    // into Backspace over the selected text in key mode and into a paste of empty text otherwise.
    // With 21 entries and two ways of entering, a data row goes through 42 rounds.
    static const QStringList inputs{
        QStringLiteral("."),
        QStringLiteral(","),
        QStringLiteral("e"),
        QStringLiteral("-"),
        QStringLiteral("+"),
        QStringLiteral(" "),
        QStringLiteral("1e3"),
        QStringLiteral("-1"),
        QStringLiteral("2 5"),
        QStringLiteral("2.555"),
        QStringLiteral("1,000"),
        QStringLiteral("1,000.5"),
        QStringLiteral("1.234,5"),
        QStringLiteral("\u0661\u0662"),
        QStringLiteral("0012.5"),
        QStringLiteral("007"),
        QStringLiteral("123456789012345678901234567890"),
        QStringLiteral("7"),
        QStringLiteral("12,5"),
        QStringLiteral("1.5"),
        QString(),
    };
    return inputs;
}

// The order serves as an index: the names in fieldName(), the field arrays in both tests and the
// table of session methods in pageFields() follow it, and the data rows carry the value as an int.
// A new or moved enumerator has to be matched in each of them.
enum class Field { Weight, Years, Months, DrugAmount, Solvent };

NumberKind kindOf(Field f) {
    switch (f) {
    case Field::Weight:
        return NumberKind::Weight;
    case Field::Years:
        return NumberKind::Years;
    case Field::Months:
        return NumberKind::Months;
    // Drug amount and solvent share the amount rules. An enumerator added without a case of its
    // own would also be judged as an amount.
    default:
        return NumberKind::Amount;
    }
}

// The value every field holds before the input replaces it.
QString startOf(Field f) {
    switch (f) {
    case Field::Weight:
        return QStringLiteral("10");
    case Field::Years:
        return QStringLiteral("1");
    case Field::Months:
        return QStringLiteral("6");
    case Field::DrugAmount:
        return QStringLiteral("5");
    case Field::Solvent:
        return QStringLiteral("45");
    }
    return {};
}

// The field's text replaced by the input: the first key over the whole text, then one key after
// another at the end; or the whole input pasted over it. Returns false when a refused key changed the
// text or the line did not show a refusal.
bool enter(QLineEdit* field, const QString& input, bool keys, QLabel* line) {
    field->setFocus();
    // With the whole text selected, the first key or the paste replaces the start value instead of
    // adding to it; otherwise "7" over "10" could end up as "107".
    field->selectAll();
    if (!keys) {
        QApplication::clipboard()->setText(input);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // A paste is not judged here; the caller compares the text and the line with
        // expectedField().
        return true;
    }
    if (input.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Backspace);
        return true;
    }
    for (const QChar c : input) {
        const QString before = field->text();
        // A key that writes the character, whatever the keyboard (an Arabic-Indic digit too).
        QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // With the line up, the key just sent must have left the text alone, so a line still
        // standing from an earlier refusal fails at the next accepted key. A key that changes the
        // text without raising the line passes here and is left to the caller's comparison.
        if (line->isVisible() && field->text() != before)
            return false;
    }
    return true;
}

// The same edits on the field's own kind, as the oracle of what the field shows and why.
NumberField expectedField(Field f, const QString& input, bool keys) {
    NumberField field{kindOf(f)};
    // The start value goes in first, so that a refused input has the same text to fall back on as
    // the real field.
    field.edit(startOf(f));
    if (!keys || input.isEmpty()) {
        field.edit(input);
        return field;
    }
    field.edit(QString(input.front()));
    // Each further key is added to what the field holds at that moment, not to the input so far,
    // so a refused key drops out of what follows. For "2 5" the edits are "2", then the text plus
    // a space, then the text plus "5", which is "25" if the space was refused.
    for (const QChar c : input.mid(1))
        field.edit(field.text() + c);
    return field;
}

QString fieldName(Field f) {
    static const char* const names[] = {"weight", "years", "months", "drug amount", "solvent"};
    return QString::fromLatin1(names[int(f)]);
}

} // namespace

// Two data-driven tests with two judges: expectedField() says what the field and its line must
// show, and a separate calculation from the shown texts says what the figure must be.
class TestCalcFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row, not once per test function, so a
    // row starts with its own environment, reset selection state and window.
    void init() {
        _env = std::make_unique<TestEnv>();
        resetSelectedDrugState();
        _w = makeTestWindow();
    }
    void cleanup() {
        // The window goes first, so that its pages are destroyed while the environment still
        // exists.
        _w = {};
        _env.reset();
    }

    void pageFields_data();
    void pageFields();
    void cardFields_data();
    void cardFields();

private:
    // Declared before the window: members are destroyed in reverse order, which also takes the
    // window down first.
    std::unique_ptr<TestEnv> _env;
    TestWindow _w;
};

void TestCalcFields::pageFields_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("trade");
    QTest::addColumn<int>("field");
    using S = SelectionPage;
    // The fields listed are those that get a data row of their own, 14 rows in the whole table.
    // They are not a list of what the page shows; pageFields() finds the visible fields itself.
    struct PageCase {
        const char* name;
        S from;
        const char* category;
        const char* trade;
        std::vector<Field> fields;
    };
    const PageCase pages[] = {
        {"all syrups", S::AllSyrup, "", "Panadol Baby & Infant", {Field::Weight}},
        {"syrup category",
         S::SyrupCategory,
         "assets/calc_names/antibiotics.json",
         "E-Mox 250",
         {Field::Weight}},
        {"vitamins", S::AllSyrup, "", "Haemojet Syrup", {Field::Weight}},
        {"oral drops",
         S::OralDrops,
         "",
         "Adol Drops 100 mg/ml",
         {Field::Weight, Field::Years, Field::Months}},
        {"sachets", S::Sachets, "", "Rehydran", {Field::Weight}},
        {"suppositories", S::Supp, "", "Cetal 100 mg Supp", {Field::Weight}},
        {"inhaler", S::Inhalations, "", "Ventolin Evohaler", {Field::Weight}},
        {"vial", S::Injections, "", "Ceftriaxone 500 mg Vial", {Field::Weight, Field::Solvent}},
        {"infusion",
         S::Infusions,
         "",
         "Dopamine 200 mg/5 ml",
         {Field::Weight, Field::DrugAmount, Field::Solvent}},
    };
    for (const PageCase& p : pages) {
        for (const Field f : p.fields)
            QTest::newRow(qPrintable(QLatin1String(p.name) + QStringLiteral(", ") + fieldName(f)))
                << int(p.from) << p.category << p.trade << int(f);
    }
}

// Each page opens fresh for each input (the oral drops page calculates once), with every field holding
// its start value; the input replaces the field's text.
void TestCalcFields::pageFields() {
    QFETCH(int, from);
    QFETCH(QString, category);
    QFETCH(QString, trade);
    QFETCH(int, field);
    const Field under = Field(field);
    for (const QString& input : fieldInputs()) {
        for (const bool keys : {true, false}) {
            const QString what = fieldName(under) +
                                 (keys ? QStringLiteral(", keys ") : QStringLiteral(", paste ")) +
                                 QLatin1Char('"') + input + QLatin1Char('"');
            // init() resets the state once per row, but each round opens a calculator anew, so the
            // choice left by the round before is dropped here. The category is set after the reset
            // so that it is still in place when the page opens.
            resetSelectedDrugState();
            if (!category.isEmpty())
                chooseSyrupCategory(category, false);
            SingleDrugCalculatorPage* page = openCalculator(_w, SelectionPage(from), trade);
            QVERIFY2(page, qPrintable(what));
            CalcAmountFields* amounts = page->amountFields();
            const std::array<QLineEdit*, 5> fields{
                page->weightField(), page->yearsField(), page->monthsField(),
                amounts ? amounts->drugAmountField() : nullptr, amounts ? amounts->solventField() : nullptr};
            const auto fieldOf = [&](Field f) {
                return fields[size_t(f)];
            };
            std::vector<Field> present;
            for (const Field f :
                 {Field::Weight, Field::Years, Field::Months, Field::DrugAmount, Field::Solvent}) {
                QLineEdit* edit = fieldOf(f);
                // isVisibleTo() asks whether the field is shown within the page, apart from
                // whether the window is up. The fields found are kept in "present", so the
                // comparison session below is fed the same set.
                if (edit && edit->isVisibleTo(page)) {
                    // The neighbouring fields need values too: when the solvent of the infusion
                    // page is under test, the weight holds 10 and the drug amount 5, so a missing
                    // figure points to the solvent.
                    typeInto(edit, startOf(f));
                    present.push_back(f);
                }
            }
            QLineEdit* edit = fieldOf(under);
            QLabel* line = page->refusalLine(edit);
            QVERIFY2(edit && line, qPrintable(what));
            QVERIFY2(enter(edit, input, keys, line), qPrintable(what + ": a refused key changed the field"));
            const NumberField expected = expectedField(under, input, keys);
            QCOMPARE(edit->text(), expected.text());
            QCOMPARE(line->isVisible(), expected.refused());
            // Compared when nothing is refused as well, so a hidden line may not keep a reason the
            // oracle does not have.
            QCOMPARE(line->text(), expected.refusal());
            // Cleared so that the history read below holds just the messages raised by this press
            // of "Dose".
            SnackBar::clear(page);
            page->button(QStringLiteral("Dose"))->click();
            if (expected.refused()) {
                // A pasted text the field refuses leaves it as it was; "Dose" shows no figure.
                if (!keys)
                    QCOMPARE(edit->text(), startOf(under));
                QCOMPARE(SnackBar::history(page), QStringList{expected.refusal()});
                QVERIFY2(page->session().resultLines().empty(), qPrintable(what));
                // The button is looked up by its text, and a page that calculates once changes
                // that text when its calculation is spent. Still finding "Dose" shows that the
                // refused press did not use it up.
                QCOMPARE(page->button(QStringLiteral("Dose"))->text(), QStringLiteral("Dose"));
            } else {
                // The figure for what every field shows, as a fresh page gets it from those texts.
                CalculatorSession shown(page->session().spec(), page->session().drug());
                // The record the page has loaded is handed over, so the second session needs no
                // load of its own and works from the same data.
                shown.setRecord(page->session().record());
                using Type = CalculatorSession::Edit (CalculatorSession::*)(const QString&);
                // In the order of Field, as the array of line edits is, so that one index picks
                // the method and the field that belong together.
                const Type type[] = {&CalculatorSession::typeWeight, &CalculatorSession::typeYears,
                                     &CalculatorSession::typeMonths, &CalculatorSession::typeDrugAmount,
                                     &CalculatorSession::typeSolvent};
                for (const Field f : present)
                    QVERIFY((shown.*type[int(f)])(fieldOf(f)->text()).taken());
                const auto step = shown.pressDose();
                // A step that still needs an age has no figure to compare, so none of the cases
                // may lead there.
                QVERIFY2(!step.needsAge, qPrintable(what));
                QCOMPARE(SnackBar::history(page), step.alerts);
                QCOMPARE(page->session().resultText(), shown.resultText());
            }
            // Both pops belong to one round; without them the pages would pile up on the navigator
            // over the 42 rounds.
            _w.nav->pop();
            _w.nav->pop();
            // The QTest macros return only from the function they stand in, so a check that fails
            // inside a called helper does not end this loop. Stopping here does, and the warning
            // names the input.
            if (QTest::currentTestFailed()) {
                qWarning("%s", qPrintable(what));
                return;
            }
        }
    }
}

void TestCalcFields::cardFields_data() {
    QTest::addColumn<int>("card"); // -1: a field of the page, read by every card
    QTest::addColumn<int>("field");
    QTest::newRow("weight") << -1 << int(Field::Weight);
    QTest::newRow("years") << -1 << int(Field::Years);
    QTest::newRow("months") << -1 << int(Field::Months);
    // The card numbers are positions in the drug list of cardFields(): 2 is the vial and 3 the
    // infusion.
    QTest::newRow("vial card, solvent") << 2 << int(Field::Solvent);
    QTest::newRow("infusion card, solvent") << 3 << int(Field::Solvent);
    QTest::newRow("infusion card, drug amount") << 3 << int(Field::DrugAmount);
}

// One all-drugs page for every input: each input replaces the field's text after a pass over the start
// values has shown its figures.
void TestCalcFields::cardFields() {
    QFETCH(int, card);
    QFETCH(int, field);
    const Field under = Field(field);
    // The order is tied to the card numbers in the data rows and in "all" below; a drug put in
    // before the vial would shift both cards that have amounts.
    const std::vector<MultiDrug> drugs{
        drugOf("all syrup names without vitamins.json", 5.0), drugOf("oraldrops.json", std::nullopt),
        drugOf("allvials.json", 500.0, "yes"), drugOf("all infusions.json", 40.0, "yes")};
    auto* page = new PedActualDoseCalculationAllDrugs(drugs);
    _w.nav->push(page);
    QSignalSpy loaded(page, &PedActualDoseCalculationAllDrugs::drugResultsLoaded);
    // Loading may be over before the spy is connected, and its signal would then never be seen, so
    // loaded() is asked first.
    QVERIFY(page->loaded() || loaded.wait());
    QVERIFY(page->solventField(2) && page->solventField(3) && page->drugAmountField(3));
    const auto fieldOf = [&](Field f, int index) {
        const std::array<QLineEdit*, 5> fields{page->weightField(), page->yearsField(), page->monthsField(),
                                               index < 0 ? nullptr : page->drugAmountField(index),
                                               index < 0 ? nullptr : page->solventField(index)};
        return fields[size_t(f)];
    };
    struct Placed {
        Field field;
        int card;
    };
    const Placed all[] = {{Field::Weight, -1}, {Field::Years, -1},  {Field::Months, -1},
                          {Field::Solvent, 2}, {Field::Solvent, 3}, {Field::DrugAmount, 3}};
    QSignalSpy finished(page, &PedActualDoseCalculationAllDrugs::passFinished);
    for (const QString& input : fieldInputs()) {
        for (const bool keys : {true, false}) {
            const QString what = fieldName(under) +
                                 (keys ? QStringLiteral(", keys ") : QStringLiteral(", paste ")) +
                                 QLatin1Char('"') + input + QLatin1Char('"');
            // The page lives through all the rounds, so the six fields are typed back to their
            // start values; otherwise they would hold what the previous input left, and a refusal
            // could carry over.
            for (const Placed& p : all) {
                QLineEdit* edit = fieldOf(p.field, p.card);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, startOf(p.field));
                QCOMPARE(edit->text(), startOf(p.field));
            }
            page->calculateDosageForAllDrugs();
            QVERIFY2(finished.wait(), qPrintable(what));
            // Each card must show a figure before the input goes in, or an empty card afterwards
            // would prove nothing about the refusal.
            for (int i = 0; i < page->cardCount(); ++i)
                QVERIFY2(!page->resultText(i).isEmpty(), qPrintable(what));

            QLineEdit* edit = fieldOf(under, card);
            QLabel* line = page->refusalLine(edit);
            QVERIFY2(line, qPrintable(what));
            QVERIFY2(enter(edit, input, keys, line), qPrintable(what + ": a refused key changed the field"));
            const NumberField expected = expectedField(under, input, keys);
            QCOMPARE(edit->text(), expected.text());
            QCOMPARE(line->isVisible(), expected.refused());
            QCOMPARE(line->text(), expected.refusal());
            if (expected.refused()) {
                if (!keys)
                    QCOMPARE(edit->text(), startOf(under));
                // The cards that read the field show no figure, now or after "Calculate ".
                SnackBar::clear(page);
                // Taken once the pass over the start values has finished. With a refused field the
                // button must not add another finished pass.
                const int passes = int(finished.count());
                page->calculateButton()->click();
                QCOMPARE(SnackBar::history(page), QStringList{expected.refusal()});
                QCOMPARE(int(finished.count()), passes);
                for (int i = 0; i < page->cardCount(); ++i) {
                    // A refused page field (card -1) is read by every card and empties them all; a
                    // refused amount empties only its own card. With the solvent of card 3
                    // refused, cards 0 to 2 keep their figures.
                    if (card < 0 || card == i)
                        QVERIFY2(page->resultText(i).isEmpty(), qPrintable(what));
                    else
                        QVERIFY2(!page->resultText(i).isEmpty(), qPrintable(what));
                }
            } else {
                // Every card's figure for what the fields show, read from their texts.
                const auto valueOf = [](Field f, const QString& text) {
                    NumberField read{kindOf(f)};
                    read.edit(text);
                    return read;
                };
                AllDrugsInputs inputs;
                inputs.weight = valueOf(Field::Weight, page->weightField()->text()).value();
                const auto ageOf = [&](QLineEdit* f) -> std::optional<int> {
                    // An empty age field means that no age was given, which differs from a typed
                    // 0.
                    if (f->text().isEmpty())
                        return std::nullopt;
                    return f->text().toInt();
                };
                inputs.years = ageOf(page->yearsField());
                inputs.months = ageOf(page->monthsField());
                page->calculateDosageForAllDrugs();
                QVERIFY2(finished.wait(), qPrintable(what));
                for (int i = 0; i < page->cardCount(); ++i) {
                    // A card without a solvent or drug amount field leaves that member at its
                    // default.
                    CardAmounts amounts;
                    if (QLineEdit* s = page->solventField(i))
                        amounts.solvent = valueOf(Field::Solvent, s->text()).value();
                    if (QLineEdit* d = page->drugAmountField(i))
                        amounts.drugAmount = valueOf(Field::DrugAmount, d->text()).value();
                    QCOMPARE(page->resultText(i), calculateDrug(drugs[size_t(i)], inputs, amounts).result);
                }
            }
            if (QTest::currentTestFailed()) {
                qWarning("%s", qPrintable(what));
                return;
            }
        }
    }
}

QTEST_MAIN(TestCalcFields)
#include "tst_calcfields.moc"
