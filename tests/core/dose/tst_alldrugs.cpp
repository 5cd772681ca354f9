// The all-drugs calculator's core: dispatch by name list onto each form's rule, its load errors, the
// concentration it passes, the card's colouring and information texts.

#include "core/dose/agetoweight.h"
#include "core/dose/alldrugs.h"
#include "core/dose/amountfields.h"
#include "core/dose/calculatorsession.h"
#include "core/dose/doseforms.h"
#include "core/dose/doselimits.h"
#include "core/dose/multidruglist.h"
#include "core/dose/numberfield.h"
#include "core/dose/selectionpages.h"
#include "core/interactions/ingredientcleanup.h"
#include "core/interactions/interactionmemory.h"
#include "tst_dose.h"

#include <QRegularExpression>
#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

// A drug chosen on its own selection page and calculated there for a child of `age` months, its age and
// weight taken through the baby button and its amounts typed.
struct SelectedDrugPass {
    Json record;
    QString text;
    QStringList alerts;
};
SelectedDrugPass ownPage(const QString& list, const Json& nameRecord, int age) {
    static const std::pair<const char*, SelectionPage> kPages[] = {
        {"all syrup names without vitamins.json", SelectionPage::AllSyrup},
        {"vitamins.json", SelectionPage::SyrupCategory},
        {"all infusions.json", SelectionPage::Infusions},
        {"allvials.json", SelectionPage::Injections},
        {"inhalers.json", SelectionPage::Inhalations},
        {"oraldrops.json", SelectionPage::OralDrops},
        {"supp.json", SelectionPage::Supp},
        {"sachets.json", SelectionPage::Sachets}};
    SelectionPage page = SelectionPage::SyrupCategory; // a syrup category's own list
    for (const auto& [file, p] : kPages) {
        if (list == calcNamesPath(file))
            page = p;
    }
    resetSelectedDrugState();
    if (page == SelectionPage::SyrupCategory)
        chooseSyrupCategory(list, list == calcNamesPath("vitamins.json"));
    const CalcForm form = writeSelectedDrug(page, nameRecord);
    const DoseFormSpec* spec = doseFormSpec(form);
    const SelectedDrug drug = selectedDrugFor(form);
    SelectedDrugPass out;
    const Result<Json> record = fetchDrugData(*spec, drug);
    if (!record) {
        out.alerts << record.error();
        return out;
    }
    out.record = record.value();
    CalculatorSession session(*spec, drug);
    session.setRecord(out.record);
    const std::optional<AgeSelection> selection = selectAge(age / 12, age % 12);
    session.applyAgeSelection(*selection);
    if (session.amountFields().solvent)
        session.typeSolvent(QStringLiteral("10"));
    if (session.amountFields().drugAmount)
        session.typeDrugAmount(QStringLiteral("2"));
    CalculatorSession::Step step = session.pressDose();
    if (step.needsAge)
        step = session.continueDose(selection);
    out.text = session.resultText();
    out.alerts = step.alerts;
    return out;
}

// The first drug of a form's calculator file, as the all-drugs page would get it from its name list.
MultiDrug firstDrugOf(const QString& nameList, std::optional<double> conc, std::string* key) {
    const Json file = readEncryptedAsset(fixedCalculatorFile(*formOfNameList(nameList))).value();
    *key = file.begin().key();
    const QString name = QString::fromStdString(*key);
    return {name, name, conc, nameList};
}

} // namespace

class TestAllDrugs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameDosesAsOwnPage_data() {
        QTest::addColumn<QString>("list");
        for (const QString& list : allDrugsNameLists())
            QTest::newRow(qPrintable(list)) << list;
    }
    // Every sample drug of every list, for children from a newborn to 12 years at the selector's weight
    // for their age, as the field shows it: the drug's own page (chosen as its selection page chooses it, the
    // age and weight from the baby button, the amounts typed) and its all-drugs card (built from the same
    // name-list record as the Multi Drug Calculator builds it) show the same lines, with no error line, no
    // dose that reads 0 and no value above the record's Max.
    void sameDosesAsOwnPage() {
        QFETCH(QString, list);
        const Json names = readEncryptedAsset(list).value();
        QVERIFY(names.is_array() && !names.empty());
        for (const Json& nameRecord : names) {
            for (const int age : {0, 3, 6, 12, 18, 25, 60, 100, 144}) {
                const SelectedDrugPass own = ownPage(list, nameRecord, age);
                const QString what = json::displayText(nameRecord["Trade_Name"]) + QStringLiteral(" at ") +
                                     QString::number(age) + QStringLiteral(" months: ");
                QVERIFY2(own.alerts.isEmpty(), qPrintable(what + own.alerts.join('|')));
                const MultiDrug drug = multiDrugFrom(nameRecord, list);
                // The weight the baby button writes into the page's field, as the card reads it there.
                const AllDrugsInputs inputs{
                    ExactNumber::fromDecimalText(weightFieldText(exactWeightForAgeMonths(age))).value(),
                    age / 12, age % 12};
                const CardAmounts amounts{showsSolventField(drug, &own.record) ? 10.0 : 0.0,
                                          showsDrugAmountField(drug, &own.record) ? 2.0 : 0.0};
                const DrugOutcome card = calculateDrug(drug, inputs, amounts);
                QVERIFY2(!own.text.contains(QLatin1String("Error")) && !card.hasError,
                         qPrintable(what + own.text + " | " + card.result));
                QVERIFY2(!own.text.trimmed().isEmpty(), qPrintable(what));
                verifyShowable(own.text);
                if (QTest::currentTestFailed())
                    return;
                QCOMPARE(QString(card.result).remove(QLatin1Char('\n')),
                         QString(own.text).remove(QLatin1Char('\n')));
                if (const auto max = recordMax(own.record)) {
                    static const QRegularExpression value(
                        QStringLiteral(": [Dd]ose: ([\\d.]+)(?: to ([\\d.]+))?"));
                    for (auto it = value.globalMatch(own.text); it.hasNext();) {
                        const auto m = it.next();
                        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
                            QVERIFY2(m.captured(i).toDouble() <= max->toDouble() + 0.5,
                                     qPrintable(what + own.text));
                    }
                }
            }
        }
    }

    // Every sample drug of every syrup category on its category page (or the vitamin page), for the same
    // children: a dose line for each entry, no error line and no dose that reads 0.
    void categoryPagesOverEveryDrug() {
        for (const CategoryFiles& category : syrupCategoryFiles()) {
            const Json names = readEncryptedAsset(category.nameList).value();
            for (const Json& nameRecord : names) {
                for (const int age : {0, 6, 25, 60, 144}) {
                    const SelectedDrugPass own = ownPage(category.nameList, nameRecord, age);
                    const QString what = json::displayText(nameRecord["Trade_Name"]) +
                                         QStringLiteral(" at ") + QString::number(age) +
                                         QStringLiteral(" months: ");
                    QVERIFY2(own.alerts.isEmpty(), qPrintable(what + own.alerts.join('|')));
                    QVERIFY2(!own.text.contains(QLatin1String("Error")) &&
                                 own.text.contains(QRegularExpression(QStringLiteral(": [Dd]ose: "))),
                             qPrintable(what + own.text));
                    verifyShowable(own.text);
                    if (QTest::currentTestFailed())
                        return;
                }
            }
        }
    }

    // A card asks for exactly the amounts its drug's own page asks for, and the solvent it asks for
    // changes the dose (a field whose value the rule ignores is no field to show).
    void cardAmountsAreTheRulesInputs() {
        for (const char* file : {"allvials.json", "all infusions.json"}) {
            const QString list = calcNamesPath(file);
            int withoutSolvent = 0;
            const Json names = readEncryptedAsset(list).value();
            for (const Json& nameRecord : names) {
                const MultiDrug drug = multiDrugFrom(nameRecord, list);
                const Result<Json> record = fetchAllDrugsRecord(drug);
                QVERIFY2(record.ok(), qPrintable(record.error()));
                const AmountFields page = amountFieldsFor(*formOfNameList(list), record.value());
                QCOMPARE(showsSolventField(drug, &record.value()), page.solvent);
                QCOMPARE(showsDrugAmountField(drug, &record.value()), page.drugAmount);
                const AllDrugsInputs inputs{14, 2, 0};
                const double a = page.drugAmount ? 2 : 0;
                if (page.solvent) {
                    QVERIFY2(calculateDrug(drug, inputs, {10, a}).result !=
                                 calculateDrug(drug, inputs, {99, a}).result,
                             qPrintable(drug.tradeName));
                } else {
                    ++withoutSolvent;
                }
                // The drug added to a solvent sets the mixture's strength (an undiluted infusion is given at
                // its own strength, whatever its amount).
                if (page.drugAmount && page.solvent)
                    QVERIFY(calculateDrug(drug, inputs, {10, 2}).result !=
                            calculateDrug(drug, inputs, {10, 5}).result);
            }
            QVERIFY(withoutSolvent > 0); // the sample holds an ampoule and an undiluted infusion
        }
    }

    // A concentration that is absent or no number is an error line wherever a rule divides by it; a
    // number held as text is that number.
    void concentration() {
        const QString syrups = calcNamesPath("all syrup names without vitamins.json");
        std::string key;
        const MultiDrug base = firstDrugOf(syrups, std::nullopt, &key);
        const AllDrugsInputs inputs{10, std::nullopt, std::nullopt};
        auto from = [&](const char* conc) {
            Json rec = J(conc);
            rec["Trade_Name"] = base.tradeName.toStdString();
            rec["Active_Name"] = base.activeName.toStdString();
            return calculateDrug(multiDrugFrom(rec, syrups), inputs, {});
        };
        const DrugOutcome none = from(R"({})");
        QVERIFY2(none.result.contains(QLatin1String("No valid concentration")), qPrintable(none.result));
        QVERIFY(none.hasError);
        const DrugOutcome word = from(R"({"conc":"five"})");
        QCOMPARE(word.result, none.result);
        const DrugOutcome text = from(R"({"conc":"5"})");
        const DrugOutcome number = from(R"({"conc":5})");
        QVERIFY(!number.hasError);
        QCOMPARE(text.result, number.result);
        QVERIFY(number.result != from(R"({"conc":1})").result);
    }

    void errors() {
        // A weight of 0 answers the weight message, with the record's sections filled.
        std::string key;
        const MultiDrug supp = firstDrugOf(calcNamesPath("supp.json"), std::nullopt, &key);
        const DrugOutcome noWeight = calculateDrug(supp, {0, 1, 0}, {});
        QCOMPARE(noWeight.result, QString::fromLatin1(kInvalidWeight));
        QVERIFY(noWeight.hasError);
        QVERIFY(!noWeight.precautions.is_null());
        // A name the calculator file does not hold.
        const MultiDrug missing{"X", "Nodrugatall", 5.0, calcNamesPath("allvials.json")};
        const DrugOutcome out = calculateDrug(missing, {10, 1, 0}, {});
        QCOMPARE(out.result,
                 QStringLiteral("Error: Exception: Error fetching drug data: Exception: Drug data not "
                                "found for Nodrugatall in assets/calc_names/calc_inj.json"));
        QCOMPARE(informationText(out.precautions), QStringLiteral("Error fetching precautions"));
        QCOMPARE(informationText(out.g6pd), QStringLiteral("Error fetching G6PD deficiency information"));
        QVERIFY(out.hasError);
        QVERIFY(!fetchAllDrugsRecord({"X", "Y", 1.0, "assets/calc_names/other.json"}).ok());
    }

    // A vial whose record has no "is_vial" is a vial: its card asks for the solvent and, once it is
    // typed, calculates (it used to hide the field and then fail for want of a solvent); an ampoule
    // asks for none.
    void vialSolventFollowsItsRule() {
        const Json file = readEncryptedAsset(fixedCalculatorFile(CalcForm::Injection)).value();
        int without = 0;
        for (auto it = file.begin(); it != file.end(); ++it) {
            const Json& record = it.value();
            const QString name = QString::fromStdString(it.key());
            const MultiDrug vial{name, name, 100.0, calcNamesPath("allvials.json")};
            const bool solvent = showsSolventField(vial, &record);
            QCOMPARE(solvent, !(record.contains("is_vial") && record["is_vial"] == "no"));
            const DrugOutcome out = calculateDrugWith(record, vial, {10, 1, 0}, {solvent ? 5.0 : 0.0, 0});
            QVERIFY2(!out.hasError, qPrintable(name + ": " + out.result));
            without += record.contains("is_vial") ? 0 : 1;
        }
        QVERIFY(without > 0); // the sample holds such a vial
        const MultiDrug vial{"X", "X", 100.0, calcNamesPath("allvials.json")};
        QVERIFY(!showsSolventField(vial, nullptr));
    }

    void dropsAlertOnlyWithoutAge() {
        std::string key;
        const MultiDrug drops = firstDrugOf(calcNamesPath("oraldrops.json"), std::nullopt, &key);
        QVERIFY(calculateDrug(drops, {8, std::nullopt, std::nullopt}, {}).dropsAgeAlert);
        QVERIFY(!calculateDrug(drops, {8, 0, std::nullopt}, {}).dropsAgeAlert);
        QVERIFY(!calculateDrug(drops, {8, std::nullopt, 0}, {}).dropsAgeAlert);
        QVERIFY(!calculateDrug(firstDrugOf(calcNamesPath("sachets.json"), 5.0, &key), {8, {}, {}}, {})
                     .dropsAgeAlert);
        // The alert says what the card did: a dose answered by the age is not worked out without one
        // (it used to say the card had taken the child for a newborn).
        const MultiDrug byAge{"D", "Cholecalciferol", std::nullopt, calcNamesPath("oraldrops.json")};
        const DrugOutcome out = calculateDrug(byAge, {8, std::nullopt, std::nullopt}, {});
        QVERIFY(out.dropsAgeAlert);
        QVERIFY2(out.result.contains(missingAgeLine(QStringLiteral("Prevention")).shown()),
                 qPrintable(out.result));
        const QString alert = QString::fromLatin1(kDropsAgeAlertText);
        QVERIFY2(alert.contains(QLatin1String("not calculated")) && !alert.contains(QLatin1String("month")),
                 qPrintable(alert));
    }

    void spans() {
        const auto s = allDrugsResultSpans(
            {keyedLine(QStringLiteral("Dose"), QStringLiteral("5 ml")),
             {QString(), QStringLiteral("Warning x"), QString(), true},
             {QString(), QStringLiteral("2 ml "), QStringLiteral("(for age below 1 yr)")},
             {QStringLiteral("B:"), QStringLiteral(" 1 ml "), QStringLiteral("(for age 1 yr)")},
             {QString(), QStringLiteral("plain")}});
        QCOMPARE(int(s.size()), 8);
        QCOMPARE(s[0].text, QStringLiteral("Dose:"));
        QCOMPARE(s[0].style, AllDrugsSpan::Label);
        QCOMPARE(s[1].text, QStringLiteral(" 5 ml\n"));
        QCOMPARE(s[2].style, AllDrugsSpan::Warning);
        QCOMPARE(s[3].text, QStringLiteral("2 ml "));
        QCOMPARE(s[4].text, QStringLiteral("(for age below 1 yr)"));
        QCOMPARE(s[4].style, AllDrugsSpan::AgeNote);
        // A line with an age note shows the rest of it plain, its label included, and no break after it.
        QCOMPARE(s[5].text, QStringLiteral("B: 1 ml "));
        QCOMPARE(s[5].style, AllDrugsSpan::Plain);
        QCOMPARE(s[6].text, QStringLiteral("(for age 1 yr)"));
        QCOMPARE(s[7].text, QStringLiteral("plain\n"));
    }

    void information() {
        QCOMPARE(informationText(J(R"("text")")), QStringLiteral("text"));
        QCOMPARE(informationText(J(R"({"a":"x","b":"y"})")), QStringLiteral("• a: x\n• b: y"));
        QCOMPARE(informationText(J(R"(["x"])")), QStringLiteral("No data available"));
        QCOMPARE(iconOfTitle(titleOfNameList(calcNamesPath("vitamins.json"))),
                 QStringLiteral("assets/icons/syrup.jfif"));
        QCOMPARE(iconOfTitle(titleOfNameList(calcNamesPath("all infusions.json"))),
                 QStringLiteral("assets/icons/Drips.jfif"));
    }

    // The gathered list: every list searched, one drug per trade name, order kept, and the hand-over.
    void multiDrugList() {
        MultiDrugList list;
        list.loadAll();
        QSet<QString> lists;
        for (const Json& r : list.allDrugs())
            lists.insert(json::displayText(r["sourceFile"]));
        QCOMPARE(lists.size(), int(MultiDrugList::nameLists().size()));
        QCOMPARE(
            int(list.suggestions(QString(), SearchMode::startingAt(QString::fromLatin1(kTradeName))).size()),
            int(list.allDrugs().size()));

        const Json a = J(R"({"Trade_Name":"A","Active_Name":"Amoxicillin 250mg/5ml","conc":"50",
                            "sourceFile":"assets/calc_names/all syrup names without vitamins.json"})");
        const Json b = J(
            R"({"Trade_Name":"B","Active_Name":"Vitamin B12","sourceFile":"assets/calc_names/vitamins.json"})");
        const Json c =
            J(R"({"Trade_Name":"C","Active_Name":"N/A","sourceFile":"assets/calc_names/supp.json"})");
        const Json d = J(
            R"({"Trade_Name":"D","Active_Name":"Paracetamol, Ibuprofen","sourceFile":"assets/calc_names/supp.json"})");
        for (const Json& r : {a, b, c, d})
            QVERIFY(!list.add(r));
        QCOMPARE(
            list.add(J(R"({"Trade_Name":"A","Active_Name":"x","sourceFile":"assets/calc_names/supp.json"})")),
            std::optional<QString>(QStringLiteral("A is already added.")));
        list.remove(2);
        const auto drugs = list.selectedDrugs();
        QCOMPARE(int(drugs.size()), 3);
        QCOMPARE(drugs[1].tradeName, QStringLiteral("B"));
        QCOMPARE(drugs[0].concentration, std::optional<double>(50)); // numeric text
        QCOMPARE(drugs[1].concentration, std::nullopt);              // never made up as 1

        list.add(c);
        const auto handOver = list.interactions();
        QCOMPARE(handOver.activeIngredients,
                 QStringList({"Amoxicillin 250mg/5ml", "Vitamin B12", "Paracetamol, Ibuprofen"}));
        QCOMPARE(handOver.tradeNameToActive.size(), 3);
        // The checker's own clean-up keeps the B12 of a vitamin and cuts the strength of a syrup.
        InteractionMemory memory;
        const QStringList chosen = openingCleanUp(handOver.activeIngredients, memory);
        QVERIFY2(chosen.contains(QStringLiteral("vitamin b12")), qPrintable(chosen.join('|')));
        QVERIFY(chosen.contains(QStringLiteral("amoxicillin")));
        QVERIFY(chosen.contains(QStringLiteral("ibuprofen")));
    }
};

QTEST_GUILESS_MAIN(TestAllDrugs)
#include "tst_alldrugs.moc"
