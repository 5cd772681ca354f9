// What a result line may show, in every dosage form alike: never a dose that reads 0 (a span's end
// included), never a volume raised above what was worked out, never a negative, "-", "inf", "nan" or a
// number longer than the line. Each such dose is an error line naming its entry, on the page and on the
// all-drugs card.

#include "core/dose/inhalerrule.h"
#include "core/dose/infusionrule.h"
#include "core/dose/oraldropsrule.h"
#include "core/dose/sachetrule.h"
#include "core/dose/syruprule.h"
#include "core/dose/vialrule.h"
#include "tst_dose.h"

#include <QTest>
#include <cmath>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

DoseRule ruleNamed(const QString& name) {
    static const std::pair<const char*, DoseRule> kRules[] = {
        {"syrup", &calculateDosageAllSyrup}, {"category", &calculateDosage},
        {"vitamins", &calculateDosageVitamins}, {"drops", &calculateDosageDrops},
        {"sachets", &calculateDosageSachets}, {"supp", &calculateDosageSupp},
        {"inhaler", &calculateDosageInhalers}, {"vial", &calculateDosageInjections},
        {"infusion", &calculateDosageInfusions}};
    for (const auto& [n, rule] : kRules) {
        if (name == QLatin1String(n))
            return rule;
    }
    return nullptr;
}

const QString kBelowTenth = QStringLiteral("K: Error: This dose works out below 0.1 ml, check the weight.");
const QString kBelowHundredthMl =
    QStringLiteral("K: Error: This dose works out below 0.01 ml, check the weight.");
const QString kNoDose =
    QStringLiteral("K: Error: The dose data of this entry give no usable dose, dose not calculated.");

} // namespace

class TestShownFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void faultLines_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("record");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("conc");
        QTest::addColumn<double>("solvent"); // vials and infusions; 0: none typed
        QTest::addColumn<double>("drug");
        QTest::addColumn<QString>("line"); // the line the entry shows on the page and on the card
        const QString maxRec = QStringLiteral(R"("Max":2.5)");
        auto row = [](const char* name, const char* rule, const QString& record, double w, double c,
                      const QString& line, double s = 0, double a = 0) {
            QTest::newRow(name) << rule << record << w << c << s << a << line;
        };
        // Tiny weights: a volume that reads 0, at one end of a span or as one number.
        row("syrup ml/kg span at 0.04 kg", "syrup", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5-1")"), 0.04,
            24, kBelowTenth);
        row("syrup mg/kg span at 0.1 kg", "syrup", oneEntryRecord(R"("unit":"mg/kg","dose":"0.1-0.15")"),
            0.1, 0.8, kBelowTenth);
        row("syrup mg below 0.1 ml", "syrup", oneEntryRecord(R"("unit":"mg","dose":"1")"), 10, 50,
            kBelowTenth);
        row("category ml/kg at 0.04 kg", "category", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5")"), 0.04,
            24, kBelowTenth);
        row("vitamins ml/kg span end", "vitamins", oneEntryRecord(R"("unit":"ml/kg","dose":"1-5")"), 0.04,
            24, kBelowTenth);
        row("drops ml/kg", "drops", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5")"), 0.04, 1, kBelowTenth);
        row("sachets per kg span", "sachets",
            oneEntryRecord(R"("unit":"sachets/kg","dose":"0.001-0.1")", maxRec), 1, 1,
            QStringLiteral("K: Error: This dose works out below 0.01 sachets, check the weight."));
        row("inhaler ml/kg span", "inhaler", oneEntryRecord(R"("unit":"ml/kg","dose":"0.001-0.03")", maxRec),
            3, 1, kBelowHundredthMl);
        row("ampoule 0.01 mg/kg at 3 kg", "vial",
            oneEntryRecord(R"("unit":"mg/kg","dose":"0.01")", QStringLiteral(R"("is_vial":"no")")), 3, 1,
            kBelowTenth);
        row("vial 750 mg, weight 1, solvent 1", "vial",
            oneEntryRecord(R"("unit":"mg/kg","dose":"25-50")", QStringLiteral(R"("is_vial":"yes")")), 1, 750,
            kBelowTenth, 1);
        row("infusion at 0.04 kg", "infusion",
            oneEntryRecord(R"("unit":"ml/hr","dose":"0.01")", QStringLiteral(R"("is_vial":"yes")")), 0.04,
            200, QStringLiteral("K: Error: This dose works out below 0.01 ml/hr, check the weight."), 49, 1);
        // Numbers that are no dose: infinite after a denormal concentration, longer than the line.
        row("syrup subnormal concentration", "syrup", oneEntryRecord(R"("unit":"mg/kg","dose":"10")"), 10,
            1e-310, QStringLiteral("K: Error: No valid concentration for this drug, dose not calculated."));
        row("syrup tiny concentration", "syrup", oneEntryRecord(R"("unit":"mg/kg","dose":"10")"), 10, 1e-300,
            kNoDose);
        row("syrup 1e308 dose", "syrup", oneEntryRecord(R"("unit":"mg","dose":"1e308")"), 10, 1, kNoDose);
        row("vial huge dose", "vial", oneEntryRecord(R"("unit":"mg","dose":"1e300")"), 10, 1, kNoDose, 5);
        row("infusion huge dose", "infusion",
            oneEntryRecord(R"("unit":"ml/hr","dose":"1e300")", QStringLiteral(R"("is_vial":"yes")")), 10, 200,
            kNoDose, 49, 1);
        row("supp huge Max", "supp", oneEntryRecord(R"("unit":"supp/kg","dose":"1e300")", "\"Max\":1e300"),
            10, 1, kNoDose);
    }
    void faultLines() {
        QFETCH(QString, rule);
        QFETCH(QString, record);
        QFETCH(double, weight);
        QFETCH(double, conc);
        QFETCH(double, solvent);
        QFETCH(double, drug);
        QFETCH(QString, line);
        DoseInputs in;
        in.weight = weight;
        in.years = 2;
        in.ageGiven = true;
        in.concentration = conc;
        if (solvent > 0)
            in.solventAmount = solvent;
        if (drug > 0)
            in.drugAmount = drug;
        for (const DoseMode mode : {DoseMode::Page, DoseMode::AllDrugs}) {
            const DoseResult r = ruleNamed(rule)(J(record), in, mode);
            QVERIFY2(r.text.contains(line), qPrintable(r.text));
            QVERIFY2(r.alerts.isEmpty(), qPrintable(r.alerts.join('|')));
            verifyShowable(r.text);
        }
    }

    // A negative dose is no dose: the entry's invalid-dose message, never a negative volume.
    void negativeDose_data() {
        QTest::addColumn<QString>("rule");
        QTest::newRow("syrup mg") << "syrup";
        QTest::newRow("vial mg") << "vial";
        QTest::newRow("sachets other unit") << "sachets";
        QTest::newRow("inhaler other unit") << "inhaler";
    }
    void negativeDose() {
        QFETCH(QString, rule);
        DoseInputs in;
        in.weight = 10;
        in.concentration = 50;
        in.solventAmount = 5;
        const Json record = J(oneEntryRecord(R"("unit":"mg","dose":"-50")", QStringLiteral(R"("Max":2.0)")));
        const DoseResult page = ruleNamed(rule)(record, in, DoseMode::Page);
        QCOMPARE(page.alerts, QStringList{QStringLiteral("Error: Invalid dose value for K.")});
        QCOMPARE(page.text, QString());
        const DoseResult card = ruleNamed(rule)(record, in, DoseMode::AllDrugs);
        QCOMPARE(card.text, QStringLiteral("Error: Invalid dose value for K.\n"));
    }

    // A volume is limited by Max only; whole counts (puffs, inhalations, actuations) still start at one.
    void inhalerVolumesAreNeverRaised_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<double>("weight");
        QTest::addColumn<QString>("value");
        QTest::newRow("Ventolin nebules 0.03 ml/kg at 3 kg") << R"("unit":"ml/kg","dose":"0.03")" << 3.0
                                                             << "K: dose: 0.09 ml, notes: N";
        QTest::newRow("the same as a span") << R"("unit":"ml/kg","dose":"0.03-0.03")" << 3.0
                                            << "K: Dose: 0.09 to 0.09 ml, Notes: N";
        QTest::newRow("0.5 ml") << R"("unit":"ml","dose":"0.5")" << 3.0 << "K: dose: 0.50 ml, notes: N";
        QTest::newRow("ml/kg still capped") << R"("unit":"ml/kg","dose":"0.05")" << 60.0
                                            << "K: dose: 2.50 ml, notes: N";
        QTest::newRow("puffs start at one") << R"("unit":"puffs","dose":"0.5")" << 3.0
                                            << "K: dose: 1.00 puffs, notes: N";
        QTest::newRow("inhalations/kg start at one") << R"("unit":"inhalations/kg","dose":"0.1")" << 5.0
                                                     << "K: dose: 1.00 inhalations, notes: N";
    }
    void inhalerVolumesAreNeverRaised() {
        QFETCH(QString, entry);
        QFETCH(double, weight);
        QFETCH(QString, value);
        DoseInputs in;
        in.weight = weight;
        const DoseResult r =
            calculateDosageInhalers(J(oneEntryRecord(entry, QStringLiteral(R"("Max":2.5)"))), in, DoseMode::Page);
        QCOMPARE(r.text, value + QStringLiteral("\n\n"));
    }
};



QObject* shownFiguresTest() {
    static TestShownFigures test;
    return &test;
}
#include "tst_shownfigures.moc"
