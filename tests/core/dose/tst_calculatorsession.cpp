#include "core/dose/calculatorsession.h"
#include "core/dose/doselimits.h"
#include "core/dose/numberfield.h"
#include "core/dose/resultlines.h"
#include "core/dose/syruprule.h"
#include "tst_dose.h"

#include <QTest>
#include <tuple>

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

// Every number field of every page and card, by its kind: what a key or a paste is taken as, or why it is
// refused. A refused edit leaves the field as it was, and no later key is joined onto what it left.
void TestCalculatorSession::numberFields_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("keys");       // typed one key at a time onto the end, else pasted whole
    QTest::addColumn<QString>("shown");   // what the field shows afterwards
    QTest::addColumn<QString>("refusal"); // the line beside it; empty when all was taken
    QTest::addColumn<QString>("value");   // the exact decimal the field holds
    const QString thirtyDigits = QStringLiteral("123456789012345678901234567890");
    struct Kind {
        NumberKind kind;
        const char* name;
        bool whole;
        QString noPoint; // why a point or comma is refused where the kind takes whole numbers
        QString tooLong; // why a third significant digit is refused ("" where none is)
        QString noThird; // why a third decimal is refused
    };
    const Kind kinds[] = {
        {NumberKind::Weight,
         "weight",
         false,
         {},
         QStringLiteral("Weights take at most two digits before the point (99.99 kg)"),
         QStringLiteral("Weights take at most two decimals")},
        {NumberKind::Amount, "amount", false, {}, {}, QStringLiteral("Amounts take at most two decimals")},
        {NumberKind::Years,
         "years",
         true,
         QStringLiteral("Years take whole numbers: put the months in Months"),
         QStringLiteral("Years take at most two digits"),
         {}},
        {NumberKind::Months,
         "months",
         true,
         QStringLiteral("Months take whole numbers"),
         QStringLiteral("Months take at most two digits"),
         {}},
    };
    const QString sign = QStringLiteral("Write the number without a sign");
    const QString spaces = QStringLiteral("Write the number without spaces");
    const QString exponent = QStringLiteral("Write the number out in full (1000, not 1e3)");
    const QString arabic =
        QStringLiteral("Type the digits 0 to 9 (this field does not read \u0660 to \u0669)");
    for (const Kind& k : kinds) {
        const auto row = [&](const char* name, const QString& input, bool keys, const QString& shown,
                             const QString& refusal, const QString& value) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1, %2 %3")
                               .arg(QLatin1String(k.name), keys ? "keys" : "paste", QLatin1String(name))))
                << int(k.kind) << input << keys << shown << refusal << value;
        };
        // Refused the same way in every field, typed or pasted: nothing after the refused key is joined.
        for (const bool keys : {true, false}) {
            row("1e3", QStringLiteral("1e3"), keys, keys ? "1" : "", exponent, keys ? "1" : "0");
            row("-1", QStringLiteral("-1"), keys, "", sign, "0");
            row("+5", QStringLiteral("+5"), keys, "", sign, "0");
            row("2 5", QStringLiteral("2 5"), keys, keys ? "2" : "", spaces, keys ? "2" : "0");
            row("a blank", QStringLiteral(" "), keys, "", spaces, "0");
            row("Arabic-Indic digits", QStringLiteral("\u0661\u0662"), keys, "", arabic, "0");
            row("a digit then Arabic-Indic", QStringLiteral("1\u0662"), keys, keys ? "1" : "", arabic,
                keys ? "1" : "0");
        }
        // A point, a comma, a third decimal, a thousands separator.
        if (k.whole) {
            for (const bool keys : {true, false}) {
                row("1.5", QStringLiteral("1.5"), keys, keys ? "1" : "", k.noPoint, keys ? "1" : "0");
                row("0,5", QStringLiteral("0,5"), keys, keys ? "0" : "", k.noPoint, "0");
                row("1,000", QStringLiteral("1,000"), keys, keys ? "1" : "", k.noPoint, keys ? "1" : "0");
                row("a letter", QStringLiteral("1x"), keys, keys ? "1" : "",
                    QStringLiteral("Type digits only"), keys ? "1" : "0");
            }
            row("12", QStringLiteral("12"), true, "12", {}, "12");
            row("0", QStringLiteral("0"), true, "0", {}, "0");
            row("leading zeros are no digits", QStringLiteral("007"), true, "007", {}, "7");
            row("a third digit", QStringLiteral("150"), true, "15", k.tooLong, "15");
            row("a third digit pasted", QStringLiteral("150"), false, "", k.tooLong, "0");
            row("30 digits", thirtyDigits, false, "", k.tooLong, "0");
            continue;
        }
        const QString separator = QStringLiteral("Write 1000 without a separator");
        for (const bool keys : {true, false}) {
            row("1.5", QStringLiteral("1.5"), keys, "1.5", {}, "1.5");
            row("a decimal comma is the point", QStringLiteral("1,5"), keys, "1.5", {}, "1.5");
            row("two decimals by comma", QStringLiteral("0,75"), keys, "0.75", {}, "0.75");
            // Typed, "1,00" was a decimal comma until the third digit made it a separator.
            row("1,000", QStringLiteral("1,000"), keys, keys ? "1.00" : "", separator, keys ? "1" : "0");
            row("2.555", QStringLiteral("2.555"), keys, keys ? "2.55" : "", k.noThird, keys ? "2.55" : "0");
            row("1.2.3", QStringLiteral("1.2.3"), keys, keys ? "1.2" : "",
                QStringLiteral("Write one decimal point only"), keys ? "1.2" : "0");
            row("a letter", QStringLiteral("1a2"), keys, keys ? "1" : "",
                QStringLiteral("Type digits and one decimal point only"), keys ? "1" : "0");
        }
        row("1,000.5", QStringLiteral("1,000.5"), false, "",
            QStringLiteral("Write 1000.5 without a separator"), "0");
        row("1.234,5", QStringLiteral("1.234,5"), false, "",
            QStringLiteral("Write the number with one decimal point and no separator"), "0");
        row("a point alone is no number", QStringLiteral("."), true, ".", {}, "0");
        row("a comma alone", QStringLiteral(","), true, ".", {}, "0");
        row("a point first", QStringLiteral(".5"), true, ".5", {}, "0.5");
        row("a point last", QStringLiteral("5."), true, "5.", {}, "5");
        row("0.35 exactly", QStringLiteral("0.35"), true, "0.35", {}, "0.35");
        row("leading zeros are no digits", QStringLiteral("0012.5"), true, "0012.5", {}, "12.5");
        row("leading zeros and a comma", QStringLiteral("00,50"), true, "00.50", {}, "0.5");
        if (k.kind == NumberKind::Weight) {
            row("a third digit", QStringLiteral("123"), true, "12", k.tooLong, "12");
            row("99.99", QStringLiteral("99.99"), false, "99.99", {}, "99.99");
            row("30 digits", thirtyDigits, false, "", k.tooLong, "0");
            row("30 digits typed", thirtyDigits, true, "12", k.tooLong, "12");
        } else {
            row("large", QStringLiteral("1000.25"), true, "1000.25", {}, "1000.25");
            row("30 digits, exactly", thirtyDigits, false, thirtyDigits, {}, thirtyDigits);
        }
    }
}

void TestCalculatorSession::numberFields() {
    QFETCH(int, kind);
    QFETCH(QString, input);
    QFETCH(bool, keys);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    QFETCH(QString, value);
    NumberField field{NumberKind(kind)};
    NumberField::Edit last;
    if (keys) {
        for (const QChar c : input)
            last = field.edit(field.text() + c);
    } else {
        last = field.edit(input);
    }
    QCOMPARE(field.text(), shown);
    QCOMPARE(last.text, shown);
    QCOMPARE(field.refusal(), refusal);
    QCOMPARE(last.refusal, refusal);
    QVERIFY2(field.value() == ExactNumber::fromDecimalText(value).value(),
             qPrintable(field.value().fixed(4)));
}

// A refused key stands until something is taken away: later keys are not joined onto what it left, and
// a deletion, a cut or typing over a selection is read again.
void TestCalculatorSession::refusalStandsUntilSomethingIsTakenAway() {
    NumberField years{NumberKind::Years};
    years.edit(QStringLiteral("1"));
    QVERIFY(!years.edit(QStringLiteral("1.")).taken());
    // "5" after the refused point would make 15.
    const NumberField::Edit joined = years.edit(QStringLiteral("15"));
    QCOMPARE(joined.text, QStringLiteral("1"));
    QCOMPARE(joined.refusal, QStringLiteral("Years take whole numbers: put the months in Months"));
    // Also in front of what the field holds.
    QCOMPARE(years.edit(QStringLiteral("21")).text, QStringLiteral("1"));
    QVERIFY(years.refused());
    // Backspace takes the 1 away: the empty field is taken and the line goes.
    QVERIFY(years.edit(QString()).taken());
    QVERIFY(!years.refused());
    QVERIFY(years.edit(QStringLiteral("2")).taken());
    QCOMPARE(years.text(), QStringLiteral("2"));

    // Typing over a selection is read as the text it makes.
    NumberField weight{NumberKind::Weight};
    weight.edit(QStringLiteral("12"));
    QVERIFY(!weight.edit(QStringLiteral("123")).taken());
    QVERIFY(weight.edit(QStringLiteral("7")).taken()); // "12" selected, "7" typed over it
    QCOMPARE(weight.text(), QStringLiteral("7"));
    // A deletion that would make another number is refused as a key would be: 12.5 without its point.
    weight.edit(QStringLiteral("12.5"));
    const NumberField::Edit noPoint = weight.edit(QStringLiteral("125"));
    QCOMPARE(noPoint.text, QStringLiteral("12.5"));
    QVERIFY(!noPoint.taken());

    // A decimal comma stays a decimal comma wherever the next key goes.
    NumberField amount{NumberKind::Amount};
    amount.edit(QStringLiteral("1,5"));
    QCOMPARE(amount.text(), QStringLiteral("1.5"));
    QVERIFY(amount.edit(QStringLiteral("21.5")).taken()); // a key before it
    QCOMPARE(amount.text(), QStringLiteral("21.5"));
    QCOMPARE(amount.edit(QStringLiteral("21.500")).refusal,
             QStringLiteral("Write 21500 without a separator"));

    // Typing what the field holds over a selection of it: the field holds what was written.
    amount.edit(QString());
    amount.edit(QStringLiteral("5"));
    QVERIFY(!amount.edit(QStringLiteral("5e")).taken());
    QVERIFY(amount.edit(QStringLiteral("5")).taken());
    QVERIFY(!amount.refused());

    // What the program writes is taken whole and clears a refusal.
    years.edit(QStringLiteral("2."));
    years.set(QStringLiteral("3"));
    QVERIFY(!years.refused());
    QCOMPARE(years.text(), QStringLiteral("3"));
}

// While a refusal stands "Dose" shows no figure: the result is cleared and the refusal is the message.
void TestCalculatorSession::refusalHoldsBackTheDose() {
    CalculatorSession s(allSyrup(), drug());
    s.setRecord(J(R"({"Usual":{"unit":"ml/kg","dose":"0.5","notes":"x"}})"));
    s.typeWeight(QStringLiteral("12"));
    s.pressDose();
    QCOMPARE(s.resultText(), QStringLiteral("Usual: Dose: 6.0 ml, Notes: x\n\n"));
    const auto refused = s.typeWeight(QStringLiteral("123"));
    QCOMPARE(refused.text, QStringLiteral("12"));
    QVERIFY(!refused.taken());
    QCOMPARE(s.resultText(), QString());
    const QString why = QStringLiteral("Weights take at most two digits before the point (99.99 kg)");
    QCOMPARE(s.refusal(), why);
    QCOMPARE(s.pressDose().alerts, QStringList{why});
    QCOMPARE(s.resultText(), QString());
    // Backspace: the field holds 1, and "Dose" gives the figure for 1.
    QVERIFY(s.typeWeight(QStringLiteral("1")).taken());
    QVERIFY(s.pressDose().alerts.isEmpty());
    QCOMPARE(s.resultText(), QStringLiteral("Usual: Dose: 0.5 ml, Notes: x\n\n"));

    // The page that calculates once does not spend its calculation on a refused age.
    SelectedDrug d;
    d.form = CalcForm::OralDrops;
    d.lookupName = QStringLiteral("Cholecalciferol");
    CalculatorSession drops(*doseFormSpec(CalcForm::OralDrops), d);
    drops.setRecord(J(R"({"By age":{"unit":"","range":{":17":"2 drops","18:":"4 drops"},"notes":""}})"));
    drops.typeWeight(QStringLiteral("9"));
    drops.typeYears(QStringLiteral("1"));
    drops.typeYears(QStringLiteral("1."));
    drops.typeYears(QStringLiteral("1.5"));
    QCOMPARE(drops.yearsText(), QStringLiteral("1"));
    QCOMPARE(drops.pressDose().alerts,
             QStringList{QStringLiteral("Years take whole numbers: put the months in Months")});
    QVERIFY(!drops.calculated());
    QCOMPARE(drops.resultText(), QString());
    drops.typeYears(QString());
    drops.typeYears(QStringLiteral("1"));
    drops.typeMonths(QStringLiteral("6"));
    QVERIFY(drops.pressDose().alerts.isEmpty());
    QCOMPARE(drops.resultText(), QStringLiteral("By age: 4 drops, Notes: \n\n\n"));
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

    // The field shows the weight the dose is worked out for: 2 years 1 month is 12 + 1/6 kg in the
    // table, 12.17 in the field, and the dose is the one for 12.17 kg (6.085 ml, shown 6.1), not for
    // the table's 12.1666... (6.083 ml) nor for a rounded 12.2.
    for (const auto& [years, monthsPart, text] :
         {std::tuple{2, 1, "12.17"}, std::tuple{1, 6, "10.8"}, std::tuple{3, 0, "14.0"},
          std::tuple{11, 11, "31.83"}, std::tuple{0, 0, "3.3"}}) {
        QCOMPARE(weightFieldText(exactWeightForAgeMonths(years * 12 + monthsPart)), QLatin1String(text));
    }
    CalculatorSession shown(allSyrup(), drug());
    shown.setRecord(J(R"({"Usual":{"unit":"ml/kg","dose":"0.5","notes":"x"},
                          "Fine":{"unit":"mg/kg","dose":"1","notes":"y"}})"));
    shown.applyAgeSelection(*selectAge(2, 1));
    QCOMPARE(shown.weightText(), QStringLiteral("12.17"));
    QCOMPARE(shown.weight(), 12.17);
    shown.pressDose();
    // 12.17 x 1 / 50 = 0.2434: 0.2 ml either way; 12.17 x 0.5 = 6.085 rounds up to 6.1.
    QCOMPARE(shown.resultText(),
             QStringLiteral("Usual: Dose: 6.1 ml, Notes: x\n\nFine: dose: 0.2 ml, notes: y\n\n"));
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
    QCOMPARE(s.typeYears(QStringLiteral("1")).text, QStringLiteral("1"));
    QCOMPARE(s.typeMonths(QStringLiteral("15")).text, QStringLiteral("15"));
    QVERIFY(s.pressDose().alerts.isEmpty());
    QCOMPARE(s.resultText(), QStringLiteral("By age: 4 drops, Notes: \n\n\n"));
    QCOMPARE(s.doseButtonText(), QStringLiteral("New Calculation"));
    const auto again = s.pressDose();
    QVERIFY(again.newCalculation && again.alerts.isEmpty());
    QCOMPARE(s.resultText(), QStringLiteral("By age: 4 drops, Notes: \n\n\n"));
}
