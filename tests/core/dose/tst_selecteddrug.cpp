/*
 * Checks the path of a chosen drug from a selection page to its calculator form, and the lookups
 * around it. writeSelectedDrug stores a record in global variables and returns the form it belongs
 * to; selectedDrugFor reads the choice back for that form. Further tests cover reading a
 * concentration, finding a record's key, listing search suggestions and finding a record by trade
 * name. The stored choice is shared by the tests, so it is reset before each one.
 */
#include "core/dose/calculatorfiles.h"
#include "core/dose/selecteddrugstate.h"
#include "core/dose/selectionpages.h"
#include "tst_dose.h"

#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

// QtTest calls init before every test function and every data row. Without the reset, a drug
// written by one test would still be set in the next.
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
    // The whole text has to be a number; the leading 24 is not picked out.
    QTest::newRow("other text") << R"({"conc":"24 mg/5ml"})" << false << 0.0;
    // NaN has to count as absent here, since it compares false with everything and could slip past
    // a check such as "not above zero".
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
    // An empty optional must not be read; the 0.0 in the absent rows is a filler.
    if (present)
        QCOMPARE(*c, value);
}

void TestSelectedDrug::writers() {
    const Json syrup = J(R"({"Trade_Name":"Brufen","Active_Name":"Ibuprofen","conc":"20"})");
    QCOMPARE(writeSelectedDrug(SelectionPage::AllSyrup, syrup), CalcForm::AllSyrup);
    // Same page as the syrup above, but "vit":"yes" sends the record to the vitamins form.
    const Json vitamin =
        J(R"({"Trade_Name":"Devarol","Active_Name":"Cholecalciferol","conc":1,"vit":"yes"})");
    QCOMPARE(writeSelectedDrug(SelectionPage::AllSyrup, vitamin), CalcForm::Vitamins);

    // The vitamin wrote only its own variables; the syrup is still there.
    QCOMPARE(globalAllSyrupDrugName, std::optional<QString>(QStringLiteral("Ibuprofen")));
    QCOMPARE(globalAllSyrupTradeName, std::optional<QString>(QStringLiteral("Brufen")));
    // The record holds the text "20"; it is stored as a number.
    QCOMPARE(globalAllSyrupConc, std::optional<double>(20.0));
    const SelectedDrug v = selectedDrugFor(CalcForm::Vitamins);
    // Vitamins are looked up by trade name, while the syrup above and the injection below use the
    // active name. Mixing them up would search the dose file for the wrong key.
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
    // The record has no "vit" member, so the flag given here decides the form. The category must
    // be chosen before the drug is written.
    chooseSyrupCategory(calcNamesPath("vitamins.json"), true);
    QCOMPARE(writeSelectedDrug(SelectionPage::SyrupCategory, record), CalcForm::Vitamins);
    QCOMPARE(globalDrugName, std::optional<QString>(QStringLiteral("Augmentin")));

    chooseSyrupCategory(calcNamesPath("antibiotics.json"), false);
    QCOMPARE(writeSelectedDrug(SelectionPage::SyrupCategory, record), CalcForm::SyrupCategory);
    // Both forms write this one variable: it held the trade name for vitamins and now holds the
    // active name. A later write replaces the earlier choice, unlike the separate all-syrup
    // variables.
    QCOMPARE(globalDrugName, std::optional<QString>(QStringLiteral("Amoxicillin Clavulanate")));
    const SelectedDrug d = selectedDrugFor(CalcForm::SyrupCategory);
    QCOMPARE(d.tradeName, std::optional<QString>(QStringLiteral("Augmentin")));
    QCOMPARE(d.calcNames, calcNamesPath("antibiotics.json"));
    // The dose file is derived from the names list, antibiotics.json giving antibiotics_calc.json;
    // a list that is not known gives none.
    QCOMPARE(categoryCalculatorFile(d.calcNames),
             std::optional<QString>(calcNamesPath("antibiotics_calc.json")));
    QVERIFY(!categoryCalculatorFile(QStringLiteral("assets/calc_names/other.json")));
}

void TestSelectedDrug::keyLookup() {
    // Case and spaces are ignored, so three of these keys equal "Abc Def". The first in file order
    // wins, even over the exact spelling at the end; a sorted object would give "AB CDEF" instead.
    const Json file = J(R"({"Abc":{"n":1},"abcdef":{"n":2},"AB CDEF":{"n":3},"Abc Def":{"n":4}})");
    QCOMPARE(findRecordKey(file, QStringLiteral("Abc Def"), KeyTest::Equal),
             std::optional<std::string>("abcdef"));
    QCOMPARE(findRecordKey(file, QStringLiteral("ABC"), KeyTest::Equal), std::optional<std::string>("Abc"));
    // A tab is not dropped as a space is, so no key matches.
    QVERIFY(!findRecordKey(file, QStringLiteral("Abc\tDef"), KeyTest::Equal));
    QVERIFY(!findRecordKey(file, QStringLiteral("xyz"), KeyTest::Equal));
    // With Prefix the key has to begin with the text sought. "Abc Def" does and comes first, so it
    // wins over the full match "Abc".
    const Json prefixFirst = J(R"({"Abc Def":{},"Abc":{}})");
    QCOMPARE(findRecordKey(prefixFirst, QStringLiteral("abc"), KeyTest::Prefix),
             std::optional<std::string>("Abc Def"));
}

namespace {

// The expected lists below are positions in this array, so adding or moving a record changes them.
// The last record has no trade name on purpose.
const char kNames[] = R"([
    {"Trade_Name":"Brufen 100","Active_Name":"Ibuprofen","conc":20},
    {"Trade_Name":"Panadol Baby","Active_Name":"Paracetamol","conc":24},
    {"Trade_Name":"Cetal","Active_Name":"Paracetamol","conc":"50"},
    {"Active_Name":"Ambroxol"}
])";

} // namespace

void TestSelectedDrug::suggestions_data() {
    QTest::addColumn<bool>("ordered");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("general");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("start");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("empty lists all") << false << "" << true << kTradeName << true << QList<int>{0, 1, 2, 3};
    // Dots alone tell the two matchers apart: the whole-text one finds nothing, while the ordered
    // one treats them like an empty query.
    QTest::newRow("whole-text: dots list nothing")
        << false << "..." << true << kTradeName << true << QList<int>{};
    QTest::newRow("ordered: dots list all")
        << true << "..." << true << kTradeName << true << QList<int>{0, 1, 2, 3};
    // The field is set to the trade name, but a general search looks past it: "para" is found in
    // the active name Paracetamol at 1 and 2.
    QTest::newRow("general finds either name")
        << false << "para" << true << kTradeName << true << QList<int>{1, 2};
    QTest::newRow("general, trade name") << true << "cetal" << true << kTradeName << true << QList<int>{2};
    // "amol" ends Paracetamol, so Start finds nothing and the next row, with Anywhere, finds 1 and
    // 2.
    QTest::newRow("field: active, Start") << false << "amol" << false << kActiveName << true << QList<int>{};
    QTest::newRow("field: active, Anywhere")
        << false << "amol" << false << kActiveName << false << QList<int>{1, 2};
    // Ibuprofen has a p too, but not as its first letter, so 0 stays out.
    QTest::newRow("field: active, Start, first letter")
        << true << "p" << false << kActiveName << true << QList<int>{1, 2};
    QTest::newRow("absent trade name never matches the trade field")
        << false << "ambroxol" << false << kTradeName << false << QList<int>{};
    QTest::newRow("absent trade name, general still finds the active name")
        << true << "ambroxol" << true << kTradeName << true << QList<int>{3};
}

void TestSelectedDrug::suggestions() {
    QFETCH(bool, ordered);
    QFETCH(QString, query);
    QFETCH(bool, general);
    QFETCH(QString, field);
    QFETCH(bool, start);
    QFETCH(QList<int>, expected);
    SearchMode mode;
    mode.generalSearch = general;
    mode.dropdownValue = field;
    mode.searchFromBeginning = start;
    const auto got = suggestionIndexes(J(kNames), query, mode,
                                       ordered ? MatcherVariant::Ordered : MatcherVariant::WholeText);
    // List equality includes the order, so suggestions must come in record order.
    QCOMPARE(QList<int>(got.begin(), got.end()), expected);
}

void TestSelectedDrug::favouriteRecord() {
    const Json list = J(kNames);
    const Json* r = recordByTradeName(list, QStringLiteral("Cetal"));
    QVERIFY(r);
    QCOMPARE(json::text(*r, "Active_Name"), QStringLiteral("Paracetamol"));
    // Unlike the search, this lookup is exact: another case finds nothing.
    QVERIFY(!recordByTradeName(list, QStringLiteral("cetal")));
    // The record without a trade name must not be taken as a match for empty text.
    QVERIFY(!recordByTradeName(list, QStringLiteral("")));
}
