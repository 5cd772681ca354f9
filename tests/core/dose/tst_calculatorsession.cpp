#include "core/dose/calculatorsession.h"
#include "core/dose/doselimits.h"
#include "core/dose/resultlines.h"
#include "core/dose/syruprule.h"
#include "tst_dose.h"

#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

const DoseFormSpec& allSyrup() {
    return *doseFormSpec(CalcForm::AllSyrup);
}

SelectedDrug drug(std::optional<double> conc = 50.0) {
    SelectedDrug d;
    d.form = CalcForm::AllSyrup;
    d.lookupName = QStringLiteral("Paracetamol");
    d.tradeName = QStringLiteral("Panadol");
    d.genericName = d.lookupName;
    d.concentration = conc;
    return d;
}

const char kRangeRecord[] =
    R"({"By age":{"unit":"","dose":"range","range":{"0:12":"2.5 ml","13:36":"5 ml"},"notes":""},
        "Usual":{"unit":"ml/kg","dose":"0.5","notes":"x"}})";

} // namespace

void TestCalculatorSession::init() {
    resetSelectedDrugState();
}

void TestCalculatorSession::weightFilter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<double>("weight");

    QTest::newRow("7.5") << "7.5"
                         << "7.5" << 7.5;
    QTest::newRow("three digits") << "123"
                                  << "12" << 12.0;
    QTest::newRow("three decimals") << "12.345"
                                    << "12.34" << 12.34;
    QTest::newRow("point alone") << "."
                                 << "." << 0.0;
    QTest::newRow("letters") << "a1"
                             << "" << 0.0;
    QTest::newRow("trailing junk") << "9kg"
                                   << "9" << 9.0;
    QTest::newRow("empty") << ""
                           << "" << 0.0;
    // A comma is read as the decimal point, and the field shows the point.
    QTest::newRow("comma") << "12,5"
                           << "12.5" << 12.5;
    QTest::newRow("comma, two decimals") << "0,75"
                                         << "0.75" << 0.75;
    QTest::newRow("comma alone") << ","
                                 << "." << 0.0;
}

void TestCalculatorSession::weightFilter() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(double, weight);
    CalculatorSession s(allSyrup(), drug());
    QCOMPARE(s.typeWeight(typed), kept);
    QCOMPARE(s.weight(), weight);
}

void TestCalculatorSession::openingShowsFirstKey() {
    CalculatorSession s(allSyrup(), drug());
    QVERIFY(!s.loaded());
    s.setRecord(J(R"({"Fever":{"unit":"ml/kg","dose":"0.5","notes":""},"Precautions":"p"})"));
    QCOMPARE(s.resultText(), QStringLiteral("Fever"));
    // Loading ends once.
    s.setRecord(J(R"({"Other":{}})"));
    QCOMPARE(s.resultText(), QStringLiteral("Fever"));

    CalculatorSession empty(allSyrup(), drug());
    empty.setRecord(Json::object());
    QVERIFY(empty.loaded());
    QCOMPARE(empty.resultText(), QString());
    empty.typeWeight(QStringLiteral("10"));
    QVERIFY(empty.pressDose().alerts.isEmpty());
    QCOMPARE(empty.resultText(), QString());
}

void TestCalculatorSession::doseChecksWeightThenRecord() {
    CalculatorSession s(allSyrup(), drug());
    // The weight is tested first, also before the record has loaded and before any age question.
    auto step = s.pressDose();
    QCOMPARE(step.alerts, QStringList{kNoWeight});
    s.typeWeight(QStringLiteral("10"));
    step = s.pressDose();
    QCOMPARE(step.alerts, QStringList{QStringLiteral("Error: Drug data not loaded.")});
    s.setRecord(J(kRangeRecord));
    s.typeWeight(QStringLiteral("."));
    step = s.pressDose();
    QVERIFY(!step.needsAge);
    QCOMPARE(step.alerts, QStringList{kNoWeight});
    QCOMPARE(s.resultText(), QStringLiteral("By age")); // unchanged
}

void TestCalculatorSession::rangeEntryAsksForAgeAndKeepsTypedWeight() {
    CalculatorSession s(allSyrup(), drug());
    s.setRecord(J(kRangeRecord));
    s.typeWeight(QStringLiteral("14"));
    auto step = s.pressDose();
    QVERIFY(step.needsAge);
    step = s.continueDose(selectAge(1, 6)); // 18 months, an estimate of 10.8 kg
    QVERIFY(step.alerts.isEmpty());
    // The measured weight stays; the age serves the range lookup only.
    QCOMPARE(s.weight(), 14.0);
    QCOMPARE(s.weightText(), QStringLiteral("14"));
    QCOMPARE(s.ageLabel(), QStringLiteral("Age: 1 yr 6 mo"));
    QCOMPARE(s.resultText(), QStringLiteral("By age: 5 ml\n\n\n\nUsual: Dose: 7.0 ml, Notes: x\n\n"));
    // The age is kept: no second question, and a weight typed later is used with it.
    s.typeWeight(QStringLiteral("12"));
    step = s.pressDose();
    QVERIFY(!step.needsAge);
    QCOMPARE(s.resultText(), QStringLiteral("By age: 5 ml\n\n\n\nUsual: Dose: 6.0 ml, Notes: x\n\n"));
}

void TestCalculatorSession::estimatedWeightFollowsTheAge() {
    CalculatorSession s(allSyrup(), drug());
    s.setRecord(J(kRangeRecord));
    // The baby button at 0 years 0 months gives a weight but counts as no age.
    s.applyAgeSelection(*selectAge(0, 0));
    QCOMPARE(s.weightText(), QStringLiteral("3.3"));
    QCOMPARE(s.ageLabel(), QString());
    QVERIFY(s.pressDose().needsAge);
    s.continueDose(selectAge(1, 1));
    QVERIFY(qAbs(s.weight() - 9.8) < 1e-9);
    QCOMPARE(s.weightText(), QStringLiteral("9.8"));
    QCOMPARE(s.ageLabel(), QStringLiteral("Age: 1 yr 1 mo"));

    CalculatorSession months(allSyrup(), drug());
    months.applyAgeSelection(*selectAge(0, 7));
    QCOMPARE(months.ageLabel(), QStringLiteral("Age:  7 mo"));
}

void TestCalculatorSession::cancelledAgeStops() {
    CalculatorSession s(allSyrup(), drug());
    s.setRecord(J(kRangeRecord));
    s.typeWeight(QStringLiteral("10"));
    QVERIFY(s.pressDose().needsAge);
    const auto step = s.continueDose(std::nullopt);
    QCOMPARE(step.alerts, QStringList{QStringLiteral("Age selection is required for this calculation")});
    QCOMPARE(s.resultText(), QStringLiteral("By age"));
    QVERIFY(!s.hasAge());
    QVERIFY(s.pressDose().needsAge);
}

void TestCalculatorSession::drugIsTakenOnceAtOpening() {
    writeSelectedDrug(SelectionPage::AllSyrup,
                      J(R"({"Trade_Name":"Panadol","Active_Name":"Paracetamol","conc":"24"})"));
    CalculatorSession s(allSyrup(), selectedDrugFor(CalcForm::AllSyrup));
    s.setRecord(J(R"({"Fever":{"unit":"mg/kg","dose":"15","notes":""}})"));
    // A drug chosen later in another tab: this page keeps its own name and concentration.
    writeSelectedDrug(SelectionPage::AllSyrup,
                      J(R"({"Trade_Name":"Brufen","Active_Name":"Ibuprofen","conc":20})"));
    s.typeWeight(QStringLiteral("8"));
    s.pressDose();
    QCOMPARE(s.resultText(), QStringLiteral("Fever: dose: 5.0 ml, notes: \n\n"));
    QCOMPARE(s.drug().tradeName, std::optional<QString>(QStringLiteral("Panadol")));
}

void TestCalculatorSession::informationButtons() {
    CalculatorSession s(allSyrup(), drug());
    s.showInformation(CalculatorSession::Info::Precautions);
    QCOMPARE(s.resultText(), QStringLiteral("Precautions :\nError: Drug data not loaded."));
    s.setRecord(J(R"({"Precautions":"Avoid: x","G6PD Deficiency":"Avoid: x"})"));
    s.showInformation(CalculatorSession::Info::Precautions);
    QCOMPARE(s.resultText(), QStringLiteral("Precautions :\nAvoid x"));
    s.showInformation(CalculatorSession::Info::G6pd);
    QCOMPARE(s.resultText(), QStringLiteral("G6PD Deficiency : \nAvoid: x"));
    s.showInformation(CalculatorSession::Info::Contraindications);
    QCOMPARE(s.resultText(), QStringLiteral("Contraindications : \nNo information for this drug."));
}

void TestCalculatorSession::colouring() {
    // An information text is read by its look: up to a line's first ":" its label.
    const auto lines =
        resultLineSpans(linesOfText(QStringLiteral("a:b:c\nWarning no colon\nWarning: x\nplain\n")));
    QCOMPARE(lines.size(), size_t(5));
    QCOMPARE(lines[0][0].text, QStringLiteral("a:"));
    QCOMPARE(lines[0][0].style, SpanStyle::Label);
    QCOMPARE(lines[0][1].text, QStringLiteral("b:c"));
    QCOMPARE(lines[1][0].style, SpanStyle::Warning);
    QCOMPARE(lines[2][0].style, SpanStyle::Label); // the ":" rule comes first
    QCOMPARE(lines[3][0].style, SpanStyle::Plain);
    QCOMPARE(lines[4][0].text, QString());
}

void TestCalculatorSession::bundledCalculatorFiles() {
    // Every name list decrypts to a list whose drugs all have a dose record in their calculator file.
    struct Pair {
        const char* nameList;
        QString calculatorFile;
        const char* lookupKey;
    };
    std::vector<Pair> pairs{
        {"all syrup names without vitamins.json", calcNamesPath("all_syrup_calc.json"), "Active_Name"},
        {"oraldrops.json", calcNamesPath("calc_oraldrops.json"), "Active_Name"},
        {"sachets.json", calcNamesPath("calc_sachets.json"), "Active_Name"},
        {"supp.json", calcNamesPath("calc_supp.json"), "Active_Name"},
        {"inhalers.json", calcNamesPath("calc_inhalations.json"), "Active_Name"},
        {"allvials.json", calcNamesPath("calc_inj.json"), "Active_Name"},
        {"all infusions.json", calcNamesPath("calc_all infusions.json"), "Active_Name"},
    };
    for (const CategoryFiles& c : syrupCategoryFiles()) {
        const bool vitamins = c.nameList.endsWith(QLatin1String("/vitamins.json"));
        pairs.push_back({nullptr, c.calculatorFile, vitamins ? "Trade_Name" : "Active_Name"});
        const Json list = readEncryptedAsset(c.nameList).value();
        QVERIFY2(list.is_array() && !list.empty(), qPrintable(c.nameList));
        const Json calc = readEncryptedAsset(c.calculatorFile).value();
        for (const Json& r : list)
            QVERIFY2(
                findRecordKey(calc, json::text(r, vitamins ? "Trade_Name" : "Active_Name"), KeyTest::Equal),
                qPrintable(c.nameList + QStringLiteral(": ") + json::displayText(r)));
    }
    for (const Pair& p : pairs) {
        if (!p.nameList)
            continue;
        const Json list = readEncryptedAsset(calcNamesPath(p.nameList)).value();
        const Json calc = readEncryptedAsset(p.calculatorFile).value();
        QVERIFY2(list.is_array() && !list.empty() && calc.is_object(), p.nameList);
        for (const Json& r : list) {
            QVERIFY2(
                findRecordKey(calc, json::text(r, p.lookupKey), KeyTest::Equal),
                qPrintable(QString::fromLatin1(p.nameList) + QStringLiteral(": ") + json::displayText(r)));
        }
    }
    // The all-syrups list holds the syrups and, marked "vit", the vitamins of the vitamin file.
    const Json all = readEncryptedAsset(calcNamesPath("all syrup names.json")).value();
    const Json syrups = readEncryptedAsset(calcNamesPath("all_syrup_calc.json")).value();
    const Json vitamins = readEncryptedAsset(calcNamesPath("vitamins_calc.json")).value();
    int vit = 0;
    for (const Json& r : all) {
        const bool isVit = r.contains("vit");
        vit += isVit;
        QVERIFY2(findRecordKey(isVit ? vitamins : syrups, json::text(r, isVit ? "Trade_Name" : "Active_Name"),
                               KeyTest::Equal),
                 qPrintable(json::displayText(r)));
    }
    QVERIFY(vit > 0);
}

void TestCalculatorSession::loadFailures() {
    SelectedDrug d = drug();
    const Result<Json> ok = fetchDrugData(allSyrup(), d);
    QVERIFY2(ok, qPrintable(ok.error()));
    QVERIFY(ok.value().contains("Precautions"));

    d.lookupName = QStringLiteral("Not a drug");
    const Result<Json> missing = fetchDrugData(allSyrup(), d);
    QCOMPARE(missing.error(), QStringLiteral("No dose record found for Not a drug"));

    // The all-syrups page takes an unset name as "", which matches nothing.
    d.lookupName.reset();
    QCOMPARE(fetchDrugData(allSyrup(), d).error(), QStringLiteral("No dose record found for "));
}

void TestCalculatorSession::categoryAndVitaminLoadFailures() {
    SelectedDrug d;
    d.form = CalcForm::SyrupCategory;
    d.lookupName = QStringLiteral("Amoxicillin");
    d.calcNames = QStringLiteral("assets/calc_names/antibiotics.json");
    const DoseFormSpec& category = *doseFormSpec(CalcForm::SyrupCategory);
    QVERIFY(fetchDrugData(category, d));
    // Only the twelve category lists lead to a calculator file, even one that exists under another name.
    d.calcNames = QStringLiteral("assets/calc_names/calc_sachets.json");
    QCOMPARE(fetchDrugData(category, d).error(),
             QStringLiteral("Exception: Invalid globalCalcNames: assets/calc_names/calc_sachets.json"));

    SelectedDrug v;
    v.form = CalcForm::Vitamins;
    const DoseFormSpec& vitamins = *doseFormSpec(CalcForm::Vitamins);
    v.lookupName = QStringLiteral("haemojet syrup");
    QVERIFY(fetchDrugData(vitamins, v));
    v.lookupName = QStringLiteral("Iron III Hydroxide Polymaltose"); // found by trade name, not active name
    QCOMPARE(fetchDrugData(vitamins, v).error(),
             QStringLiteral(
                 "Exception: No matching key found for globalDrugName: Iron III Hydroxide Polymaltose"));
    v.lookupName.reset();
    QCOMPARE(fetchDrugData(vitamins, v).error(),
             QStringLiteral("Exception: No matching key found for globalDrugName: "));
}

void TestCalculatorSession::oralDropsCalculateOnce() {
    SelectedDrug d;
    d.form = CalcForm::OralDrops;
    d.lookupName = QStringLiteral("Cholecalciferol");
    const DoseFormSpec& drops = *doseFormSpec(CalcForm::OralDrops);
    const char* record = R"({"By age":{"unit":"","range":{":26":"2 drops","27:":"4 drops"},"notes":""}})";

    // A missing weight spends the one calculation, as the page has always done.
    CalculatorSession noWeight(drops, d);
    noWeight.setRecord(J(record));
    QCOMPARE(noWeight.pressDose().alerts, QStringList{QString::fromLatin1(kInvalidWeight)});
    QVERIFY(noWeight.calculated());
    QVERIFY(noWeight.pressDose().newCalculation);

    // A missing age does not: the fields are filled and "Dose" pressed again. Months may pass 11.
    CalculatorSession s(drops, d);
    s.setRecord(J(record));
    s.typeWeight(QStringLiteral("9"));
    QCOMPARE(s.pressDose().alerts, QStringList{QString::fromLatin1(kMissingAge)});
    QVERIFY(!s.calculated());
    QCOMPARE(s.doseButtonText(), QStringLiteral("Dose"));
    QCOMPARE(s.typeYears(QStringLiteral("1x")), QStringLiteral("1"));
    QCOMPARE(s.typeMonths(QStringLiteral("150")), QStringLiteral("15"));
    QVERIFY(s.pressDose().alerts.isEmpty());
    QCOMPARE(s.resultText(), QStringLiteral("By age: 4 drops, Notes: \n\n\n"));
    QCOMPARE(s.doseButtonText(), QStringLiteral("New Calculation"));
    const auto again = s.pressDose();
    QVERIFY(again.newCalculation && again.alerts.isEmpty());
    QCOMPARE(s.resultText(), QStringLiteral("By age: 4 drops, Notes: \n\n\n"));
}
