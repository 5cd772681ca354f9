/*
 * Tests the infusion rule on its own page and in the all-drugs form, from typed amounts to the
 * text shown. The expected doses are weight x dose / M, where M is the strength per ml after
 * mixing: drug amount x concentration / (solvent + drug amount). Each table row holds the inputs,
 * the page's text and alerts, and the all-drugs text, and the test slot at the end runs them all.
 * Refused amounts stop the whole calculation, while a bad dose or concentration affects only its
 * own entry.
 */
#include "core/dose/infusionrule.h"
#include "tst_doseforms.h"

#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

// Filled by position in the rows, in the order weight, solvent, drug amount, concentration.
struct Amounts {
    double weight, solvent, drug, conc; // NaN: not given
};
// With 12 kg and a dose of 0.1 this gives 12 x 0.1 / 4 = 0.30, and with 0.5 it gives 1.50.
constexpr Amounts kMixture{12, 49, 1, 200}; // M = 1 x 200 / 50 = 4 per ml

} // namespace

void TestInfusionRule::rule_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<double>("weight");
    QTest::addColumn<double>("solvent");
    QTest::addColumn<double>("drug");
    QTest::addColumn<double>("conc");
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<QStringList>("pageAlerts");
    QTest::addColumn<QString>("allDrugsText");

    const QStringList none;
    // Streams the five inputs and returns the row still open, so the caller must add the page
    // text, the alerts and the all-drugs text in that order.
    auto row = [](const char* name, const QString& record, const Amounts& in) -> QTestData& {
        return QTest::newRow(name) << record << in.weight << in.solvent << in.drug << in.conc;
    };
    auto line = [&](const char* name, const QString& record, const Amounts& in, const QString& text) {
        row(name, record, in) << text + "\n\n" << none << text + "\n\n\n";
    };

    line("one number", recordWithIsVial(members("mcg/kg/min", "0.1")), kMixture,
         "K: Dose: 0.30 mcg/kg/min, Notes: N");
    line("span", recordWithIsVial(members("mcg/kg/min", "0.1-0.5")), kMixture,
         "K: Dose: 0.30 to 1.50 mcg/kg/min, Notes: N");
    line("span with to", recordWithIsVial(members("mcg/kg/min", "0.1 to 0.5")), kMixture,
         "K: Dose: 0.30 to 1.50 mcg/kg/min, Notes: N");
    line("span with a colon", recordWithIsVial(members("mcg/kg/min", "0.1:0.5")), kMixture,
         "K: Dose: 0.30 to 1.50 mcg/kg/min, Notes: N");
    line("span of three pieces", recordWithIsVial(members("mcg/kg/min", "1-2-3")), kMixture,
         "K: Dose: 3.00 to 9.00 mcg/kg/min, Notes: N");
    // nullptr leaves "is_vial" out of the record, and an entry without it is mixed with solvent
    // like any other.
    line("no is_vial is diluted", recordWithIsVial(members("mcg/kg/min", "0.1"), nullptr), kMixture,
         "K: Dose: 0.30 mcg/kg/min, Notes: N");
    // "is_vial" "no": given undiluted, M = C on both forms; neither amount is read or asked for.
    line("undiluted", recordWithIsVial(members("mg/kg", "2"), "no"), {20, kNone, kNone, 50},
         "K: Dose: 0.80 mg/kg, Notes: N");
    // If the typed amounts were used, M would be 4 x 50 / 5 = 40 and the dose 1.00. The expected
    // 0.80 is 20 x 2 / 50.
    line("undiluted ignores typed amounts", recordWithIsVial(members("mg/kg", "2"), "no"), {20, 1, 4, 50},
         "K: Dose: 0.80 mg/kg, Notes: N");

    // "mg" entries: no line and no dose check, but the age note and the blank line.
    row("mg gives no line", recordWithIsVial(members("mg", "0")), kMixture) << "\n\n" << none << "\n\n";
    row("mg with an age note", recordWithIsVial(members("mg", "150") + R"(,"age_specific":"yes")"), kMixture)
        << pageAgeNote() + "\n\n"
        << none << cardAgeNote() + "\n\n";

    // A concentration that is missing, 0 or negative gives an error line, never a number.
    for (const double c : {kNone, 0.0, -5.0})
        line(qPrintable(QStringLiteral("concentration %1").arg(c)),
             recordWithIsVial(members("mcg/kg/min", "0.1")), {12, 49, 1, c}, kNoConcK);

    // Checks in the order weight, solvent, drug amount; the same words on both forms.
    auto stop = [&](const char* name, const QString& record, const Amounts& in, const char* message) {
        // The page shows no text and one alert; the all-drugs form shows the bare message with no
        // line break after it.
        row(name, record, in) << "" << QStringList{QString::fromLatin1(message)}
                              << QString::fromLatin1(message);
    };
    const QString entry = recordWithIsVial(members("mcg/kg/min", "0.1"));
    // All three amounts are missing, so this row proves that the weight is asked for first.
    stop("nothing typed", entry, {0, kNone, kNone, 200}, qPrintable(kNoWeight));
    stop("no solvent", entry, {12, kNone, 1, 200}, "Error: Please enter a valid solvent amount.");
    stop("solvent 0", entry, {12, 0, 1, 200}, "Error: Please enter a valid solvent amount.");
    stop("no is_vial needs a solvent", recordWithIsVial(members("mcg/kg/min", "0.1"), nullptr),
         {12, kNone, 1, 200}, "Error: Please enter a valid solvent amount.");
    // A drug amount of 0 would make M zero, and the dose is divided by M.
    stop("drug amount 0", entry, {12, 49, 0, 200}, "Error: Please enter a valid drug amount.");
    stop("no drug amount", entry, {12, 49, kNone, 200}, "Error: Please enter a valid drug amount.");

    const QStringList invalidK{kInvalidK};
    const QString invalidLine = kInvalidK + "\n";
    for (const char* dose : {"0", "abc", "5-", "1-x-3"})
        row(qPrintable(QStringLiteral("invalid dose %1").arg(QLatin1String(dose))),
            recordWithIsVial(members("mcg/kg/min", dose)), kMixture)
            << "" << invalidK << invalidLine;
    // The unit "u" is simply repeated in the line. K's message stands between A and B in the
    // all-drugs text and is left out of the page text.
    row("an invalid entry leaves the others",
        R"({"A":{"unit":"u","dose":"0.1","notes":""},"K":{"unit":"u","dose":"0","notes":""},"B":{"unit":"u","dose":"0.5","notes":""}})",
        kMixture)
        << "A: Dose: 0.30 u, Notes: \n\nB: Dose: 1.50 u, Notes: \n\n"
        << invalidK << "A: Dose: 0.30 u, Notes: \n\n\n" + invalidLine + "B: Dose: 1.50 u, Notes: \n\n\n";

    row("age note", recordWithIsVial(members("u", "0.1") + R"(,"age_specific":"yes","age_range":":2y")"),
        kMixture)
        << "K: Dose: 0.30 u, Notes: N" + pageAgeNote(":2y", "(for age below 2 years)") + "\n\n"
        << none << "K: Dose: 0.30 u, Notes: N\n" + cardAgeNote(":2y", "(for age below 2 years)") + "\n\n";
}

// The lambda fills in the two inputs special to infusions. QFETCH works inside it because it looks
// the value up by name in the current row. Both values pass through given() because NaN in the
// table means not given.
void TestInfusionRule::rule() {
    checkRow(&calculateDosageInfusions, [](DoseInputs& in) {
        QFETCH(double, solvent);
        QFETCH(double, drug);
        in.solventAmount = given(solvent);
        in.drugAmount = given(drug);
    });
}
