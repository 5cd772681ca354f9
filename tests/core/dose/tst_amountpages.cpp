#include "core/dose/calculatorsession.h"
#include "tst_doseforms.h"

#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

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
    unset.lookupName.reset();
    QVERIFY(!fetchDrugData(infusions, unset));

    for (const auto& [form, name] : {std::pair{CalcForm::Inhaler, "Salbutamol Inhaler"},
                                     std::pair{CalcForm::Injection, "Ceftriaxone 1 g"}}) {
        const Result<Json> r = fetchDrugData(*doseFormSpec(form), drugOf(form, name, 1.0));
        QVERIFY2(r, qPrintable(r.error()));
    }
}

// An amount field keeps a decimal with up to two places and reads it exactly; a comma is the point.
void TestAmountPages::amountFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("value"); // the exact decimal read
    QTest::newRow("digits") << "12"
                            << "12"
                            << "12";
    QTest::newRow("letters go") << "1a2"
                                << "12"
                                << "12";
    QTest::newRow("empty is 0") << ""
                                << ""
                                << "0";
    QTest::newRow("no digits is 0") << "-"
                                    << ""
                                    << "0";
    QTest::newRow("a decimal") << "2.5"
                               << "2.5"
                               << "2.5";
    QTest::newRow("a comma is the point") << "2,5"
                                          << "2.5"
                                          << "2.5";
    QTest::newRow("below one") << "0.5"
                               << "0.5"
                               << "0.5";
    QTest::newRow("0.35 exactly") << "0.35"
                                  << "0.35"
                                  << "0.35";
    QTest::newRow("leading zero") << "05"
                                  << "05"
                                  << "5";
    QTest::newRow("leading zeros and a comma") << "00,50"
                                               << "00.50"
                                               << "0.5";
    QTest::newRow("a point alone is 0") << "."
                                        << "."
                                        << "0";
    QTest::newRow("a point first") << ".5"
                                   << ".5"
                                   << "0.5";
    QTest::newRow("a point last") << "5."
                                  << "5."
                                  << "5";
    QTest::newRow("two decimals at most") << "12.345"
                                          << "12.34"
                                          << "12.34";
    QTest::newRow("a second point ends it") << "1.2.3"
                                            << "1.2"
                                            << "1.2";
    QTest::newRow("large") << "1000.25"
                           << "1000.25"
                           << "1000.25";
}

void TestAmountPages::amountFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, value);
    QCOMPARE(filterAmountText(typed), kept);
    const ExactNumber read = amountOf(kept);
    QVERIFY2(read == ExactNumber::fromDecimalText(value).value(), qPrintable(read.fixed(4)));
    // The session of a vial or infusion page reads its fields the same way.
    CalculatorSession session(*doseFormSpec(CalcForm::Infusion), SelectedDrug{});
    QCOMPARE(session.typeSolvent(typed), kept);
    QCOMPARE(session.typeDrugAmount(typed), kept);
}

void TestAmountPages::amountFieldsFollowTheRecord() {
    struct Case {
        CalcForm form;
        const char* record; // nullptr: not loaded yet
        bool drugAmount, solvent;
    };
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
    QCOMPARE(vial.typeSolvent(QStringLiteral("5")), QStringLiteral("5"));
    const auto step = vial.pressDose();
    QVERIFY(step.alerts.isEmpty());
    QCOMPARE(vial.resultText(), QStringLiteral("K: Dose: 1.5 ml, Notes: N\n\n"));

    CalculatorSession drip(*doseFormSpec(CalcForm::Infusion), drugOf(CalcForm::Infusion, "X", 200.0));
    drip.setRecord(J(R"({"K":{"unit":"u","dose":"0.1","notes":"N"},"is_vial":"yes"})"));
    drip.typeWeight(QStringLiteral("12"));
    drip.typeSolvent(QStringLiteral("49"));
    QCOMPARE(drip.pressDose().alerts,
             QStringList{QStringLiteral("Error: Please enter a valid drug amount.")});
    drip.typeDrugAmount(QStringLiteral("1"));
    drip.pressDose();
    QCOMPARE(drip.resultText(), QStringLiteral("K: Dose: 0.30 u, Notes: N\n\n"));
    // Emptying a field makes it 0 again.
    drip.typeDrugAmount(QString());
    QCOMPARE(drip.pressDose().alerts,
             QStringList{QStringLiteral("Error: Please enter a valid drug amount.")});
    QCOMPARE(drip.resultText(), QStringLiteral("K: Dose: 0.30 u, Notes: N\n\n"));
}
