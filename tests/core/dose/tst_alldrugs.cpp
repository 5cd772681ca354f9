// The all-drugs calculator's core: dispatch by name list onto each form's rule, its load errors, the
// concentration it passes, the card's colouring and information texts.

#include "core/dose/alldrugs.h"
#include "core/dose/doseforms.h"
#include "core/dose/multidruglist.h"
#include "core/dose/selectionpages.h"
#include "core/interactions/ingredientcleanup.h"
#include "core/interactions/interactionmemory.h"
#include "tst_dose.h"

#include <QRegularExpression>
#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

QStringList numbersOf(const QString& text) {
    QStringList out;
    static const QRegularExpression number(QStringLiteral("\\d+(\\.\\d+)?"));
    for (auto it = number.globalMatch(text); it.hasNext();)
        out << it.next().captured();
    return out;
}

// The first drug of a form's calculator file, as the all-drugs page would get it from its name list.
MultiDrug firstDrugOf(const QString& nameList, std::optional<double> conc, std::string* key) {
    const Json file = readEncryptedAsset(fixedCalculatorFile(*formOfNameList(nameList)));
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
    // The same drug, weight, age and amounts give the same numbers as on the drug's own calculator page.
    void sameDosesAsOwnPage() {
        QFETCH(QString, list);
        std::string key;
        const MultiDrug drug = firstDrugOf(list, 5.0, &key);
        const Json file = readEncryptedAsset(fixedCalculatorFile(*formOfNameList(list)));
        const Json& record = file[key];
        const AllDrugsInputs inputs{12.5, 3, 2};
        const CardAmounts amounts{10, 2};
        const DrugOutcome here = calculateDrugWith(record, drug, inputs, amounts);

        const DoseFormSpec* spec = doseFormSpec(*formOfNameList(list));
        QVERIFY(spec);
        DoseInputs in;
        in.weight = 12.5;
        in.years = 3;
        in.months = 2;
        in.ageGiven = true;
        in.concentration = 5.0;
        if (showsSolventField(drug, &record))
            in.solventAmount = 10;
        if (showsDrugAmountField(drug))
            in.drugAmount = 2;
        const DoseResult page = spec->rule(record, in, DoseMode::Page);
        QVERIFY(!here.result.isEmpty());
        QCOMPARE(numbersOf(here.result), numbersOf(page.text));
        // And the record read through the name-list loader is the same record.
        const Result<Json> loaded = fetchAllDrugsRecord(drug);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QCOMPARE(calculateDrug(drug, inputs, amounts).result, here.result);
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
        const Json file = readEncryptedAsset(fixedCalculatorFile(CalcForm::Injection));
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
    }

    void spans() {
        const auto s = allDrugsResultSpans(
            QStringLiteral("Dose: 5 ml\nWarning x\n2 ml (for age below 1 yr)(for age 1 yr)\nplain"));
        QCOMPARE(int(s.size()), 7);
        QCOMPARE(s[0].text, QStringLiteral("Dose:"));
        QCOMPARE(s[0].style, AllDrugsSpan::Label);
        QCOMPARE(s[1].text, QStringLiteral(" 5 ml\n"));
        QCOMPARE(s[2].style, AllDrugsSpan::Warning);
        QCOMPARE(s[3].text, QStringLiteral("2 ml "));
        QCOMPARE(s[4].text, QStringLiteral("(for age below 1 yr)"));
        QCOMPARE(s[4].style, AllDrugsSpan::AgeNote);
        QCOMPARE(s[5].text, QStringLiteral("(for age 1 yr)"));
        QCOMPARE(s[6].text, QStringLiteral("plain\n"));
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
