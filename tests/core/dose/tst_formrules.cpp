// The dose rules of the syrup categories and vitamins, oral drops, sachets and suppositories: every
// worked example of each form, on its page and in the all-drugs form side by side, with the limits
// ("Max", the concentration, the age) that stop a dose from being shown.

#include "core/dose/doselimits.h"
#include "core/dose/oraldropsrule.h"
#include "core/dose/sachetrule.h"
#include "core/dose/syruprule.h"
#include "tst_dose.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

// Stands for a concentration that is not given. NaN is unequal even to itself, so the loops below
// detect it with std::isnan and not with ==.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Puts a "Max" member beside the entry "K". The text of max goes into the JSON as it stands, so a
// caller can pass 2.0, 2, or a quoted "2.0" to test a Max of the wrong type.
QString withMax(const QString& members, const char* max) {
    return oneEntryRecord(members, QStringLiteral(R"("Max":)") + QLatin1String(max));
}

// Columns every table shares; `months` kNoAge leaves both age fields empty.
void columns() {
    // The order here is the order in which add() and the two hand-written all-syrups rows stream
    // their values. Change them together, since a value of the wrong type or a missing one fails
    // the test run.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("allDrugs");
    QTest::addColumn<QString>("record");
    QTest::addColumn<double>("weight");
    QTest::addColumn<int>("months");
    QTest::addColumn<double>("conc");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("alerts");
}

// Body shared by the four row tests. It reads only the rule name, picks the matching function and
// leaves the comparison of the row to checkFormRow.
void check() {
    QFETCH(QString, rule);
    // A name that matches none of the five falls through to calculateDosageAllSyrup, which is how
    // the "allsyrup" rows get there. A new rule needs its own branch here before its rows mean
    // anything.
    checkFormRow(rule == "category"   ? &calculateDosage
                 : rule == "vitamins" ? &calculateDosageVitamins
                 : rule == "drops"    ? &calculateDosageDrops
                 : rule == "sachets"  ? &calculateDosageSachets
                 : rule == "supp"     ? &calculateDosageSupp
                                      : &calculateDosageAllSyrup);
}

// One case on the page and in the all-drugs form; an empty all-drugs text stands for an invalid dose
// of "K" alone (the page's snack bar).
struct Case {
    // Rows fill these members by position in a braced list, so their order is part of how each
    // case is written. pageAlerts comes last because it has a default and most lines with a dose
    // leave it out.
    const char* rule;
    QString record;
    double weight;
    int months;
    double conc;
    QString page;
    QString allDrugs;
    QStringList pageAlerts = {};
};
// Turns one case into two rows with the same inputs, which keeps the page and the all-drugs form
// in step. The rule name goes into the row name, so category and vitamins can share one table
// without equal names.
void add(const char* name, const Case& c) {
    QTest::newRow((QByteArray(c.rule) + " page: " + name).constData())
        << c.rule << false << c.record << c.weight << c.months << c.conc << c.page << c.pageAlerts;
    // Alerts are expected on the page only. In the all-drugs form the list is empty and the
    // message has to be in the text itself.
    QTest::newRow((QByteArray(c.rule) + " all-drugs: " + name).constData())
        << c.rule << true << c.record << c.weight << c.months << c.conc << c.allDrugs << QStringList();
}
// An invalid dose of "K": no text and a snack bar on the page, the message line in the all-drugs form.
void addInvalid(const char* rule, const char* name, const QString& record, double weight, double conc = 50) {
    // The age is fixed at 0 months and the concentration defaults to a usable 50, so the dose text
    // is what makes the entry fail.
    add(name, {rule, record, weight, 0, conc, QString(), kInvalidK + "\n", {kInvalidK}});
}
// A weight of 0 stands for none typed. The message is then the whole all-drugs text, with no line
// break after it and no entry lines.
void addNoWeight(const char* rule, const QString& record) {
    add("no weight", {rule, record, 0, 0, 50, QString(), kNoWeight, {kNoWeight}});
}

} // namespace

// Runs one list of cases through both the category and the vitamins rule, which compute alike but
// differ in the capitals of some lines. In the expected texts a dose per kg is multiplied by the
// weight, and a dose in mg is divided by the concentration to give ml.
void TestFormRules::syrupFamily_data() {
    columns();
    for (const char* rule : {"category", "vitamins"}) {
        // Wrapping rule in a QByteArray compares the characters; == on two plain char pointers
        // would compare addresses.
        const bool vit = QByteArray(rule) == "vitamins";
        // Picks the wording by rule: the first argument for category, the second for vitamins.
        // Cases that pass a plain text expect the same words from both.
        auto line = [&](const char* upper, const char* lower) {
            return QString::fromUtf8(vit ? lower : upper);
        };
        // The three ways to write a span must give one result: 0.5 x 10 = 5.0 and 1 x 10 = 10.0
        // ml.
        for (const char* dose : {"0.5-1", "0.5 to 1", "0.5:1"})
            add((QByteArray("ml/kg span ") + dose).constData(),
                {rule,
                 oneEntryRecord(QStringLiteral(R"("unit":"ml/kg","dose":"%1")").arg(QLatin1String(dose))), 10,
                 0, 50, "K: dose: 5.0 to 10.0 ml, notes: N\n\n", "K: dose: 5.0 to 10.0 ml, notes: N\n\n\n"});
        // 0.25 x 10 = 2.5 ml. The concentration is left out on purpose, because a dose already in
        // ml does not need one.
        add("ml/kg one number", {rule, oneEntryRecord(R"("unit":"ml/kg","dose":"0.25")"), 10, 0, kNone,
                                 line("K: Dose: 2.5 ml, Notes: N\n\n", "K: dose: 2.5 ml, notes: N\n\n"),
                                 line("K: Dose: 2.5 ml, Notes: N\n\n\n", "K: dose: 2.5 ml, notes: N\n\n\n")});
        // 250 / 50 = 5.0 ml. Had the 3 kg been multiplied in, the result would be 15.0.
        add("mg ignores the weight", {rule, oneEntryRecord(R"("unit":"mg","dose":"250")"), 3, 0, 50,
                                      "K: Dose: 5.0 ml, Notes: N\n\n", "K: Dose: 5.0 ml, Notes: N\n\n\n"});
        // Each end is weight x dose / concentration: 12 x 20 / 40 = 6.0 and 12 x 40 / 40 = 12.0
        // ml.
        add("per kg span",
            {rule, oneEntryRecord(R"("unit":"mg/kg","dose":"20-40")"), 12, 0, 40,
             line("K: Dose: 6.0 to 12.0 ml, Notes: N\n\n", "K: dose: 6.0 to 12.0 ml, notes: N\n\n"),
             line("K: Dose: 6.0 to 12.0 ml, Notes: N\n\n\n", "K: dose: 6.0 to 12.0 ml, notes: N\n\n\n")});
        // 10 x 15 / 50 = 3.0 ml, here in lower case for both rules.
        add("per kg one number", {rule, oneEntryRecord(R"("unit":"mg/kg","dose":"15")"), 10, 0, 50,
                                  "K: dose: 3.0 ml, notes: N\n\n", "K: dose: 3.0 ml, notes: N\n\n\n"});
        // The note follows the dose line directly on the page but starts on a new line in the
        // all-drugs form, so each form has its own helper for the expected text.
        add("age note",
            {rule, oneEntryRecord(R"("unit":"mg","dose":"100","age_specific":"yes","age_range":":6m")"), 5, 0,
             20, "K: Dose: 5.0 ml, Notes: N" + pageAgeNote(":6m", "(for age below 6 months)") + "\n\n",
             "K: Dose: 5.0 ml, Notes: N\n" + cardAgeNote(":6m", "(for age below 6 months)") + "\n\n"});
        // "Max" holds a number and not an object, so it must be skipped without being reported as
        // an invalid entry. Empty notes still leave the "Notes: " label.
        add("plain members are passed over",
            {rule, R"({"Max":2.0,"K":{"unit":"mg","dose":"100","notes":""}})", 10, 0, 20,
             "K: Dose: 5.0 ml, Notes: \n\n", "K: Dose: 5.0 ml, Notes: \n\n\n"});
        for (const char* dose : {"0", "", "abc", "5-"})
            addInvalid(
                rule, (QByteArray("invalid dose '") + dose + "'").constData(),
                oneEntryRecord(QStringLiteral(R"("unit":"mg/kg","dose":"%1")").arg(QLatin1String(dose))), 10);
        // These two rules do not look into "range". The word "range" in "dose" is read as a
        // number, fails, and the entry is invalid.
        addInvalid(rule, "a range table is no dose here",
                   oneEntryRecord(R"("unit":"","dose":"range","range":{":12":"1 ml"})"), 10);
        // Only units per kg accept two ends here; with "mg" the whole text has to be one number.
        addInvalid(rule, "mg is never a span", oneEntryRecord(R"("unit":"mg","dose":"100-200")"), 10);
        // Mended: a missing, zero or negative concentration gives an error line, never a number.
        for (const double c : {kNone, 0.0, -24.0}) {
            // The label goes into the row name, which keeps the three concentrations apart when
            // one of them fails.
            const QByteArray cn = std::isnan(c) ? "absent" : QByteArray::number(c);
            add(("mg, concentration " + cn).constData(), {rule, oneEntryRecord(R"("unit":"mg","dose":"250")"),
                                                          10, 0, c, kNoConcK + "\n\n", kNoConcK + "\n\n\n"});
            add(("per kg span, concentration " + cn).constData(),
                {rule, oneEntryRecord(R"("unit":"mg/kg","dose":"10-15")"), 10, 0, c, kNoConcK + "\n\n",
                 kNoConcK + "\n\n\n"});
        }
        // K is refused and L still gets its 100 / 10 = 10.0 ml. The page drops K from the text and
        // reports it as an alert, while the all-drugs form writes the message where K's line would
        // stand, ended by a single line break.
        add("an invalid entry leaves the others",
            {rule,
             R"({"K":{"unit":"mg","dose":"0","notes":""},"L":{"unit":"mg","dose":"100","notes":"x"}})",
             4,
             0,
             10,
             "L: Dose: 10.0 ml, Notes: x\n\n",
             kInvalidK + "\nL: Dose: 10.0 ml, Notes: x\n\n\n",
             {kInvalidK}});
        addNoWeight(rule, oneEntryRecord(R"("unit":"ml/kg","dose":"1")"));
    }
    // The all-syrups rule's range entries need an age in the all-drugs form, which has no age dialog:
    // both fields empty asks for it (mended; it used to look up 0 months), a typed 0 is an age.
    const QString range =
        oneEntryRecord(R"("unit":"","dose":"range","range":{"0:12":"2.5 ml","13:":"5 ml"})");
    // Streamed by hand instead of through add(), because only the all-drugs form is tested with
    // this rule.
    QTest::newRow("all syrups all-drugs: range entry without an age")
        << "allsyrup" << true << range << 10.0 << kNoAge << 50.0 << missingAgeLine("K").shown() + "\n\n\n\n"
        << QStringList();
    // 0 months falls within "0:12", so the first text of the table is shown. Together with the row
    // above this keeps an empty age and a typed 0 apart.
    QTest::newRow("all syrups all-drugs: a typed 0 is an age")
        << "allsyrup" << true << range << 10.0 << 0 << 50.0 << "K: 2.5 ml, notes: N\n\n\n\n"
        << QStringList();
}

void TestFormRules::syrupFamily() {
    check();
}

// Covers doses by weight, fixed doses and tables looked up by age. No row gives a concentration,
// since this rule works in drops and ml throughout.
void TestFormRules::oralDrops_data() {
    columns();
    const char* r = "drops";
    // Pieces joined with "\n": a dose line, then the entry's closing "\n\n" piece.
    auto page = [](const QString& line) {
        return line + "\n\n\n";
    };
    // The all-drugs form ends with one more line break than the page.
    auto all = [](const QString& line) {
        return line + "\n\n\n\n";
    };
    auto both = [&](const char* name, const QString& members, double w, const QString& line) {
        add(name, {r, oneEntryRecord(members), w, 0, kNone, page(line), all(line)});
    };
    // 1 x 10 and 2 x 10 drops. Doses per kg are shown as whole drops, unlike the fixed "drops"
    // doses below, which keep one decimal.
    both("drops/kg span", R"("unit":"drops/kg","dose":"1-2")", 10, "K: Dose: 10 to 20 drops, Notes: N");
    // 12.5 x 1 lies exactly between 12 and 13 and goes up to 13. Because the figure shown differs
    // from the one worked out, the line has to name both.
    both("drops/kg one number rounds half away", R"("unit":"drops/kg","dose":"1")", 12.5,
         "K: dose: 13 drops (the dose works out at 12.50 drops; rounded to whole drops), notes: N");
    // Mended: one decimal, never a rounded whole ml (was 1.0 and 2.0 ml).
    both("ml/kg 7 kg x 0.2", R"("unit":"ml/kg","dose":"0.2")", 7, "K: dose: 1.4 ml, notes: N");
    // 7 x 0.25 = 1.75, shown as 1.8 with one decimal.
    both("ml/kg 7 kg x 0.25", R"("unit":"ml/kg","dose":"0.25")", 7, "K: dose: 1.8 ml, notes: N");
    both("ml/kg span", R"("unit":"ml/kg","dose":"0.1-0.2")", 10, "K: Dose: 1.0 to 2.0 ml, Notes: N");
    both("ml whatever the weight", R"("unit":"ml","dose":"2")", 30, "K: dose: 2.0 ml, notes: N");
    // The weight of 30 kg has no effect: a unit without "/kg" gives the written numbers as they
    // are.
    both("drops span", R"("unit":"drops","dose":"2:3")", 30, "K: Dose: 2.0 to 3.0 drops, Notes: N");
    both("ml span with to", R"("unit":"ml","dose":"1 to 2")", 5, "K: Dose: 1.0 to 2.0 ml, Notes: N");
    both("three pieces show their ends", R"("unit":"ml","dose":"1-2-3")", 5,
         "K: Dose: 1.0 to 3.0 ml, Notes: N");
    // Mended: nothing shows "0.0 ml" or "0 drops".
    both("ml/kg too small to show", R"("unit":"ml/kg","dose":"0.1")", 0.3,
         "K: Error: This dose works out below 0.1 ml, check the weight.");
    // 0.4 x 1 = 0.40 drops, and 1 / 0.4 = 2.50 is the factor in the warning. A warning takes the
    // place of the dose, so the entry is not rounded down to 0 or up to 1.
    both("drops/kg too small to show", R"("unit":"drops/kg","dose":"1")", 0.4,
         "K: Warning: This dose works out at 0.40 drops; one whole drop is 2.50 times that. Use a lower "
         "strength or another form.");
    // A unit this rule has no line for is not checked either, so "abc" raises no message. Only the
    // entry's closing blank piece remains, the same in both forms.
    add("another unit gives only the blank line",
        {r, oneEntryRecord(R"("unit":"mg","dose":"abc")"), 10, 0, kNone, "\n\n", "\n\n"});
    // A zero or unreadable lower end spoils the whole span, even though the upper end of 2 is
    // good.
    for (const char* dose : {"0-2", "a-2", "0"})
        addInvalid(r, (QByteArray("invalid dose ") + dose).constData(),
                   oneEntryRecord(QStringLiteral(R"("unit":"ml","dose":"%1")").arg(QLatin1String(dose))), 10);

    // Range tables by age, both ends of a span included.
    const QString table = oneEntryRecord(R"("unit":"","range":{":12":"2 drops","13:":"4 drops"})");
    // 12 is still inside ":12" and the next row's 13 is already inside "13:", so the two spans
    // meet without a gap or an overlap.
    add("range at 12 months",
        {r, table, 8, 12, kNone, page("K: 2 drops, Notes: N"), all("K: 2 drops, Notes: N")});
    add("range at 13 months",
        {r, table, 8, 13, kNone, page("K: 4 drops, Notes: N"), all("K: 4 drops, Notes: N")});
    // Unlike kNoAge, 0 is looked up: it falls within ":12" and gives the first text.
    add("a typed 0 is an age",
        {r, table, 8, 0, kNone, page("K: 2 drops, Notes: N"), all("K: 2 drops, Notes: N")});
    // Mended: without an age the page asks for it; the all-drugs form writes the request in place of the
    // range lines (both used to compute for 0 months).
    add("no age", {r,
                   table,
                   8,
                   kNoAge,
                   kNone,
                   QString(),
                   all(missingAgeLine("K").shown()),
                   {QString::fromLatin1(kMissingAge)}});
    // The age is asked for only when an entry needs a table lookup, so a record of plain ml doses
    // works without it.
    add("no age is fine without a range entry",
        {r, oneEntryRecord(R"("unit":"ml","dose":"2")"), 8, kNoAge, kNone, page("K: dose: 2.0 ml, notes: N"),
         all("K: dose: 2.0 ml, notes: N")});
    // Every entry of empty unit looks up every table; each range line shows once, where the first stands.
    add("two range entries",
        {r,
         R"({"A":{"unit":"","range":{":12":"2 drops"},"notes":"x"},"B":{"unit":"","range":{":12":"3 drops"},"notes":"y"}})",
         8, 6, kNone, "A: 2 drops, Notes: x\nB: 3 drops, Notes: y\n\n\n\n\n\n",
         "A: 2 drops, Notes: x\n\nB: 3 drops, Notes: y\n\n\n\n\n\n\n"});
    // Mended: only range lines are kept once; each entry keeps its blank line and its own age note.
    add("three entries",
        {r,
         R"({"A":{"unit":"ml","dose":"1","notes":""},"B":{"unit":"ml","dose":"2","notes":""},"C":{"unit":"ml","dose":"3","notes":""}})",
         8, 0, kNone,
         "A: dose: 1.0 ml, notes: \n\n\n\nB: dose: 2.0 ml, notes: \n\n\n\nC: dose: 3.0 ml, notes: \n\n\n",
         "A: dose: 1.0 ml, notes: \n\n\n\n\nB: dose: 2.0 ml, notes: \n\n\n\n\nC: dose: 3.0 ml, notes: "
         "\n\n\n\n"});
    // The note as the page shows it. The all-drugs text in the case below is written out in full,
    // because there the pieces of the note are set apart by further line breaks.
    const QString note =
        QStringLiteral(",\n Is it Age specific ? : Yes\n, Age range: 6m:2y\n (for age in the range of "
                       "6 months and 2 years)");
    // The two notes are identical, so dropping repeated lines would lose the second one. The age
    // range only adds words: 0 months lies outside 6m:2y and both doses are still shown.
    add("a later age-limited entry keeps its note",
        {r,
         R"({"A":{"unit":"ml","dose":"1","notes":"","age_specific":"yes","age_range":"6m:2y"},
             "B":{"unit":"ml","dose":"2","notes":"","age_specific":"yes","age_range":"6m:2y"}})",
         8, 0, kNone,
         "A: dose: 1.0 ml, notes: \n" + note + "\n\n\n\nB: dose: 2.0 ml, notes: \n" + note + "\n\n\n",
         "A: dose: 1.0 ml, notes: \n\n,\n Is it Age specific ? : Yes\n\n, Age range: 6m:2y\n\n (for age in "
         "the range "
         "of 6 months and 2 years)\n\n\n\n\nB: dose: 2.0 ml, notes: \n\n,\n Is it Age specific ? : Yes\n\n, "
         "Age "
         "range: 6m:2y\n\n (for age in the range of 6 months and 2 years)\n\n\n\n"});
    // The weight is checked before the table is used, although a lookup by age does no arithmetic
    // with it.
    addNoWeight(r, table);
}

void TestFormRules::oralDrops() {
    check();
}

// Follows a dose through its limits: it is worked out, capped at the record's Max or raised to one
// whole sachet, and shown with two decimals. Whenever the figure shown was changed by a limit, the
// line also names the dose it works out at.
void TestFormRules::sachets_data() {
    columns();
    const char* r = "sachets";
    // Both forms show the same line here and differ only in the line breaks after it.
    auto both = [&](const char* name, const QString& record, double w, double c, const QString& line) {
        add(name, {r, record, w, 0, c, line + "\n\n", line + "\n\n\n"});
    };
    const QString perKg = R"("unit":"sachets/kg","dose":"0.1")";
    both("per kg at 10 kg", withMax(perKg, "2.0"), 10, kNone, "K: dose: 1.00 sachets, notes: N");
    // 30 x 0.1 = 3.00 lies above the Max of 2, so 2.00 is shown with the reason.
    both("per kg limited to Max", withMax(perKg, "2.0"), 30, kNone,
         "K: dose: 2.00 sachets (the dose works out at 3.00 sachets; capped at the record's Max of 2), "
         "notes: N");
    // A dose raised to one whole sachet says so, naming the dose it works out at.
    both("per kg raised to one", withMax(perKg, "2.0"), 7, kNone,
         "K: dose: 1.00 sachets (the dose works out at 0.70 sachets; raised to one whole sachet), notes: N");
    // In JSON 2 and 2.0 are the same number, so the expected line matches that of the row with
    // 2.0.
    both("Max written as a whole number", withMax(perKg, "2"), 30, kNone,
         "K: dose: 2.00 sachets (the dose works out at 3.00 sachets; capped at the record's Max of 2), "
         "notes: N");
    // 10 x 0.1875 = 1.875, which binary floating point holds exactly, so this is a true tie and
    // tests the rounding itself.
    both("two decimals, half up", withMax(R"("unit":"sachets/kg","dose":"0.1875")", "4.0"), 10, kNone,
         "K: dose: 1.88 sachets, notes: N");
    // Mended: below one sachet Max cannot be raised to one (was 1.00).
    both("Max below one sachet", withMax(perKg, "0.5"), 10, kNone,
         maxBelowOneUnitLine("K", 0.5, QStringLiteral("sachet")).shown());
    both("per kg span", withMax(R"("unit":"sachets/kg","dose":"0.1-0.2")", "4.0"), 10, kNone,
         "K: dose: 1.00 to 2.00 sachets, notes: N");
    // Mended: Max limits both ends of a range (was 2.00 to 4.00).
    both("per kg span limited to Max", withMax(R"("unit":"sachets/kg","dose":"0.1-0.2")", "2.0"), 20, kNone,
         "K: dose: 2.00 to 2.00 sachets (the dose works out at 2.00 to 4.00 sachets; capped at the record's "
         "Max "
         "of 2), notes: N");
    both("span with to", withMax(R"("unit":"sachets/kg","dose":"0.1 to 0.2")", "4.0"), 10, kNone,
         "K: dose: 1.00 to 2.00 sachets, notes: N");
    // Only the outer pieces count: 0.1 x 10 = 1.00 and 0.3 x 10 = 3.00.
    both("three pieces show their ends", withMax(R"("unit":"sachets/kg","dose":"0.1:0.2:0.3")", "4.0"), 10,
         kNone, "K: dose: 1.00 to 3.00 sachets, notes: N");
    // "sachets": w x d / C per piece, a range like a single dose (mended: the range was shown as written).
    both("sachets one number", withMax(R"("unit":"sachets","dose":"50")", "2.0"), 10, 250,
         "K: dose: 2.00 sachets, notes: N");
    // 20 x 1 / 10 = 2.00 and 20 x 2 / 10 = 4.00. The upper end equals Max, and a dose equal to Max
    // gets no remark about a cap.
    both("sachets span", withMax(R"("unit":"sachets","dose":"1-2")", "4.0"), 20, 10,
         "K: Dose: 2.00 to 4.00 sachets, Notes: N");
    // 10 x 25 / 250 = 1.00 stays, while 10 x 50 / 250 = 2.00 is cut to 1.50. Each end is limited
    // by itself, but the remark gives both ends as worked out.
    both("sachets span limited", withMax(R"("unit":"sachets","dose":"25-50")", "1.5"), 10, 250,
         "K: Dose: 1.00 to 1.50 sachets (the dose works out at 1.00 to 2.00 sachets; capped at the record's "
         "Max of 1.5), Notes: N");
    // 500 / 250 = 2.00. The weight is left out for units other than the two sachet units; with it
    // the dose would be 20.
    both("another unit", withMax(R"("unit":"mg","dose":"500")", "4.0"), 10, 250,
         "K: Dose: 2.00 sachets, Notes: N");
    // An entry without a unit is worked out like "mg": 200 / 250 = 0.80, then raised to one.
    both("absent unit", withMax(R"("dose":"200")", "4.0"), 10, 250,
         "K: Dose: 1.00 sachets (the dose works out at 0.80 sachets; raised to one whole sachet), Notes: N");
    addInvalid(r, "another unit is never a span", withMax(R"("unit":"mg","dose":"250-500")", "4.0"), 10, 250);
    for (const char* dose : {"0", "abc"})
        addInvalid(
            r, (QByteArray("invalid dose ") + dose).constData(),
            withMax(QStringLiteral(R"("unit":"sachets/kg","dose":"%1")").arg(QLatin1String(dose)), "2.0"),
            10);
    // Mended: no usable concentration is an error line (a concentration of 0 used to show Max).
    for (const double c : {kNone, 0.0, -5.0}) {
        const QByteArray cn = std::isnan(c) ? "absent" : QByteArray::number(c);
        both(("sachets, concentration " + cn).constData(), withMax(R"("unit":"sachets","dose":"50")", "2.0"),
             10, c, kNoConcK);
        both(("mg, concentration " + cn).constData(), withMax(R"("unit":"mg","dose":"500")", "2.0"), 10, c,
             kNoConcK);
    }
    // A concentration of 0 is an error only for units that divide by it; "sachets/kg" does not.
    both("per kg needs no concentration", withMax(perKg, "2.0"), 10, 0, "K: dose: 1.00 sachets, notes: N");
    // Without a Max the entry gives an error line instead of a dose, although 10 x 0.1 would be a
    // plain 1.00.
    both("no Max", oneEntryRecord(perKg), 10, kNone, missingMaxLine("K").shown());
    // The quotes make Max a JSON string. It is treated as missing and not converted.
    both("Max as text", withMax(perKg, R"("2.0")"), 10, kNone, missingMaxLine("K").shown());
    add("age note",
        {r, withMax(R"("unit":"sachets/kg","dose":"0.1","age_specific":"yes","age_range":":2y")", "2.0"), 10,
         0, kNone, "K: dose: 1.00 sachets, notes: N" + pageAgeNote(":2y", "(for age below 2 years)") + "\n\n",
         "K: dose: 1.00 sachets, notes: N\n" + cardAgeNote(":2y", "(for age below 2 years)") + "\n\n"});
    // C has both a span in "mg" and no concentration. The expected message is about the dose, so
    // the dose check has to come before the concentration check.
    const QString three =
        R"({"A":{"unit":"sachets/kg","dose":"0","notes":""},"B":{"unit":"sachets/kg","dose":"0.1","notes":"x"},
            "C":{"unit":"mg","dose":"1-2","notes":""},"Max":2.0})";
    // Messages keep the order of the entries: A's stands before B's line and C's after it in the
    // all-drugs text, and the page alerts run A, then C.
    add("two invalid entries among three",
        {r,
         three,
         10,
         0,
         kNone,
         "B: dose: 1.00 sachets, notes: x\n\n",
         "Error: Invalid dose value for A.\nB: dose: 1.00 sachets, notes: x\n\n\nError: Invalid dose value "
         "for C.\n",
         {"Error: Invalid dose value for A.", "Error: Invalid dose value for C."}});
    addNoWeight(r, withMax(perKg, "2.0"));
}

void TestFormRules::sachets() {
    check();
}

// Only whole suppositories can be given, so a dose is rounded, kept within Max and shown without
// decimals. Too small a dose gives a warning instead of being raised to one, and a Max below one
// gives its own error line even when the dose is too small as well.
void TestFormRules::suppositories_data() {
    columns();
    const char* r = "supp";
    auto both = [&](const char* name, const QString& record, double w, const QString& line) {
        add(name, {r, record, w, 0, kNone, line + "\n\n", line + "\n\n\n"});
    };
    const QString perKg = R"("unit":"supp/kg","dose":"0.1")";
    // Every whole figure that differs from the dose worked out names it.
    both("rounded down", withMax(perKg, "2.0"), 12,
         "K: dose: 1 supp (the dose works out at 1.20 supp; rounded to whole suppositories), notes: N");
    // 4 x 0.1 = 0.40, and 1 / 0.4 = 2.50 is the factor named. Sachets raise 0.70 to one, but here
    // no dose is shown at all.
    both(
        "below two thirds of one", withMax(perKg, "2.0"), 4,
        "K: Warning: This dose works out at 0.40 supp; one whole suppository is 2.50 times that. Use a lower "
        "strength or another form.");
    // 15 x 0.1 = 1.50 goes up to 2, which the Max of 2 still allows.
    both("half rounds up", withMax(perKg, "2.0"), 15,
         "K: dose: 2 supp (the dose works out at 1.50 supp; rounded to whole suppositories), notes: N");
    // 20 x 0.1 is exactly 2, so nothing was changed and there is no remark.
    both("a whole dose", withMax(perKg, "2.0"), 20, "K: dose: 2 supp, notes: N");
    // 2.60 would round to 3, so it is Max that decides, and the remark speaks of the cap and not
    // of rounding.
    both("limited to Max", withMax(perKg, "2.0"), 26,
         "K: dose: 2 supp (the dose works out at 2.60 supp; capped at the record's Max of 2), notes: N");
    // Mended: the largest whole number not above Max (was 2 and 3).
    both("Max 1.6", withMax(perKg, "1.6"), 30,
         "K: dose: 1 supp (the dose works out at 3.00 supp; the most whole suppositories within the record's "
         "Max of 1.6), notes: N");
    // 2 is the largest whole number within 2.5. Rounding Max itself could give 3 and exceed it.
    both("Max 2.5", withMax(perKg, "2.5"), 30,
         "K: dose: 2 supp (the dose works out at 3.00 supp; the most whole suppositories within the record's "
         "Max of 2.5), notes: N");
    // Mended: raising to one never lifts a dose above Max.
    both("Max below one suppository", withMax(perKg, "0.5"), 4,
         maxBelowOneUnitLine("K", 0.5, QStringLiteral("suppository")).shown());
    both("span", withMax(R"("unit":"supp/kg","dose":"0.1-0.2")", "2.0"), 10,
         "K: dose: 1 to 2 supp, notes: N");
    // 3.00 and 6.00 are both cut to 2. The line keeps its span form even with equal ends.
    both("span limited at both ends", withMax(R"("unit":"supp/kg","dose":"0.1-0.2")", "2.0"), 30,
         "K: dose: 2 to 2 supp (the dose works out at 3.00 to 6.00 supp; capped at the record's Max of 2), "
         "notes: N");
    both("span with to", withMax(R"("unit":"supp/kg","dose":"0.1 to 0.2")", "2.0"), 10,
         "K: dose: 1 to 2 supp, notes: N");
    both("no Max", oneEntryRecord(perKg), 10, missingMaxLine("K").shown());
    for (const char* dose : {"0", "abc"})
        addInvalid(r, (QByteArray("invalid dose ") + dose).constData(),
                   withMax(QStringLiteral(R"("unit":"supp/kg","dose":"%1")").arg(QLatin1String(dose)), "2.0"),
                   10);
    // Any other unit: no dose line, no message, even for a dose that is no number.
    add("another unit", {r, withMax(R"("unit":"supp","dose":"abc")", "1.0"), 10, 0, kNone, "\n\n", "\n\n"});
    // The age note is written apart from the dose line, so it appears even when the unit gives no
    // dose.
    add("another unit keeps its age note",
        {r, withMax(R"("unit":"supp","dose":"1","age_specific":"yes")", "1.0"), 10, 0, kNone,
         pageAgeNote() + "\n\n", cardAgeNote() + "\n\n"});
    // The message for A ends with its own line break, which keeps B's dose from running on in the
    // same line.
    add("an invalid entry on a line of its own",
        {r,
         R"({"A":{"unit":"supp/kg","dose":"0","notes":""},"B":{"unit":"supp/kg","dose":"0.1","notes":""},"Max":2.0})",
         10,
         0,
         kNone,
         "B: dose: 1 supp, notes: \n\n",
         "Error: Invalid dose value for A.\nB: dose: 1 supp, notes: \n\n\n",
         {"Error: Invalid dose value for A."}});
    addNoWeight(r, withMax(perKg, "2.0"));
}

void TestFormRules::suppositories() {
    check();
}
