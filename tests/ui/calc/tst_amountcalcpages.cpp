// The inhaler, vial and infusion calculators on screen: each opened from its selection page over the
// bundled sample data, with the amount fields the record asks for.

#include "calctesthelpers.h"
#include "core/dose/selecteddrugstate.h"
#include "testenv.h"
#include "ui/calc/amountfieldsrow.h"
#include "ui/calc/drugselectionpage.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/kit/snackbar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tolvanex;

// Drives each calculator page the way a user would: a row of test data picks a selection page and
// a trade name, openCalculator brings up the page, text is typed into its fields, and the result
// text and snack bar are compared with exact strings. Each test is a pair, the _data slot filling
// the table and the slot of the same name running once per row. Qt Test calls init and cleanup
// around every row, so no row sees the window or the selected drug of the one before. Expected
// doses are written out in full, so a change in rounding or wording fails here.
class TestAmountCalcPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void doseOnEachPage_data();
    void doseOnEachPage();
    void typedAmounts_data();
    void typedAmounts();
    void missingSecondValue_data();
    void missingSecondValue();

private:
    // Declared before the window, so that even by default destruction the window goes first and
    // the environment outlives it.
    std::unique_ptr<TestEnv> _env;
    TestWindow _w;
};

// Runs before every data row. The environment comes first and the selected drug is reset before
// the window is built, so the window starts with no drug left over from an earlier row.
void TestAmountCalcPages::init() {
    _env = std::make_unique<TestEnv>();
    dose::resetSelectedDrugState();
    _w = makeTestWindow();
}

// Undoes init in reverse: assigning an empty TestWindow drops the window while the environment
// still exists, and only then is the environment released.
void TestAmountCalcPages::cleanup() {
    _w = {};
    _env.reset();
}

// Values in a row are streamed in the order the columns are added, so a new column needs a value
// at the same position in every row. The selection enum travels as an int and is cast back when
// the page is opened.
void TestAmountCalcPages::doseOnEachPage_data() {
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("trade");
    QTest::addColumn<QString>("pageClass");
    // How long the missing-weight message is set to stay up. It differs by page: 2000 on the
    // inhaler page, 1000 on the others.
    QTest::addColumn<int>("alertMs");
    QTest::addColumn<bool>("drugAmountShown");
    QTest::addColumn<bool>("solventShown");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("drugAmount");
    QTest::addColumn<QString>("solvent");
    QTest::addColumn<QString>("result");

    using S = dose::SelectionPage;
    QTest::newRow("inhaler")
        << int(S::Inhalations) << "Ventolin Evohaler"
        << "ped_actual_dose_calculation_page_inhaler" << 2000 << false << false << "20"
        << ""
        << ""
        << "Acute attack: Dose: 2.00 to 10.00 puffs, Notes: every 20 minutes for the first "
           "hour\n\nMaintenance: dose: 2.00 puffs, notes: when needed\n\n";
    // 500 mg in 5 ml: 100 mg per ml.
    QTest::newRow("vial")
        << int(S::Injections) << "Ceftriaxone 500 mg Vial"
        << "ped_calc_inj" << 1000 << false << true << "10"
        << ""
        << "5"
        << "Usual dose: Dose: 5.0 to 7.5 ml, Notes: once daily IV or IM\n\nMeningitis: Dose: "
           "10.0 ml, Notes: once daily IV, at most 4 g\n\n";
    // 1 g in 10 ml is again 100 mg per ml, so 5.0 ml is 500 mg for a 10 kg patient. The solvent
    // field must show for this record as well.
    QTest::newRow("vial without is_vial") << int(S::Injections) << "Rocephin 1 g Vial"
                                          << "ped_calc_inj" << 1000 << false << true << "10"
                                          << ""
                                          << "10"
                                          << "Usual dose: Dose: 5.0 ml, Notes: once daily IV\n\n";
    // Neither amount field shows here, and the volumes come out with only the weight typed. The
    // second block is a fixed dose, worded with a small "dose:" and "notes:", unlike the
    // weight-based one above it.
    QTest::newRow("ampoule")
        << int(S::Injections) << "Gentamicin 80 mg Amp"
        << "ped_calc_inj" << 1000 << false << false << "12"
        << ""
        << ""
        << "Usual dose: Dose: 1.5 to 2.3 ml, Notes: once daily IV\n\nFixed: dose: 0.5 ml, "
           "notes: IM, once\n\n";
    // 5 ml of 40 mg/ml in 45 ml: 4 mg per ml.
    QTest::newRow("infusion") << int(S::Infusions) << "Dopamine 200 mg/5 ml"
                              << "ped_calc_infusion" << 1000 << true << true << "10"
                              << "5"
                              << "45"
                              << "Inotrope: Dose: 0.75 to 3.00 ml/hr, Notes: 5 to 20 mcg/kg/min (0.3 to 1.2 "
                                 "mg/kg an hour), titrate to response\n\n";
    // Given undiluted: neither amount is read, so neither field shows.
    QTest::newRow("infusion undiluted")
        << int(S::Infusions) << "Perfalgan 10 mg/ml"
        << "ped_calc_infusion" << 1000 << false << false << "20"
        << ""
        << ""
        << "Fever: Dose: 30.00 ml, Notes: 15 mg/kg over 15 minutes, every 6 hours, at most 60 mg/kg a "
           "day\n\n\n\n";
}

void TestAmountCalcPages::doseOnEachPage() {
    QFETCH(int, selection);
    QFETCH(QString, trade);
    QFETCH(QString, pageClass);
    QFETCH(int, alertMs);
    QFETCH(bool, drugAmountShown);
    QFETCH(bool, solventShown);
    QFETCH(QString, weight);
    QFETCH(QString, drugAmount);
    QFETCH(QString, solvent);
    QFETCH(QString, result);

    // The slot works for all three calculators because they share one page type. Only the object
    // name checked below tells them apart.
    SingleDrugCalculatorPage* page = openCalculator(_w, dose::SelectionPage(selection), trade);
    QVERIFY(page);
    QCOMPARE(page->objectName(), pageClass);
    CalcAmountFields* amounts = page->amountFields();
    // The inhaler page has no amount row at all and returns null, while the other pages always
    // have one and merely hide the fields they don't need. Hence the null check before the fields
    // are looked at.
    QCOMPARE(amounts != nullptr, pageClass != QLatin1String("ped_actual_dose_calculation_page_inhaler"));
    if (amounts) {
        // isVisibleTo asks whether the field would show if the page did, so the answer doesn't
        // depend on the window being on screen.
        QCOMPARE(amounts->drugAmountField()->isVisibleTo(page), drugAmountShown);
        QCOMPARE(amounts->solventField()->isVisibleTo(page), solventShown);
    }

    // Pressed with every field still empty. The weight complaint must be the last message even
    // where the amounts are missing too.
    page->button(QStringLiteral("Dose"))->click();
    QCOMPARE(SnackBar::history(page).last(), QStringLiteral("Error: Please enter a valid patient weight."));
    QCOMPARE(SnackBar::records(page).last().durationMs, alertMs);

    typeInto(page->weightField(), weight);
    // The flags also guard the pointer: the inhaler row has both set to false, so a null amounts
    // is never followed.
    if (drugAmountShown)
        typeInto(amounts->drugAmountField(), drugAmount);
    if (solventShown)
        typeInto(amounts->solventField(), solvent);
    // Drops the weight message from the first press, so that the empty history below proves the
    // second press raised nothing.
    SnackBar::clear(page);
    page->button(QStringLiteral("Dose"))->click();
    QCOMPARE(SnackBar::history(page), QStringList());
    // Compares the whole text, including the blank lines that end each block.
    QCOMPARE(page->session().resultText(), result);
}

// What is typed in an amount field is what is computed: a decimal with up to two places, a comma as
// the point, leading zeros; a point alone is no amount. The weight takes a comma too.
void TestAmountCalcPages::typedAmounts_data() {
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("trade");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("drugAmount"); // empty: the page has no such field
    QTest::addColumn<QString>("solvent");
    QTest::addColumn<QString>("kept");  // what the last amount field shows
    QTest::addColumn<QString>("shown"); // the first result line, or the snack bar
    using S = dose::SelectionPage;
    // 500 mg dissolved in the solvent, 50 to 75 mg/kg at 10 kg.
    const char* vial = "Ceftriaxone 500 mg Vial";
    // The low dose is 500 mg, the whole vial, so its volume equals the solvent: 2.5 ml. The high
    // dose of 750 mg takes 3.75 ml, shown as 3.8.
    QTest::newRow("vial, 2.5 ml") << int(S::Injections) << vial << "10"
                                  << ""
                                  << "2.5"
                                  << "2.5"
                                  << "Usual dose: Dose: 2.5 to 3.8 ml, Notes: once daily IV or IM";
    QTest::newRow("vial, 2,5 ml") << int(S::Injections) << vial << "10"
                                  << ""
                                  << "2,5"
                                  << "2.5"
                                  << "Usual dose: Dose: 2.5 to 3.8 ml, Notes: once daily IV or IM";
    // The leading zero stays in the field but doesn't alter the amount: the doses are those for 5
    // ml.
    QTest::newRow("vial, 05 ml") << int(S::Injections) << vial << "10"
                                 << ""
                                 << "05"
                                 << "05"
                                 << "Usual dose: Dose: 5.0 to 7.5 ml, Notes: once daily IV or IM";
    // The second decimal must reach the sum: 500 mg now takes 2.55 ml, shown as 2.6, where a
    // solvent cut to 2.5 would give 2.5. The high dose, 3.825 ml, still shows as 3.8.
    QTest::newRow("vial, 2.55 ml") << int(S::Injections) << vial << "10"
                                   << ""
                                   << "2.55"
                                   << "2.55"
                                   << "Usual dose: Dose: 2.6 to 3.8 ml, Notes: once daily IV or IM";
    QTest::newRow("vial, a point alone") << int(S::Injections) << vial << "10"
                                         << ""
                                         << "."
                                         << "."
                                         << "Error: Please enter a solvent amount.";
    QTest::newRow("vial, weight 10,0") << int(S::Injections) << vial << "10,0"
                                       << ""
                                       << "5"
                                       << "5"
                                       << "Usual dose: Dose: 5.0 to 7.5 ml, Notes: once daily IV or IM";
    // 40 mg/ml: A ml of it in 45 ml, 0.3 to 1.2 mg/kg an hour at 10 kg.
    const char* dopamine = "Dopamine 200 mg/5 ml";
    // For A = 0.5: 20 mg in 45.5 ml is about 0.44 mg per ml, so 3 to 12 mg an hour takes 6.83 to
    // 27.30 ml. Were the point lost and 5 ml used, the result would be 0.75 to 3.00. The three
    // spellings of 0.5 below share this line.
    const char* dopamineDose = "Inotrope: Dose: 6.83 to 27.30 ml/hr, Notes: 5 to 20 mcg/kg/min (0.3 to 1.2 "
                               "mg/kg an hour), titrate to response";
    QTest::newRow("infusion, 0.5 ml of drug") << int(S::Infusions) << dopamine << "10"
                                              << "0.5"
                                              << "45"
                                              << "45" << dopamineDose;
    QTest::newRow("infusion, 0,5 ml of drug") << int(S::Infusions) << dopamine << "10"
                                              << "0,5"
                                              << "45"
                                              << "45" << dopamineDose;
    QTest::newRow("infusion, 00.50 ml of drug") << int(S::Infusions) << dopamine << "10"
                                                << "00.50"
                                                << "45"
                                                << "45" << dopamineDose;
    // 200 mg in 50.5 ml is about 3.96 mg per ml, which moves the rates from 0.75 and 3.00 to 0.76
    // and 3.03.
    QTest::newRow("infusion, 45.5 ml of solvent")
        << int(S::Infusions) << dopamine << "10"
        << "5"
        << "45.5"
        << "45.5"
        << "Inotrope: Dose: 0.76 to 3.03 ml/hr, Notes: 5 to 20 mcg/kg/min (0.3 to 1.2 mg/kg an hour), "
           "titrate to response";
    // At 12.5 kg the need is 3.75 to 15 mg an hour, and at 4 mg per ml that is 0.94 to 3.75 ml. A
    // weight cut to 12 would give 0.90 to 3.60.
    QTest::newRow("infusion, 12,5 kg")
        << int(S::Infusions) << dopamine << "12,5"
        << "5"
        << "45"
        << "45"
        << "Inotrope: Dose: 0.94 to 3.75 ml/hr, Notes: 5 to 20 mcg/kg/min (0.3 "
           "to 1.2 mg/kg an hour), titrate to response";
    // The solvent is valid here, so the message must name the drug amount.
    QTest::newRow("infusion, a point alone as drug") << int(S::Infusions) << dopamine << "10"
                                                     << "."
                                                     << "45"
                                                     << "45"
                                                     << "Error: Please enter a valid drug amount.";
}

void TestAmountCalcPages::typedAmounts() {
    QFETCH(int, selection);
    QFETCH(QString, trade);
    QFETCH(QString, weight);
    QFETCH(QString, drugAmount);
    QFETCH(QString, solvent);
    QFETCH(QString, kept);
    QFETCH(QString, shown);
    SingleDrugCalculatorPage* page = openCalculator(_w, dose::SelectionPage(selection), trade);
    QVERIFY(page);
    typeInto(page->weightField(), weight);
    // The field turns a comma into a point as it is typed. replace changes weight in place, which
    // is harmless because the raw text has already been typed and isn't used again.
    QCOMPARE(page->weightField()->text(), weight.replace(QLatin1Char(','), QLatin1Char('.')));
    CalcAmountFields* amounts = page->amountFields();
    // Vial rows leave this empty, since their drug amount field is hidden. The amounts pointer is
    // used unchecked, so rows here must be for injections or infusions, not inhalers.
    if (!drugAmount.isEmpty())
        typeInto(amounts->drugAmountField(), drugAmount);
    typeInto(amounts->solventField(), solvent);
    QCOMPARE(amounts->solventField()->text(), kept);
    SnackBar::clear(page);
    page->button(QStringLiteral("Dose"))->click();
    // One column holds either outcome, told apart by its "Error" prefix. An error row expects
    // exactly that one message and stops before the result is looked at.
    if (shown.startsWith(QLatin1String("Error"))) {
        QCOMPARE(SnackBar::history(page), QStringList{shown});
        return;
    }
    QCOMPARE(SnackBar::history(page), QStringList());
    // Only the first line is compared, because a drug may have further blocks, as the vial has one
    // for meningitis.
    QCOMPARE(page->session().resultText().section(QLatin1Char('\n'), 0, 0), shown);
}

// A vial or infusion page with a weight and no amount says which amount is missing, and Enter in any
// field calculates from every field, as "Dose" does.
void TestAmountCalcPages::missingSecondValue_data() {
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("trade");
    QTest::addColumn<QString>("drugAmount"); // typed before the press; "" leaves it empty
    QTest::addColumn<QString>("message");
    using S = dose::SelectionPage;
    QTest::newRow("vial without solvent") << int(S::Injections) << "Ceftriaxone 500 mg Vial"
                                          << ""
                                          << "Error: Please enter a solvent amount.";
    // With both amounts missing, the solvent is the one named. The wording also differs from the
    // vial page, which leaves out "valid".
    QTest::newRow("infusion without amounts") << int(S::Infusions) << "Dopamine 200 mg/5 ml"
                                              << ""
                                              << "Error: Please enter a valid solvent amount.";
    QTest::newRow("infusion without solvent") << int(S::Infusions) << "Dopamine 200 mg/5 ml"
                                              << "5"
                                              << "Error: Please enter a valid solvent amount.";
}

void TestAmountCalcPages::missingSecondValue() {
    QFETCH(int, selection);
    QFETCH(QString, trade);
    QFETCH(QString, drugAmount);
    QFETCH(QString, message);
    SingleDrugCalculatorPage* page = openCalculator(_w, dose::SelectionPage(selection), trade);
    QVERIFY(page);
    typeInto(page->weightField(), QStringLiteral("10"));
    CalcAmountFields* amounts = page->amountFields();
    if (!drugAmount.isEmpty())
        typeInto(amounts->drugAmountField(), drugAmount);
    // Taken before any Enter, to show that a refused calculation leaves the result text as it was.
    const QString before = page->session().resultText();
    QList<QLineEdit*> fields{page->weightField(), amounts->solventField()};
    // The vial page has this field but hides it, so Enter is tried there only on infusion pages.
    if (amounts->drugAmountField()->isVisibleTo(page))
        fields << amounts->drugAmountField();
    for (QLineEdit* field : fields) {
        // Cleared on every pass, so each field has to raise the message itself, and exactly once.
        SnackBar::clear(page);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(SnackBar::history(page), QStringList{message});
        QCOMPARE(page->session().resultText(), before);
    }
    // With the missing amount typed, Enter in it gives the doses.
    typeInto(amounts->solventField(), QStringLiteral("45"));
    // Only the infusion row without amounts still needs a drug amount. The row that typed 5
    // earlier keeps it, and the vial row has no visible field for it.
    if (amounts->drugAmountField()->isVisibleTo(page) && drugAmount.isEmpty())
        typeInto(amounts->drugAmountField(), QStringLiteral("5"));
    SnackBar::clear(page);
    QTest::keyClick(amounts->solventField(), Qt::Key_Return);
    QCOMPARE(SnackBar::history(page), QStringList());
    // A loose check that fits both pages, since vial doses end in "ml" and infusion rates in
    // "ml/hr". On failure the whole result text is printed.
    QVERIFY2(page->session().resultText().contains(QLatin1String(" ml")),
             qPrintable(page->session().resultText()));
}

QTEST_MAIN(TestAmountCalcPages)
#include "tst_amountcalcpages.moc"
