#include "core/dose/calculatorfiles.h"
#include "core/dose/selecteddrugstate.h"
#include "tst_dose.h"

#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

void TestSelectedDrug::init() {
    resetSelectedDrugState();
}

void TestSelectedDrug::concentration_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("value");

    QTest::newRow("number") << R"({"conc":24})" << true << 24.0;
    QTest::newRow("real") << R"({"conc":24.0})" << true << 24.0;
    QTest::newRow("numeric text") << R"({"conc":"24"})" << true << 24.0;
    QTest::newRow("numeric text with blanks") << R"({"conc":" 120 "})" << true << 120.0;
    QTest::newRow("other text") << R"({"conc":"24 mg/5ml"})" << false << 0.0;
    QTest::newRow("nan text") << R"({"conc":"NaN"})" << false << 0.0;
    QTest::newRow("absent") << R"({})" << false << 0.0;
    QTest::newRow("null") << R"({"conc":null})" << false << 0.0;
    QTest::newRow("zero kept for the rule to refuse") << R"({"conc":0})" << true << 0.0;
    QTest::newRow("negative kept for the rule to refuse") << R"({"conc":-5})" << true << -5.0;
}

void TestSelectedDrug::concentration() {
    QFETCH(QString, record);
    QFETCH(bool, present);
    QFETCH(double, value);
    const auto c = readConcentration(J(record));
    QCOMPARE(c.has_value(), present);
    if (present)
        QCOMPARE(*c, value);
}

void TestSelectedDrug::writers() {
    const Json syrup = J(R"({"Trade_Name":"Brufen","Active_Name":"Ibuprofen","conc":"20"})");
    QCOMPARE(writeSelectedDrug(SelectionPage::AllSyrup, syrup), CalcForm::AllSyrup);
    const Json vitamin =
        J(R"({"Trade_Name":"Devarol","Active_Name":"Cholecalciferol","conc":1,"vit":"yes"})");
    QCOMPARE(writeSelectedDrug(SelectionPage::AllSyrup, vitamin), CalcForm::Vitamins);

    // The vitamin wrote only its own variables; the syrup is still there.
    QCOMPARE(globalAllSyrupDrugName, std::optional<QString>(QStringLiteral("Ibuprofen")));
    QCOMPARE(globalAllSyrupTradeName, std::optional<QString>(QStringLiteral("Brufen")));
    QCOMPARE(globalAllSyrupConc, std::optional<double>(20.0));
    const SelectedDrug v = selectedDrugFor(CalcForm::Vitamins);
    QCOMPARE(v.lookupName, std::optional<QString>(QStringLiteral("Devarol")));
    QCOMPARE(v.tradeName, std::optional<QString>(QStringLiteral("Devarol")));
    QCOMPARE(v.genericName, std::optional<QString>(QStringLiteral("Cholecalciferol")));

    // No trade name: absent, and the rest still works.
    writeSelectedDrug(SelectionPage::Injections, J(R"({"Active_Name":"Ceftriaxone","conc":250})"));
    const SelectedDrug inj = selectedDrugFor(CalcForm::Injection);
    QVERIFY(!inj.tradeName);
    QCOMPARE(inj.lookupName, std::optional<QString>(QStringLiteral("Ceftriaxone")));
    QCOMPARE(inj.concentration, std::optional<double>(250.0));

    // Oral drops carry no concentration.
    writeSelectedDrug(SelectionPage::OralDrops, J(R"({"Trade_Name":"Vidrop","Active_Name":"D3","conc":9})"));
    QVERIFY(!selectedDrugFor(CalcForm::OralDrops).concentration);
}

void TestSelectedDrug::categoryFlagDecides() {
    const Json record = J(R"({"Trade_Name":"Augmentin","Active_Name":"Amoxicillin Clavulanate","conc":57})");
    chooseSyrupCategory(calcNamesPath("vitamins.json"), true);
    QCOMPARE(writeSelectedDrug(SelectionPage::SyrupCategory, record), CalcForm::Vitamins);
    QCOMPARE(globalDrugName, std::optional<QString>(QStringLiteral("Augmentin")));

    chooseSyrupCategory(calcNamesPath("antibiotics.json"), false);
    QCOMPARE(writeSelectedDrug(SelectionPage::SyrupCategory, record), CalcForm::SyrupCategory);
    QCOMPARE(globalDrugName, std::optional<QString>(QStringLiteral("Amoxicillin Clavulanate")));
    const SelectedDrug d = selectedDrugFor(CalcForm::SyrupCategory);
    QCOMPARE(d.tradeName, std::optional<QString>(QStringLiteral("Augmentin")));
    QCOMPARE(d.calcNames, calcNamesPath("antibiotics.json"));
    QCOMPARE(categoryCalculatorFile(d.calcNames),
             std::optional<QString>(calcNamesPath("antibiotics_calc.json")));
    QVERIFY(!categoryCalculatorFile(QStringLiteral("assets/calc_names/other.json")));
}

void TestSelectedDrug::keyLookup() {
    const Json file = J(R"({"Abc":{"n":1},"abcdef":{"n":2},"AB CDEF":{"n":3},"Abc Def":{"n":4}})");
    QCOMPARE(findRecordKey(file, QStringLiteral("Abc Def"), KeyTest::Equal),
             std::optional<std::string>("abcdef"));
    QCOMPARE(findRecordKey(file, QStringLiteral("ABC"), KeyTest::Equal), std::optional<std::string>("Abc"));
    QVERIFY(!findRecordKey(file, QStringLiteral("Abc\tDef"), KeyTest::Equal));
    QVERIFY(!findRecordKey(file, QStringLiteral("xyz"), KeyTest::Equal));
    const Json prefixFirst = J(R"({"Abc Def":{},"Abc":{}})");
    QCOMPARE(findRecordKey(prefixFirst, QStringLiteral("abc"), KeyTest::Prefix),
             std::optional<std::string>("Abc Def"));
}
