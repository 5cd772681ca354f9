/*
 * Checks the syrup rule by comparing whole result texts, breaks included, together with the alerts
 * raised. One table is built twice, for the page and for the all-drugs card, and the two differ
 * mainly in where a message goes: into an alert or into the text. The runner passes the rule
 * function to a shared checker that works on the current row, then checks whether a result is
 * shown at all. Whether a record needs an age is tested apart from the table.
 */
#include "core/dose/syruprule.h"
#include "tst_dose.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

// NaN stands for a concentration that was not given. It fails every ordered comparison, so a guard
// has to ask whether the value is above 0; asking whether it is 0 or less would let it through.
constexpr double kNoConc = std::numeric_limits<double>::quiet_NaN();

// The spans are in months. "12:36" and the open-ended "24:" overlap on purpose, so an age of 30
// months is covered twice and shows which one is taken.
const char kRangeTable[] =
    R"("unit":"","dose":"range","range":{"0:12":"2.5 ml","12:36":"5 ml","24:":"7.5 ml"})";

} // namespace

void TestSyrupRule::rule_data() {
    QTest::addColumn<bool>("allDrugs");
    QTest::addColumn<QString>("record");
    QTest::addColumn<double>("weight");
    QTest::addColumn<int>("months");
    QTest::addColumn<double>("conc");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("alerts");

    const QStringList none;
    const QStringList invalidK{kInvalidK};
    const QString concError = kNoConcK + "\n\n";

    for (const bool all : {false, true}) {
        // The mode goes into the row name, so the two passes of the loop do not produce rows with
        // equal names.
        const char* m = all ? "all-drugs: " : "page: ";
        auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow((QString::fromLatin1(m) + name).toUtf8());
        };

        row("ml/kg one number") << all << oneEntryRecord(R"("unit":"ml/kg","dose":"0.5")") << 10.0 << 0
                                << 50.0 << "K: Dose: 5.0 ml, Notes: N\n\n"
                                << none;
        // Capitals are part of the expected text and follow no single pattern: ml/kg writes "Dose"
        // for one number and "dose" for a span, while mg/kg does the reverse.
        row("ml/kg span") << all << oneEntryRecord(R"("unit":"ml/kg","dose":"0.5-1")") << 10.0 << 0 << 50.0
                          << "K: dose: 5.0 to 10.0 ml, notes: N\n\n"
                          << none;
        row("ml/kg needs no concentration") << all << oneEntryRecord(R"("unit":"ml/kg","dose":"0.5")") << 10.0
                                            << 0 << kNoConc << "K: Dose: 5.0 ml, Notes: N\n\n"
                                            << none;
        // 12.5 by 0.5 is 6.25, which a double holds exactly, so 6.3 shows that halves go up and
        // not to the even digit.
        row("exact half rounds up") << all << oneEntryRecord(R"("unit":"ml/kg","dose":"0.5")") << 12.5 << 0
                                    << 50.0 << "K: Dose: 6.3 ml, Notes: N\n\n"
                                    << none;
        // 250 mg over 50 mg/ml is 5.0 ml; multiplied by the weight of 3 it would be 15.0.
        row("mg ignores the weight") << all << oneEntryRecord(R"("unit":"mg","dose":"250")") << 3.0 << 0
                                     << 50.0 << "K: Dose: 5.0 ml, Notes: N\n\n"
                                     << none;
        // 10 by 12 over 24 is 5.0 and 15 by 12 over 24 is 7.5.
        row("per kg span") << all << oneEntryRecord(R"("unit":"mg/kg","dose":"10-15")") << 12.0 << 0 << 24.0
                           << "K: Dose: 5.0 to 7.5 ml, Notes: N\n\n"
                           << none;
        row("per kg span with to") << all << oneEntryRecord(R"("unit":"mg/kg","dose":"10 to 15")") << 12.0
                                   << 0 << 24.0 << "K: Dose: 5.0 to 7.5 ml, Notes: N\n\n"
                                   << none;
        row("per kg one number") << all << oneEntryRecord(R"("unit":"mg/kg","dose":"15")") << 10.0 << 0
                                 << 50.0 << "K: dose: 3.0 ml, notes: N\n\n"
                                 << none;
        row("absent unit is a per kg dose")
            << all << oneEntryRecord(R"("dose":"15")") << 10.0 << 0 << 50.0 << "K: dose: 3.0 ml, notes: N\n\n"
            << none;

        // Invalid doses: no line, the message in the page's snack bar or in the all-drugs text.
        const QString invalidText = all ? kInvalidK + "\n" : QString();
        const QStringList invalidAlerts = all ? none : invalidK;
        // "5-x" and "10-" have one readable end. The dose is refused as a whole instead of being
        // shown as that end.
        for (const char* dose : {"0", "5-x", "abc", "10-"})
            row((QByteArray("invalid dose ") + dose).constData())
                << all
                << oneEntryRecord(QStringLiteral(R"("unit":"mg/kg","dose":"%1")").arg(QLatin1String(dose)))
                << 10.0 << 0 << 50.0 << invalidText << invalidAlerts;
        row("mg is never a span") << all << oneEntryRecord(R"("unit":"mg","dose":"100-200")") << 10.0 << 0
                                  << 50.0 << invalidText << invalidAlerts;
        // The bad entry K leaves just its message, in the place its mode uses, and L is still
        // worked out as 1 by 4, or 4.0 ml.
        row("invalid dose does not hide the other entries")
            << all
            << R"({"K":{"unit":"mg","dose":"0","notes":""},"L":{"unit":"ml/kg","dose":"1","notes":"x"}})"
            << 4.0 << 0 << 10.0 << invalidText + "L: Dose: 4.0 ml, Notes: x\n\n"
            << invalidAlerts;

        // A concentration that is missing, 0 or negative never gives a number.
        for (const double c : {kNoConc, 0.0, -24.0}) {
            // NaN is picked out first to give the row a readable name; the two other values are
            // named by their number.
            const QByteArray cn = std::isnan(c) ? "absent" : QByteArray::number(c);
            row(("mg, concentration " + cn).constData())
                << all << oneEntryRecord(R"("unit":"mg","dose":"250")") << 10.0 << 0 << c << concError
                << none;
            // A span divides by the concentration twice but yields a single error line, the same
            // as for one number.
            row(("per kg span, concentration " + cn).constData())
                << all << oneEntryRecord(R"("unit":"mg/kg","dose":"10-15")") << 10.0 << 0 << c << concError
                << none;
            row(("per kg, concentration " + cn).constData())
                << all << oneEntryRecord(R"("unit":"mg/kg","dose":"15")") << 10.0 << 0 << c << concError
                << none;
        }
        // The dose is checked before the concentration, so with both bad the reader is told about
        // the dose alone.
        row("invalid dose wins over a missing concentration")
            << all << oneEntryRecord(R"("unit":"mg","dose":"0")") << 10.0 << 0 << kNoConc << invalidText
            << invalidAlerts;

        // Range tables: the last covering span wins; F, its break, then the entry's own break.
        row("range at 18 months") << all << oneEntryRecord(kRangeTable) << 10.0 << 18 << 50.0
                                  << "K: 5 ml, notes: N\n\n\n\n"
                                  << none;
        row("range at 30 months: the later span wins")
            << all << oneEntryRecord(kRangeTable) << 10.0 << 30 << 50.0 << "K: 7.5 ml, notes: N\n\n\n\n"
            << none;
        // Empty notes drop the whole ", notes:" part in a range line, while a computed dose keeps
        // the word with nothing after it, as the row on plain members shows.
        row("range without notes") << all
                                   << R"({"K":{"unit":"","dose":"range","range":{"0:12":"2 ml"},"notes":""}})"
                                   << 10.0 << 3 << 50.0 << "K: 2 ml\n\n\n\n"
                                   << none;
        // 40 months lies outside the one span. That is reported as the entry's line and not as an
        // alert, even on the page.
        row("range, no span matches")
            << all << R"({"K":{"unit":"","dose":"range","range":{"0:12":"2 ml"},"notes":""}})" << 10.0 << 40
            << 50.0 << "K: No matching age range found\n\n\n\n"
            << none;
        row("range age note between the breaks")
            << all
            << R"({"K":{"unit":"","dose":"range","range":{":6":"1 ml"},"notes":"","age_specific":"yes","age_range":":6m"}})"
            << 5.0 << 2 << 50.0 << "K: 1 ml\n\n" + pageAgeNote(":6m", "(for age below 6 months)") + "\n\n"
            << none;
        row("empty unit with a number is a per kg dose")
            << all << oneEntryRecord(R"("unit":"","dose":"10")") << 10.0 << 0 << 20.0
            << "K: dose: 5.0 ml, notes: N\n\n"
            << none;

        // After a computed dose the age note follows the notes with no break between, unlike the
        // range table, where a pair of breaks comes first.
        row("age note after a dose")
            << all
            << oneEntryRecord(R"("unit":"ml/kg","dose":"0.5","age_specific":"yes","age_range":"2y:5y")")
            << 10.0 << 0 << 50.0
            << "K: Dose: 5.0 ml, Notes: N" +
                   pageAgeNote("2y:5y", "(for age in the range of 2 years and 5 years)") + "\n\n"
            << none;
        row("plain members are passed over")
            << all << R"({"Max":2.0,"is_vial":"no","K":{"unit":"mg","dose":"100","notes":""}})" << 10.0 << 0
            << 20.0 << "K: Dose: 5.0 ml, Notes: \n\n"
            << none;
        row("no dosing entries") << all << R"({"Precautions":"p"})" << 10.0 << 0 << 20.0 << "" << none;
    }

    // Weight not above 0: the page stops with a snack bar; the all-drugs text is the message alone.
    QTest::newRow("page: no weight") << false << oneEntryRecord(R"("unit":"ml/kg","dose":"1")") << 0.0 << 0
                                     << 50.0 << "" << QStringList{kNoWeight};
    // The message stands alone without the breaks that follow an entry, because the rule stops
    // before it reaches the entries.
    QTest::newRow("all-drugs: no weight")
        << true << oneEntryRecord(R"("unit":"ml/kg","dose":"1")") << 0.0 << 0 << 50.0 << kNoWeight << none;
}

void TestSyrupRule::rule() {
    QFETCH(bool, allDrugs);
    QFETCH(double, weight);
    const DoseResult r = checkFormRow(&calculateDosageAllSyrup);
    // The page hides its result just for a missing weight. An invalid dose also leaves the page
    // text empty, yet the result still counts as shown.
    QCOMPARE(r.showResult, allDrugs || weight > 0);
}

// The second record has the same empty unit as the range table but a number for its dose, so an
// empty unit alone must not ask for an age. A record without dosing entries needs none either.
void TestSyrupRule::needsAge() {
    QVERIFY(syrupNeedsAge(J(oneEntryRecord(kRangeTable))));
    QVERIFY(!syrupNeedsAge(J(oneEntryRecord(R"("unit":"","dose":"10")"))));
    QVERIFY(!syrupNeedsAge(J(R"({"Precautions":"p","Max":1.0})")));
}
