// What a result line may show, in every dosage form alike: never a dose that reads 0 (a span's end
// included), never a volume raised above what was worked out, never a negative, "-", "inf", "nan" or a
// number longer than the line. Each such dose is an error line naming its entry, on the page and on the
// all-drugs card.

#include "core/dose/agetoweight.h"
#include "core/dose/alldrugs.h"
#include "core/dose/infusionrule.h"
#include "core/dose/inhalerrule.h"
#include "core/dose/oraldropsrule.h"
#include "core/dose/resultlines.h"
#include "core/dose/sachetrule.h"
#include "core/dose/syruprule.h"
#include "core/dose/vialrule.h"
#include "tst_dose.h"

#include <QTest>
#include <cmath>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

// Turns the rule name a data row carries into the function to call, by a linear search of a small
// table. An unknown name gives nullptr, and the tests call the result straight away, so a row must
// spell its rule as the table does. A new dosage form needs its entry here before rows can use it.
DoseRule ruleNamed(const QString& name) {
    static const std::pair<const char*, DoseRule> kRules[] = {
        {"syrup", &calculateDosageAllSyrup},    {"category", &calculateDosage},
        {"vitamins", &calculateDosageVitamins}, {"drops", &calculateDosageDrops},
        {"sachets", &calculateDosageSachets},   {"supp", &calculateDosageSupp},
        {"inhaler", &calculateDosageInhalers},  {"vial", &calculateDosageInjections},
        {"infusion", &calculateDosageInfusions}};
    for (const auto& [n, rule] : kRules) {
        if (name == QLatin1String(n))
            return rule;
    }
    return nullptr;
}

// The refusal of a dose below the smallest amount a line shows, naming what to check.
QString belowLine(const char* smallest, const char* check) {
    // The leading K is the name of the entry in the records these rows build. Both placeholders
    // are filled in one arg() call, so text put in for %1 is not searched again for %2.
    return QStringLiteral("K: Error: This dose works out below %1, check %2.")
        .arg(QLatin1String(smallest), QLatin1String(check));
}
const QString kBelowTenth = belowLine("0.1 ml", "the weight");
const QString kBelowHundredthMl = belowLine("0.01 ml", "the weight");
// The limit is written into the text because it is the same for millilitres, rates and counts;
// just the unit word and the inputs to check differ.
QString tooLargeLine(const char* word, const char* check) {
    return QStringLiteral("K: Error: This dose works out at 100000 %1 or more, check %2.")
        .arg(QLatin1String(word), QLatin1String(check));
}

// A row's inputs: an amount of 0 is one not typed.
DoseInputs figureInputs(const ExactNumber& weight, double conc, double solvent, double drug) {
    // The weight is taken as an ExactNumber so that a caller can pass a decimal or a fraction
    // without loss; a plain double converts on the way in, as in faultLines. Solvent and drug
    // amounts are assigned when above 0 and otherwise keep what DoseInputs starts with, so a row
    // for a syrup does not look as if a solvent had been typed.
    DoseInputs in;
    in.weight = weight;
    in.concentration = conc;
    if (solvent > 0)
        in.solventAmount = solvent;
    if (drug > 0)
        in.drugAmount = drug;
    return in;
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The rows hold
// literal expected text, so a change of wording, capitals or decimals in a rule shows up here as
// well as a change of arithmetic. Most slots run a row in both modes, since the page and the card
// must agree on the figure.
class TestShownFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows whose dose must be refused. Which inputs the message tells the reader to check depends
    // on what entered the sum: a dose per kilogram names the weight, a fixed one does not, and the
    // strength is named where the sum divides by it.
    void faultLines_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("record");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("conc");
        QTest::addColumn<double>("solvent"); // vials and infusions; 0: none typed
        QTest::addColumn<double>("drug");
        QTest::addColumn<QString>("line"); // the line the entry shows on the page and on the card
        // High enough that no row using it is capped, so these rows fail for their small dose and
        // not for Max.
        const QString maxRec = QStringLiteral(R"("Max":2.5)");
        // The expected line comes before the two amounts in the parameters so that the amounts can
        // default to 0, but it is streamed last. The stream order has to follow the addColumn
        // order above, as Qt Test matches values to columns by position.
        auto row = [](const char* name, const char* rule, const QString& record, double w, double c,
                      const QString& line, double s = 0, double a = 0) {
            QTest::newRow(name) << rule << record << w << c << s << a << line;
        };
        // Tiny weights: a volume that reads 0, at one end of a span or as one number.
        row("syrup ml/kg span at 0.04 kg", "syrup", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5-1")"), 0.04,
            24, kBelowTenth);
        // 0.1 mg/kg at 0.1 kg is 0.01 mg, and over 0.8 mg/ml that is 0.0125 ml; the upper end
        // gives 0.01875 ml. Both would read 0.0 at one decimal.
        row("syrup mg/kg span at 0.1 kg", "syrup", oneEntryRecord(R"("unit":"mg/kg","dose":"0.1-0.15")"), 0.1,
            0.8, belowLine("0.1 ml", "the weight and the drug's strength"));
        // A fixed 1 mg at 50 mg/ml is 0.02 ml. The weight of 10 plays no part, so the message asks
        // for the strength alone.
        row("syrup mg below 0.1 ml", "syrup", oneEntryRecord(R"("unit":"mg","dose":"1")"), 10, 50,
            belowLine("0.1 ml", "the drug's strength"));
        row("category ml/kg at 0.04 kg", "category", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5")"), 0.04,
            24, kBelowTenth);
        // The lower end is 0.04 ml and would read 0.0, while the upper end is 0.2 ml and could be
        // shown. One unshowable end is enough to refuse the whole span.
        row("vitamins ml/kg span end", "vitamins", oneEntryRecord(R"("unit":"ml/kg","dose":"1-5")"), 0.04, 24,
            kBelowTenth);
        row("drops ml/kg", "drops", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5")"), 0.04, 1, kBelowTenth);
        // The lower end is 0.0001 sachets, which two decimals would show as 0.00, so the line says
        // less than 0.01. One sachet is 10000 times that, and the factor too is given as a bound
        // instead of a long number.
        row("sachets per kg span", "sachets",
            oneEntryRecord(R"("unit":"sachets/kg","dose":"0.0001-0.1")", maxRec), 1, 1,
            QStringLiteral(
                "K: Warning: This dose works out at less than 0.01 to 0.10 sachets; one whole sachet "
                "is more than 1000 times its lower end. Use a lower strength or another form."));
        // 0.001 ml/kg at 3 kg is 0.003 ml, which reads 0.00, though the upper end of 0.09 ml is
        // fine. Inhaler volumes have two decimals, so the smallest amount named is 0.01 ml and not
        // the 0.1 ml of a syrup.
        row("inhaler ml/kg span", "inhaler", oneEntryRecord(R"("unit":"ml/kg","dose":"0.001-0.03")", maxRec),
            3, 1, kBelowHundredthMl);
        // 0.03 mg at 1 mg/ml is 0.03 ml. With is_vial set to no there is no solvent in the sum, so
        // the message does not ask for it.
        row("ampoule 0.01 mg/kg at 3 kg", "vial",
            oneEntryRecord(R"("unit":"mg/kg","dose":"0.01")", QStringLiteral(R"("is_vial":"no")")), 3, 1,
            belowLine("0.1 ml", "the weight and the drug's strength"));
        // 25 mg out of 750 mg in 1 ml is 0.033 ml, which reads 0.0, while 50 mg gives 0.067 ml and
        // would read 0.1. Here the solvent amount is part of the sum and is named among the inputs
        // to check.
        row("vial 750 mg, weight 1, solvent 1", "vial",
            oneEntryRecord(R"("unit":"mg/kg","dose":"25-50")", QStringLiteral(R"("is_vial":"yes")")), 1, 750,
            belowLine("0.1 ml", "the weight, the solvent amount and the drug's strength"), 1);
        row("infusion at 0.04 kg", "infusion",
            oneEntryRecord(R"("unit":"ml/hr","dose":"0.01")", QStringLiteral(R"("is_vial":"yes")")), 0.04,
            200,
            belowLine("0.01 ml/hr",
                      "the weight, the drug amount, the solvent amount and the drug's strength"),
            49, 1);
        // Numbers that are no dose: infinite after a denormal concentration, longer than the line.
        row("syrup subnormal concentration", "syrup", oneEntryRecord(R"("unit":"mg/kg","dose":"10")"), 10,
            1e-310, QStringLiteral("K: Error: No valid concentration for this drug, dose not calculated."));
        // 1e-300 is still a normal double, so it passes as a concentration, unlike the 1e-310 of
        // the row above. 100 mg over it is 1e302, a finite number, so it takes the upper limit and
        // not a test for infinity to stop it.
        row("syrup tiny concentration", "syrup", oneEntryRecord(R"("unit":"mg/kg","dose":"10")"), 10, 1e-300,
            tooLargeLine("ml", "the weight and the drug's strength"));
        // 1e308 is just under the largest double. Printed in full it would run to more than 300
        // digits.
        row("syrup 1e308 dose", "syrup", oneEntryRecord(R"("unit":"mg","dose":"1e308")"), 10, 1,
            tooLargeLine("ml", "the drug's strength"));
        row("vial huge dose", "vial", oneEntryRecord(R"("unit":"mg","dose":"1e300")"), 10, 1,
            tooLargeLine("ml", "the solvent amount and the drug's strength"), 5);
        row("infusion huge dose", "infusion",
            oneEntryRecord(R"("unit":"ml/hr","dose":"1e300")", QStringLiteral(R"("is_vial":"yes")")), 10, 200,
            tooLargeLine("ml/hr", "the weight, the drug amount, the solvent amount and the drug's strength"),
            49, 1);
        // The dose is 1e301 and Max is 1e300, so even a capped figure would be far above the
        // limit. A large Max in the record must not open a way round it.
        row("supp huge Max", "supp", oneEntryRecord(R"("unit":"supp/kg","dose":"1e300")", "\"Max\":1e300"),
            10, 1, tooLargeLine("suppositories", "the weight"));
    }
    // Runs one refusal row in both modes. The test looks for the line inside the text instead of
    // comparing the whole, so the breaks around it are left to other tests.
    void faultLines() {
        QFETCH(QString, rule);
        QFETCH(QString, record);
        QFETCH(double, weight);
        QFETCH(double, conc);
        QFETCH(double, solvent);
        QFETCH(double, drug);
        QFETCH(QString, line);
        DoseInputs in = figureInputs(weight, conc, solvent, drug);
        in.years = 2;
        in.ageGiven = true;
        for (const DoseMode mode : {DoseMode::Page, DoseMode::AllDrugs}) {
            const DoseResult r = ruleNamed(rule)(J(record), in, mode);
            QVERIFY2(r.text().contains(line), qPrintable(r.text()));
            // These refusals belong in the result itself, so the page raises no alert for them.
            // That differs from an invalid dose, which the page reports through alerts, as
            // negativeDose shows.
            QVERIFY2(r.alerts.isEmpty(), qPrintable(r.alerts.join('|')));
            // The whole text goes through the shared check, not just the expected line, so a bad
            // figure next to a correct message fails too.
            verifyShowable(r.text());
        }
    }

    // Each form rounds the exact value its decimal inputs describe: a true half goes up (where doubles
    // land a hair below it), and a value a hair below a half stays below. Page and card alike.
    void exactHalves_data() {
        // Rows that sit on a rounding boundary or within a hair of it, then rows at the two limits
        // of what may be shown. Each product is chosen so that exact arithmetic and doubles, or
        // two ways of rounding a half, could give different figures.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("record");
        // Text and not a double, because 0.9 or 6.7 would already be slightly off as a double
        // before the rule saw it. The other inputs can stay doubles: the rows give them whole
        // numbers, which a double holds exactly.
        QTest::addColumn<QString>("weight"); // as typed, or "age N" for the age table's weight at N months
        QTest::addColumn<double>("conc");
        QTest::addColumn<double>("solvent"); // 0: none typed
        QTest::addColumn<double>("drug");
        QTest::addColumn<QString>("line");
        auto row = [](const char* name, const char* rule, const QString& record, const char* w, double c,
                      const QString& line, double s = 0, double a = 0) {
            QTest::newRow(name) << rule << record << w << c << s << a << line;
        };
        const QString vial = QStringLiteral(R"("is_vial":"yes")");
        // No row using this Max is held back by it: 3.5 suppositories can still round up to 4.
        const QString max = QStringLiteral(R"("Max":4.0)");
        // One decimal.
        row("syrup ml/kg 0.45", "syrup", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5")"), "0.9", 1,
            "K: Dose: 0.5 ml, Notes: N");
        // 1.9 by 0.5 is 0.95, so the rounding carries into the whole number. The figure keeps its
        // decimal and reads 1.0, not 1.
        row("syrup ml/kg 0.95", "syrup", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5")"), "1.9", 1,
            "K: Dose: 1.0 ml, Notes: N");
        // 15 mg/kg at 0.08 kg is 1.2 mg, and over 24 mg/ml that is exactly 0.05 ml. It rounds up
        // to 0.1 and is shown; anything below it would read 0.0 and be refused.
        row("syrup per kg 0.05", "syrup", oneEntryRecord(R"("unit":"mg/kg","dose":"15")"), "0.08", 24,
            "K: dose: 0.1 ml, notes: N");
        // 11.5 over 10 is 1.15. The double nearest to 1.15 lies just below it, so rounding the
        // double's true value would show 1.1.
        row("syrup mg 1.15", "syrup", oneEntryRecord(R"("unit":"mg","dose":"11.5")"), "10", 10,
            "K: Dose: 1.2 ml, Notes: N");
        // 5.45 ml at 0.3 ml/kg means a weight of 109/6 kg, or 18.1666..., which no decimal and no
        // double can hold. The row passes if the age table hands its weight on as an exact
        // fraction; a weight rounded first would move the product off the half.
        row("syrup at an age weight 5.45", "syrup", oneEntryRecord(R"("unit":"ml/kg","dose":"0.3")"),
            "age 61", 1, "K: Dose: 5.5 ml, Notes: N");
        row("category ml/kg 1.15", "category", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5")"), "2.3", 1,
            "K: Dose: 1.2 ml, Notes: N");
        // The lower end is 5 by 0.9 over 10, or 0.45, and rounds up, while the upper end is
        // exactly 0.9. Each end is rounded by itself.
        row("vitamins per kg span 0.45", "vitamins", oneEntryRecord(R"("unit":"mg/kg","dose":"5-10")"), "0.9",
            10, "K: dose: 0.5 to 0.9 ml, notes: N");
        row("drops ml/kg 0.35", "drops", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5")"), "0.7", 1,
            "K: dose: 0.4 ml, notes: N");
        // 50 mg/kg at 0.9 kg is 45 mg, and 45 mg out of 500 mg in 5 ml is 0.45 ml.
        row("vial 0.45", "vial", oneEntryRecord(R"("unit":"mg/kg","dose":"50")", vial), "0.9", 500,
            "K: Dose: 0.5 ml, Notes: N", 5);
        row("vial 0.95", "vial", oneEntryRecord(R"("unit":"mg/kg","dose":"50")", vial), "1.9", 500,
            "K: Dose: 1.0 ml, Notes: N", 5);
        row("ampoule mg 0.45", "vial",
            oneEntryRecord(R"("unit":"mg","dose":"45")", QStringLiteral(R"("is_vial":"no")")), "10", 100,
            "K: dose: 0.5 ml, notes: N");
        // Whole numbers, halves away from zero.
        row("drops/kg 3.5", "drops", oneEntryRecord(R"("unit":"drops/kg","dose":"5")"), "0.7", 1,
            "K: dose: 4 drops (the dose works out at 3.50 drops; rounded to whole drops), notes: N");
        // 5 by 0.7 is 3.5, shown as 4. The figure differs from the dose worked out, so the line
        // also names 3.50 and says why it was changed.
        row("supp 3.5", "supp", oneEntryRecord(R"("unit":"supp/kg","dose":"5")", max), "0.7", 1,
            "K: dose: 4 supp (the dose works out at 3.50 supp; rounded to whole suppositories), notes: N");
        // Two decimals.
        row("sachets/kg 1.005", "sachets", oneEntryRecord(R"("unit":"sachets/kg","dose":"0.15")", max), "6.7",
            1, "K: dose: 1.01 sachets, notes: N");
        // The unit has no "/kg", yet the weight counts and the strength divides: 15 by 6.7 over
        // 100 is 1.005. With either left out the figure would be a different one.
        row("sachets 1.005", "sachets", oneEntryRecord(R"("unit":"sachets","dose":"15")", max), "6.7", 100,
            "K: dose: 1.01 sachets, notes: N");
        // Here the weight does not count: 112.5 over 100 is 1.125. A double holds that exactly, so
        // the row tests the direction of a true half; rounding halves to even would show 1.12.
        row("sachets another unit 1.125", "sachets", oneEntryRecord(R"("unit":"mg","dose":"112.5")", max),
            "10", 100, "K: Dose: 1.13 sachets, Notes: N");
        row("inhaler ml/kg 1.005", "inhaler", oneEntryRecord(R"("unit":"ml/kg","dose":"0.15")", max), "6.7",
            1, "K: dose: 1.01 ml, notes: N");
        // 0.1675 by 6 is 1.005 and 0.2 by 6 is 1.2, so just the lower end sits on a half.
        row("inhaler inhalations/kg span 1.005", "inhaler",
            oneEntryRecord(R"("unit":"inhalations/kg","dose":"0.1675-0.2")", max), "6", 1,
            "K: dose: 1.01 to 1.20 inhalations, notes: N");
        row("infusion 0.045", "infusion", oneEntryRecord(R"("unit":"ml/hr","dose":"0.5")", vial), "0.9", 100,
            "K: Dose: 0.05 ml/hr, Notes: N", 9, 1);
        // 1.25 at 1 kg over a strength of 10 is 0.125, again exact in binary, so 0.13 shows that
        // the half goes away from zero and not to the even 0.12.
        row("infusion undiluted 0.125", "infusion",
            oneEntryRecord(R"("unit":"ml/hr","dose":"1.25")", QStringLiteral(R"("is_vial":"no")")), "1", 10,
            "K: Dose: 0.13 ml/hr, Notes: N");
        // A hair below a half is below it: never rounded up.
        row("syrup just below 0.45", "syrup",
            oneEntryRecord(R"("unit":"ml/kg","dose":"0.04499999999999999")"), "10", 1,
            "K: Dose: 0.4 ml, Notes: N");
        // The product is 1.004999999999999, so the figure stays at 1.00. A rule that first rounded
        // to a few more digits would see 1.005 and go up to 1.01.
        row("sachets just below 1.005", "sachets",
            oneEntryRecord(R"("unit":"sachets/kg","dose":"0.1004999999999999")", max), "10", 1,
            "K: dose: 1.00 sachets, notes: N");
        // 3.499999999999999 rounds to 3 whole suppositories. At two decimals the dose itself would
        // print as 3.50, which seems to call for 4, so the note says "just below 3.50" to keep
        // figure and reason in agreement.
        row("supp just below 3.5", "supp",
            oneEntryRecord(R"("unit":"supp/kg","dose":"0.3499999999999999")", max), "10", 1,
            "K: dose: 3 supp (the dose works out at just below 3.50 supp; rounded to whole suppositories), "
            "notes: N");
        // The gate reads both ends of a span, and refuses from 100000 up.
        row("span high end too large", "syrup", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5-20000")"), "10",
            1, tooLargeLine("ml", "the weight"));
        // The span is written high to low: 5 ml, then 0.01 ml. The check must therefore look at
        // both ends and cannot rely on the first being the smaller.
        row("span high end below 0.1", "syrup", oneEntryRecord(R"("unit":"ml/kg","dose":"0.5-0.001")"), "10",
            1, kBelowTenth);
        // 10000 by 10 is exactly 100000, so the limit itself is already refused. The next row,
        // 99999.9, is the largest figure one decimal can show below it.
        row("100000 ml is refused", "syrup", oneEntryRecord(R"("unit":"ml/kg","dose":"10000")"), "10", 1,
            tooLargeLine("ml", "the weight"));
        row("99999.9 ml is shown", "syrup", oneEntryRecord(R"("unit":"ml/kg","dose":"9999.99")"), "10", 1,
            "K: Dose: 99999.9 ml, Notes: N");
        // Max is set to 200000 here and in the rows below so that capping cannot bring the dose
        // under the limit and hide what is tested.
        row("99999.99 sachets are shown", "sachets",
            oneEntryRecord(R"("unit":"sachets/kg","dose":"9999.999")", QStringLiteral(R"("Max":200000.0)")),
            "10", 1, "K: dose: 99999.99 sachets, notes: N");
        // The limit holds for the figure as shown, after its rounding.
        row("99999.95 ml would show as 100000.0", "syrup",
            oneEntryRecord(R"("unit":"ml/kg","dose":"9999.995")"), "10", 1, tooLargeLine("ml", "the weight"));
        // 99999.995 is below the limit as a number but would print as 100000.00, so the comparison
        // has to follow the rounding to two decimals.
        row("99999.995 sachets would show as 100000.00", "sachets",
            oneEntryRecord(R"("unit":"sachets/kg","dose":"9999.9995")", QStringLiteral(R"("Max":200000.0)")),
            "10", 1, tooLargeLine("sachets", "the weight"));
        row("99999.5 supp would show as 100000", "supp",
            oneEntryRecord(R"("unit":"supp/kg","dose":"9999.95")", QStringLiteral(R"("Max":200000.0)")), "10",
            1, tooLargeLine("suppositories", "the weight"));
        // The counterpart of the row above: 99999.4 rounds down to 99999 and is shown, with the
        // note naming 99999.40.
        row("99999.4 supp shows as 99999", "supp",
            oneEntryRecord(R"("unit":"supp/kg","dose":"9999.94")", QStringLiteral(R"("Max":200000.0)")), "10",
            1,
            "K: dose: 99999 supp (the dose works out at 99999.40 supp; rounded to whole suppositories), "
            "notes: N");
    }
    // Checks the start of the text including the break after it, so a line with something added at
    // its end fails while later blank lines do not matter.
    void exactHalves() {
        QFETCH(QString, rule);
        QFETCH(QString, record);
        QFETCH(QString, weight);
        QFETCH(double, conc);
        QFETCH(double, solvent);
        QFETCH(double, drug);
        QFETCH(QString, line);
        // A weight such as "age 61" is cut after its fourth character and read as months; anything
        // else must be a decimal the parser accepts, since value() is taken without a test.
        const DoseInputs in = figureInputs(weight.startsWith(QLatin1String("age "))
                                               ? exactWeightForAgeMonths(weight.mid(4).toInt())
                                               : ExactNumber::fromDecimalText(weight).value(),
                                           conc, solvent, drug);
        for (const DoseMode mode : {DoseMode::Page, DoseMode::AllDrugs}) {
            const DoseResult r = ruleNamed(rule)(J(record), in, mode);
            QVERIFY2(r.text().startsWith(line + (mode == DoseMode::Page ? "\n\n" : "\n")),
                     qPrintable(r.text()));
            QVERIFY2(r.alerts.isEmpty(), qPrintable(r.alerts.join('|')));
        }
    }

    // The whole-unit rules, for every form counted in units, one dose and each end of a span alike, on
    // the page and on the card: two thirds of a unit and more are raised to one, below that one unit would
    // be more than 1.5 times the dose and no figure shows; whole units round to the nearest; Max caps; a
    // figure that differs from the dose worked out (at two decimals) names it.
    void countedUnits_data() {
        // Crosses every counted form with the same list of cases. Weight and strength are 1 unless
        // a row asks otherwise, so the dose text in the record is the count itself and the
        // expected figures can be read off directly.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("line");
        // "weight" or "strength": that input makes the count two thirds of the dose; else both are 1.
        QTest::addColumn<QString>("twoThirdsBy");
        // The fields describe how a form words and rounds its line; the cases below are written
        // once and adapt to them. Members left out of a table row take the defaults given here, so
        // the order of the fields matters.
        struct Form {
            const char* name;
            const char* rule;
            const char* unit; // the entry's unit: with weight 1 and strength 1 its dose is the count
            const char* word; // after the figure
            const char* one;  // in the notes
            const char* many;
            bool whole;         // whole units (no decimals)
            bool single;        // read as one number only: no span rows
            bool lowerSingle;   // "dose"/"notes" on a single dose
            bool lowerSpan;     // and on a span
            bool hasMax = true; // drops per kilogram have none
            // A 0 leaves out the case of exactly two thirds, because that form's count is not made
            // two thirds by either input.
            char scale = 'w';   // what makes the count two thirds of the dose: the weight, the strength
        };
        const Form forms[] = {
            {"sachets/kg", "sachets", "sachets/kg", "sachets", "sachet", "sachets", false, false, true, true},
            {"sachets", "sachets", "sachets", "sachets", "sachet", "sachets", false, false, true, false},
            {"sachets of another unit", "sachets", "mg", "sachets", "sachet", "sachets", false, true, false,
             false, true, 's'},
            {"supp/kg", "supp", "supp/kg", "supp", "suppository", "suppositories", true, false, true, true},
            {"inhalations/kg", "inhaler", "inhalations/kg", "inhalations", "inhalation", "inhalations", false,
             false, true, true},
            {"inhalations", "inhaler", "inhalations", "inhalations", "inhalation", "inhalations", false,
             false, true, false, true, 0},
            {"actuation", "inhaler", "actuation", "actuation", "actuation", "actuations", false, false, true,
             false, true, 0},
            {"puffs", "inhaler", "puffs", "puffs", "puff", "puffs", false, false, true, false, true, 0},
            {"inhaler, another unit", "inhaler", "vials", "inhalations", "inhalation", "inhalations", false,
             true, false, false, true, 0},
            {"drops/kg", "drops", "drops/kg", "drops", "drop", "drops", true, false, true, false, false},
        };
        for (const Form& f : forms) {
            const QString word = QLatin1String(f.word);
            const QString one = QLatin1String(f.one);
            const QString many = QLatin1String(f.many);
            // Max is passed as text so that its digits reach the record as written, which the rows
            // on 2.005 and 2.345678 depend on. A form without Max gets a record without the
            // member, whatever is passed.
            auto record = [&](const char* dose, const char* max = "4.0") {
                return oneEntryRecord(QStringLiteral(R"("unit":"%1","dose":"%2")")
                                          .arg(QLatin1String(f.unit), QLatin1String(dose)),
                                      f.hasMax ? QStringLiteral(R"("Max":%1)").arg(QLatin1String(max))
                                               : QString());
            };
            // Cuts at the decimal point and does not round: "1.40" becomes "1". A caller whose
            // figure for whole units has another whole part must pass that value itself, as the
            // Max rows do with "4.00" against "4.99".
            auto figure = [&](const char* value) {
                return f.whole ? QString::fromLatin1(value).section(QLatin1Char('.'), 0, 0)
                               : QString::fromLatin1(value);
            };
            // Forms differ in whether they write "Dose" and "Notes" or the lower-case words, and
            // some switch between a single dose and a span. Both words change together, and the
            // note, empty when figure and dose agree, stands before the comma.
            auto doseText = [&](bool span, const QString& figures, const QString& w, const QString& note) {
                const bool lower = span ? f.lowerSpan : f.lowerSingle;
                return QStringLiteral("K: %1: %2 %3%4, %5: N")
                    .arg(lower ? "dose" : "Dose", figures, w, note, lower ? "notes" : "Notes");
            };
            auto row = [&](const char* name, const QString& rec, const QString& line,
                           const QString& twoThirdsBy = QString()) {
                QTest::newRow(qPrintable(QLatin1String(f.name) + QStringLiteral(": ") + QLatin1String(name)))
                    << f.rule << rec << line << twoThirdsBy;
            };
            // The placeholders still open are the dose worked out, the factor, and what the factor
            // refers to: "that" for a single dose, "its lower end" for a span.
            const QString warning = QStringLiteral("K: Warning: This dose works out at %1 ") + word +
                                    QStringLiteral("; one whole ") + one +
                                    QStringLiteral(" is %2 times %3. Use a lower strength or another form.");
            const QString worked =
                QStringLiteral(" (the dose works out at %1 ") + word + QStringLiteral("; %2)");
            const QString raised = QStringLiteral("raised to one whole ") + one;
            const QString rounded = QStringLiteral("rounded to whole ") + many;

            // One unit is 2.00 times half a unit, more than the 1.5 allowed, so a warning without
            // a figure is expected from whole-unit and two-decimal forms alike.
            row("half a unit", record("0.5"), warning.arg("0.50", "2.00", "that"));
            // One unit over 0.075 is 13.333...: the factor is rounded up, never down to 13.33.
            row("the factor rounds up", record("0.075"), warning.arg("0.08", "13.34", "that"));
            // Exactly two thirds is raised (the least dose that one unit does not exceed 1.5 times).
            if (f.scale)
                row("exactly two thirds is raised", record("1"),
                    doseText(false, figure("1.00"), f.whole && one == QLatin1String("drop") ? one : word,
                             worked.arg("0.67", raised)),
                    f.scale == 's' ? QStringLiteral("strength") : QStringLiteral("weight"));
            // 1 over 0.66 is 1.5151..., given as 1.52. Rounding the factor up keeps the warning
            // from understating the excess.
            row("just below two thirds", record("0.66"), warning.arg("0.66", "1.52", "that"));
            // "1 drop", never "1 drops".
            const QString wordForOne = f.whole && one == QLatin1String("drop") ? one : word;
            // One unit is 1.33 times 0.75, within the 1.5 allowed, so the dose is raised and the
            // line says from what.
            row("0.75 is raised", record("0.75"),
                doseText(false, figure("1.00"), wordForOne, worked.arg("0.75", raised)));
            // The dose at two decimals is 1.00 and so is the figure, so no note appears although
            // 0.997 is below one unit.
            row("0.997 rounds to the figure", record("0.997"),
                doseText(false, figure("1.00"), wordForOne, {}));
            // Above one unit the forms part: those with decimals show 1.40 as it is, while
            // whole-unit forms round to 1 and have to explain it.
            row("1.4", record("1.4"),
                doseText(false, figure("1.40"), f.whole ? wordForOne : word,
                         f.whole ? worked.arg("1.40", rounded) : QString()));
            row("an exact whole", record("2"), doseText(false, figure("2.00"), word, {}));
            if (f.hasMax) {
                // A Max of three decimals caps the figure within it, at the form's decimals, and the note
                // writes it as the record does.
                // (Whole units round 2.008 to 2, within it.)
                row("a dose above a Max of three decimals", record("2.008", "2.005"),
                    doseText(false, figure("2.00"), word,
                             worked.arg("2.01", f.whole ? rounded
                                                        : QStringLiteral(
                                                              "capped within the record's Max of 2.005"))));
                // The dose equals Max, so nothing exceeds it yet, but 2.005 would round to 2.01 on
                // the line. The figure is cut to 2.00 so that what is read stays within Max.
                row("a dose at a Max of three decimals, shown above it", record("2.005", "2.005"),
                    doseText(false, figure("2.00"), word,
                             worked.arg("2.01", f.whole ? rounded
                                                        : QStringLiteral(
                                                              "capped within the record's Max of 2.005"))));
                // Max 4.995 would itself round to 5.00, so the cap has to be cut down to 4.99, or
                // to 4 where units are whole.
                row("a dose that would show above Max", record("5", "4.995"),
                    doseText(false, figure(f.whole ? "4.00" : "4.99"), word,
                             worked.arg("5.00",
                                        f.whole
                                            ? "the most whole " + many + " within the record's Max of 4.995"
                                            : QStringLiteral("capped within the record's Max of 4.995"))));
                // The figure is cut to 2.34, since rounding would give 2.35 and pass Max. The note
                // keeps every digit of the record's value.
                row("Max as the record writes it", record("3", "2.345678"),
                    doseText(
                        false, figure(f.whole ? "2.00" : "2.34"), word,
                        worked.arg("3.00",
                                   f.whole ? "the most whole " + many + " within the record's Max of 2.345678"
                                           : QStringLiteral("capped within the record's Max of 2.345678"))));
                // The dose of 2 would be acceptable, but no whole unit fits under a Max of 0.5, so
                // there is no figure to cap to and the entry becomes an error.
                row("Max below one unit", record("2", "0.5"),
                    QStringLiteral(
                        "K: Error: The maximum dose (Max 0.5) is below one %1, dose not calculated.")
                        .arg(one));
                row("Max cap", record("5"),
                    doseText(false, figure("4.00"), word,
                             worked.arg("5.00", QStringLiteral("capped at the record's Max of 4"))));
            }
            // The remaining cases all use spans, which these forms do not read.
            if (f.single)
                continue;
            // The upper end of 1.5 could be shown, but the lower end of 0.5 needs a factor of
            // 2.00, and that alone turns the span into a warning.
            row("span below two thirds at its lower end", record("0.5-1.5"),
                warning.arg("0.50 to 1.50", "2.00", "its lower end"));
            row("span wholly below two thirds", record("0.1-0.5"),
                warning.arg("0.10 to 0.50", "10.00", "its lower end"));
            // A span written high to low: its last piece alone below two thirds is no figure either.
            row("span whose high end alone is below two thirds", record("1-0.5"),
                warning.arg("1.00 to 0.50", "2.00", "its lower end"));
            // Whole-unit forms give "1 to 1": 0.8 is raised and 1.4 rounded down, and the note
            // lists both reasons in that order. With decimals the upper end stays 1.40 and just
            // the raising is named.
            row("span, lower end raised", record("0.8-1.4"),
                doseText(true, figure("1.00") + " to " + figure("1.40"), word,
                         worked.arg("0.80 to 1.40", f.whole ? raised + "; " + rounded : raised)));
            row("span of whole numbers", record("1-3"),
                doseText(true, figure("1.00") + " to " + figure("3.00"), word, {}));
            if (f.hasMax) {
                row("span, Max below one unit", record("1-2", "0.5"),
                    QStringLiteral(
                        "K: Error: The maximum dose (Max 0.5) is below one %1, dose not calculated.")
                        .arg(one));
                // The lower end is below Max and stays at 2. The note quotes both ends as worked
                // out, though one was changed.
                row("span, upper end capped", record("2-6"),
                    doseText(true, figure("2.00") + " to " + figure("4.00"), word,
                             worked.arg("2.00 to 6.00", QStringLiteral("capped at the record's Max of 4"))));
            }
        }
    }
    void countedUnits() {
        QFETCH(QString, rule);
        QFETCH(QString, record);
        QFETCH(QString, line);
        // The weight of two thirds is set as a fraction because the double nearest to 2/3 lies
        // just below it. That would fall under the threshold and give a warning where the row
        // expects the dose to be raised.
        QFETCH(QString, twoThirdsBy);
        DoseInputs in;
        in.weight = 1.0;
        in.concentration = 1.0;
        // A count of two thirds of the dose: a strength of 1.5 where the count divides by it (10 mg at
        // 15 mg a sachet), else the weight 2/3.
        if (twoThirdsBy == QLatin1String("strength"))
            in.concentration = 1.5;
        else if (twoThirdsBy == QLatin1String("weight"))
            in.weight = ExactNumber::fraction(2, 3);
        // The entry's one line, then its blank lines as the form writes them.
        for (const DoseMode mode : {DoseMode::Page, DoseMode::AllDrugs}) {
            const DoseResult r = ruleNamed(rule)(J(record), in, mode);
            // An exact comparison of the first line, so an extra word or a missing note fails; the
            // check after it covers the breaks in the joined text.
            QCOMPARE(r.lines.front().shown(), line);
            QVERIFY2(r.text().startsWith(line + QStringLiteral("\n\n")), qPrintable(r.text()));
            QVERIFY(r.alerts.isEmpty());
        }
    }
    // A negative dose is no dose: the entry's invalid-dose message, never a negative volume.
    void negativeDose_data() {
        // Fixed doses in mg, where the strength divides a negative number: -50 over 50 would give
        // -1 if nothing stopped it.
        QTest::addColumn<QString>("rule");
        QTest::newRow("syrup mg") << "syrup";
        QTest::newRow("vial mg") << "vial";
        QTest::newRow("sachets other unit") << "sachets";
        QTest::newRow("inhaler other unit") << "inhaler";
    }
    // The "-" also separates the ends of a span, so "-50" must be read neither as a span nor as
    // 50. The page puts the message in its alerts and leaves the text empty; the card has no alert
    // and carries the message as its text.
    void negativeDose() {
        QFETCH(QString, rule);
        DoseInputs in;
        in.weight = 10;
        in.concentration = 50;
        in.solventAmount = 5;
        const Json record = J(oneEntryRecord(R"("unit":"mg","dose":"-50")", QStringLiteral(R"("Max":2.0)")));
        const DoseResult page = ruleNamed(rule)(record, in, DoseMode::Page);
        QCOMPARE(page.alerts, QStringList{kInvalidK});
        QCOMPARE(page.text(), QString());
        const DoseResult card = ruleNamed(rule)(record, in, DoseMode::AllDrugs);
        QCOMPARE(card.text(), kInvalidK + "\n");
    }

    // An entry's name is its line's label whole, on the page and on the card, where it holds a ":" too;
    // the dose after it and the notes' own ":" are never one.
    void entryNameIsTheLabel_data() {
        // Covers all nine rules of ruleNamed. Sachets and suppositories get a per-kilogram unit of
        // their own, so that each rule has a dose it can turn into a line.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("unit");
        for (const char* rule : {"syrup", "category", "vitamins", "drops", "inhaler", "vial", "infusion"})
            QTest::newRow(rule) << rule << "ml/kg";
        QTest::newRow("sachets") << "sachets"
                                 << "sachets/kg";
        QTest::newRow("supp") << "supp"
                              << "supp/kg";
    }
    void entryNameIsTheLabel() {
        QFETCH(QString, rule);
        QFETCH(QString, unit);
        DoseInputs in;
        in.weight = 10;
        in.concentration = 50;
        in.solventAmount = 5;
        in.drugAmount = 1;
        // The entry's name and its notes both hold a colon. Ending the label at the first colon
        // would give "Dose 1:", and ending it at the last would take in the dose and part of the
        // notes.
        const Json record = J(QStringLiteral(R"({"Dose 1:2 years":{"unit":"%1","dose":"0.5","notes":"x: y"},)"
                                             R"("Max":4.0})")
                                  .arg(unit));
        const QString label = QStringLiteral("Dose 1:2 years:");
        const DoseResult page = ruleNamed(rule)(record, in, DoseMode::Page);
        QVERIFY2(page.alerts.isEmpty(), qPrintable(page.alerts.join('|')));
        const auto pageSpans = resultLineSpans(page.lines);
        QCOMPARE(pageSpans.front().front().text, label);
        QCOMPARE(pageSpans.front().front().style, SpanStyle::Label);
        // The space after the label belongs to the text that follows, so the label's style ends at
        // its colon.
        QVERIFY2(pageSpans.front().back().text.startsWith(QLatin1String(" ")), qPrintable(page.text()));
        // The card's spans come as one flat list, while the page's are grouped by line, hence the
        // single front() here against two above.
        const auto cardSpans = allDrugsResultSpans(ruleNamed(rule)(record, in, DoseMode::AllDrugs).lines);
        QCOMPARE(cardSpans.front().text, label);
        QCOMPARE(cardSpans.front().style, AllDrugsSpan::Label);
    }

    // A volume is limited by Max only; whole counts (puffs, inhalations, actuations) still start at one.
    void inhalerVolumesAreNeverRaised_data() {
        // Inhaler doses with Max 2.5, in volumes and in counts. The same size of number is treated
        // differently by unit: 0.50 ml is shown as it is, where half an inhalation would give a
        // warning.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<double>("weight");
        QTest::addColumn<QString>("value");
        QTest::newRow("Ventolin nebules 0.03 ml/kg at 3 kg")
            << R"("unit":"ml/kg","dose":"0.03")" << 3.0 << "K: dose: 0.09 ml, notes: N";
        // Equal ends are still written as a span and not folded into one number, and the span
        // changes the capitals of the line.
        QTest::newRow("the same as a span")
            << R"("unit":"ml/kg","dose":"0.03-0.03")" << 3.0 << "K: Dose: 0.09 to 0.09 ml, Notes: N";
        QTest::newRow("0.5 ml") << R"("unit":"ml","dose":"0.5")" << 3.0 << "K: dose: 0.50 ml, notes: N";
        // 0.05 by 60 is 3.00 ml, above Max, so volumes keep the cap and its note even though they
        // are not raised.
        QTest::newRow("ml/kg still capped") << R"("unit":"ml/kg","dose":"0.05")" << 60.0
                                            << "K: dose: 2.50 ml (the dose works out at 3.00 ml; capped at "
                                               "the record's Max of 2.5), notes: N";
        QTest::newRow("puffs start at one")
            << R"("unit":"puffs","dose":"0.7")" << 3.0
            << "K: dose: 1.00 puffs (the dose works out at 0.70 puffs; raised to one whole puff), notes: N";
        // 0.15 by 5 is 0.75 inhalations, above two thirds, so it is raised to one.
        QTest::newRow("inhalations/kg start at one")
            << R"("unit":"inhalations/kg","dose":"0.15")" << 5.0
            << "K: dose: 1.00 inhalations (the dose works out at 0.75 inhalations; raised to one whole "
               "inhalation), notes: N";
        QTest::newRow("a volume below two thirds is shown")
            << R"("unit":"ml/kg","dose":"0.1")" << 5.0 << "K: dose: 0.50 ml, notes: N";
    }
    void inhalerVolumesAreNeverRaised() {
        QFETCH(QString, entry);
        QFETCH(double, weight);
        QFETCH(QString, value);
        DoseInputs in;
        in.weight = weight;
        const DoseResult r = calculateDosageInhalers(J(oneEntryRecord(entry, QStringLiteral(R"("Max":2.5)"))),
                                                     in, DoseMode::Page);
        // Compares the entire text, closing breaks included, so nothing may come before or after
        // the one line.
        QCOMPARE(r.text(), value + QStringLiteral("\n\n"));
    }
};

// Hands out the test object as a plain QObject, since its class is defined in this source file.
// The static is built on the first call and lives until the program ends, so the caller must not
// delete it.
QObject* shownFiguresTest() {
    static TestShownFigures test;
    return &test;
}
#include "tst_shownfigures.moc"
