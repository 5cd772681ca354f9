/*
 * Tests the forms that work from typed amounts: injections, which take a solvent, and infusions,
 * which take a solvent and a drug amount, with inhalers and syrups as forms that ask for neither.
 * The checks follow a dose from start to finish: a lookup name must find its record, the record
 * decides which amount fields show, and the session passes the typed amounts to the form's rule.
 * Sessions are built from hand-made drugs and small JSON records, so each expected figure can be
 * worked out by hand. The bundled files are read only in the lookup test.
 */
#include "core/dose/calculatorsession.h"
#include "tst_doseforms.h"

#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

// Gives all three names the same text, so a lookup by any of them looks for the same key; conc is
// the strength that the rules divide by.
SelectedDrug drugOf(CalcForm form, const char* name, std::optional<double> conc) {
    SelectedDrug d;
    d.form = form;
    d.lookupName = QString::fromUtf8(name);
    d.tradeName = d.lookupName;
    d.genericName = d.lookupName;
    d.concentration = conc;
    return d;
}

} // namespace

// Qt Test runs this before each test function, so no drug selection carries over from one to the
// next.
void TestAmountPages::init() {
    resetSelectedDrugState();
}

void TestAmountPages::exactKeyOnly() {
    // A key that only begins with the lookup name is another drug, even when it comes first.
    const Json file = J(R"({"Abc Def":{"K":{}},"Abc":{"L":{}}})");
    for (const CalcForm form : {CalcForm::Inhaler, CalcForm::Injection, CalcForm::Infusion}) {
        const DoseFormSpec* spec = doseFormSpec(form);
        QVERIFY(spec);
        QCOMPARE(findRecordKey(file, QStringLiteral("abc"), spec->keyTest),
                 std::optional<std::string>("Abc"));
        // "ab" begins both keys but equals neither, so a prefix match would fail here.
        QCOMPARE(findRecordKey(file, QStringLiteral("ab"), spec->keyTest), std::nullopt);
    }

    // The bundled files: the whole name, blanks and case aside, or nothing.
    const DoseFormSpec& infusions = *doseFormSpec(CalcForm::Infusion);
    const Result<Json> found = fetchDrugData(infusions, drugOf(CalcForm::Infusion, "midazolam", 5.0));
    QVERIFY2(found, qPrintable(found.error()));
    QVERIFY(found.value().contains("Sedation"));
    const Result<Json> prefix = fetchDrugData(infusions, drugOf(CalcForm::Infusion, "Midazol", 5.0));
    QCOMPARE(prefix.error(), QStringLiteral("No dose record found for Midazol"));
    SelectedDrug unset = drugOf(CalcForm::Infusion, "", 5.0);
    // An unset name must fail as well, not match some record.
    unset.lookupName.reset();
    QVERIFY(!fetchDrugData(infusions, unset));

    for (const auto& [form, name] : {std::pair{CalcForm::Inhaler, "Salbutamol Inhaler"},
                                     std::pair{CalcForm::Injection, "Ceftriaxone 1 g"}}) {
        const Result<Json> r = fetchDrugData(*doseFormSpec(form), drugOf(form, name, 1.0));
        QVERIFY2(r, qPrintable(r.error()));
    }
}

// A null record leaves the session unloaded, which shows what the page asks for before its data
// arrives.
void TestAmountPages::amountFieldsFollowTheRecord() {
    struct Case {
        CalcForm form;
        const char* record; // nullptr: not loaded yet
        bool drugAmount, solvent;
    };
    // Only "is_vial":"no" takes fields away. An injection without the key still counts as a vial,
    // and a syrup ignores the key even when it says "yes".
    const Case cases[] = {
        {CalcForm::Injection, nullptr, false, true},
        {CalcForm::Injection, R"({"is_vial":"yes"})", false, true},
        {CalcForm::Injection, R"({"K":{}})", false, true},
        {CalcForm::Injection, R"({"is_vial":"no"})", false, false},
        {CalcForm::Infusion, nullptr, true, true},
        {CalcForm::Infusion, R"({"is_vial":"yes"})", true, true},
        {CalcForm::Infusion, R"({"is_vial":"no"})", false, false},
        {CalcForm::Inhaler, R"({"K":{}})", false, false},
        {CalcForm::AllSyrup, R"({"is_vial":"yes"})", false, false},
    };
    for (const Case& c : cases) {
        const DoseFormSpec* spec = doseFormSpec(c.form);
        QVERIFY(spec);
        CalculatorSession s(*spec, drugOf(c.form, "X", 1.0));
        if (c.record)
            s.setRecord(J(c.record));
        QCOMPARE(s.amountFields().drugAmount, c.drugAmount);
        QCOMPARE(s.amountFields().solvent, c.solvent);
    }
}

void TestAmountPages::sessionHandsAmountsToTheRule() {
    CalculatorSession vial(*doseFormSpec(CalcForm::Injection), drugOf(CalcForm::Injection, "X", 500.0));
    vial.setRecord(J(R"({"K":{"unit":"mg/kg","dose":"15","notes":"N"},"is_vial":"yes"})"));
    vial.typeWeight(QStringLiteral("10"));
    QCOMPARE(vial.pressDose().alerts, QStringList{QStringLiteral("Error: Please enter a solvent amount.")});
    QCOMPARE(vial.typeSolvent(QStringLiteral("5")).text, QStringLiteral("5"));
    const auto step = vial.pressDose();
    QVERIFY(step.alerts.isEmpty());
    // 10 kg x 15 mg/kg is 150 mg; 500 in 5 ml of solvent is 100 per ml, hence 1.5 ml.
    QCOMPARE(vial.resultText(), QStringLiteral("K: Dose: 1.5 ml, Notes: N\n\n"));

    CalculatorSession drip(*doseFormSpec(CalcForm::Infusion), drugOf(CalcForm::Infusion, "X", 200.0));
    drip.setRecord(J(R"({"K":{"unit":"u","dose":"0.1","notes":"N"},"is_vial":"yes"})"));
    drip.typeWeight(QStringLiteral("12"));
    drip.typeSolvent(QStringLiteral("49"));
    QCOMPARE(drip.pressDose().alerts,
             QStringList{QStringLiteral("Error: Please enter a valid drug amount.")});
    drip.typeDrugAmount(QStringLiteral("1"));
    drip.pressDose();
    // The drug's own volume counts in the mixture: 200 x 1 / (49 + 1) = 4 per ml, and 12 x 0.1 / 4
    // = 0.30.
    QCOMPARE(drip.resultText(), QStringLiteral("K: Dose: 0.30 u, Notes: N\n\n"));
    // Emptying a field makes it 0 again.
    drip.typeDrugAmount(QString());
    QCOMPARE(drip.pressDose().alerts,
             QStringList{QStringLiteral("Error: Please enter a valid drug amount.")});
    // An error from the rule leaves the previous result on show, whereas a refused entry, below,
    // clears it.
    QCOMPARE(drip.resultText(), QStringLiteral("K: Dose: 0.30 u, Notes: N\n\n"));
    // A solvent written with a thousands separator is refused, not read as 1.00: no figure shows.
    drip.typeDrugAmount(QStringLiteral("4"));
    const auto refused = drip.typeSolvent(QStringLiteral("1,000"));
    QCOMPARE(refused.text, QStringLiteral("49"));
    QCOMPARE(refused.refusal, QStringLiteral("Write 1000 without a separator"));
    QCOMPARE(drip.pressDose().alerts, QStringList{refused.refusal});
    QCOMPARE(drip.resultText(), QString());
    // Emptying the field ends the refusal, so the next entry is read afresh.
    QVERIFY(drip.typeSolvent(QString()).taken());
    QVERIFY(drip.typeSolvent(QStringLiteral("1000")).taken());
    QVERIFY(drip.pressDose().alerts.isEmpty());
    // The drug amount is still 4: 200 x 4 / 1004 is about 0.797 per ml, and 1.2 / 0.797 gives
    // 1.51. Leaving the 4 out of the volume would give 1.50.
    QCOMPARE(drip.resultText(), QStringLiteral("K: Dose: 1.51 u, Notes: N\n\n"));

    // A solvent refused before the record showed that an ampoule takes none: the field hides, and its
    // refusal holds nothing back.
    CalculatorSession ampoule(*doseFormSpec(CalcForm::Injection), drugOf(CalcForm::Injection, "X", 500.0));
    // The order matters: the solvent is typed while no record is loaded, when an injection still
    // shows that field.
    ampoule.typeWeight(QStringLiteral("10"));
    QVERIFY(!ampoule.typeSolvent(QStringLiteral("1,000")).taken());
    ampoule.setRecord(J(R"({"K":{"unit":"mg/kg","dose":"15","notes":"N"},"is_vial":"no"})"));
    QVERIFY(!ampoule.amountFields().solvent);
    QVERIFY(ampoule.pressDose().alerts.isEmpty());
    // Undiluted, the strength is used as it stands: 150 / 500 = 0.3 ml.
    QCOMPARE(ampoule.resultText(), QStringLiteral("K: Dose: 0.3 ml, Notes: N\n\n"));
}
