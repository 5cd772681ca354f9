/*
 * Checks the inhaler dose rule with a table of rows. rule_data gives a record, a weight, a
 * concentration and the exact text and alerts expected; rule then feeds the row to
 * calculateDosageInhalers for the page form and the all-drugs form. The all-drugs form runs once
 * more with the concentration set, to show that it changes nothing. Texts are compared whole, so a
 * changed blank, capital or line end in the rule's output fails a row.
 */
#include "core/dose/inhalerrule.h"
#include "tst_doseforms.h"

#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

namespace {

// One entry "K" with the record's "Max" as a JSON literal (none when empty).
QString inhaler(const QString& entryMembers, const QString& max = QStringLiteral("4.0")) {
    // The Max text is pasted in as it stands, so a caller can pass 4.0, a quoted "4" or null and
    // get that JSON type; empty text leaves the member out.
    return oneEntryRecord(entryMembers, max.isEmpty() ? QString() : QStringLiteral(R"("Max":)") + max);
}

} // namespace

void TestInhalerRule::rule_data() {
    // Rows stream their values in this column order and with these types. A plain 20 would be an
    // int and not fit a double column, hence the 20.0 and 1.0 in the rows written out below.
    QTest::addColumn<QString>("record");
    QTest::addColumn<double>("weight");
    QTest::addColumn<double>("conc"); // the all-drugs form's C; the page has none
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<QStringList>("pageAlerts");
    QTest::addColumn<QString>("allDrugsText");

    // Rows made by line expect no alert, even where the text is an Error or a Warning: those stand
    // in the dose text itself.
    const QStringList none;
    // A result of one line: the page closes it with "\n\n", the all-drugs form ends the line first.
    auto line = [&](const char* name, const QString& record, double w, const QString& text, double c = 1.0) {
        QTest::newRow(name) << record << w << c << text + "\n\n" << none << text + "\n\n\n";
    };

    line("puffs, a whole record",
         R"({"Max":4.0,"Maintenance":{"unit":"puffs","dose":"2","notes":"twice daily","age_specific":"no"}})",
         20, "Maintenance: dose: 2.00 puffs, notes: twice daily");
    // 0.1 x 20 kg = 2.00, and the printed unit loses its "/kg".
    line("inhalations/kg", inhaler(members("inhalations/kg", "0.1")), 20,
         "K: dose: 2.00 inhalations, notes: N");
    // A figure capped at Max says so.
    line("inhalations/kg capped at Max", inhaler(members("inhalations/kg", "0.5")), 20,
         "K: dose: 4.00 inhalations (the dose works out at 10.00 inhalations; capped at the record's Max of "
         "4), notes: N");
    // Two thirds of a unit and more are raised to one; below that one unit is over 1.5 times the dose.
    line("inhalations/kg raised to one", inhaler(members("inhalations/kg", "0.15")), 5,
         "K: dose: 1.00 inhalations (the dose works out at 0.75 inhalations; raised to one whole "
         "inhalation), notes: N");
    // 0.1 x 5 = 0.50 is below two thirds, and 1 / 0.50 gives the 2.00 in the warning. The row
    // before, 0.15 x 5 = 0.75, would need a factor of just 1.33 and is raised instead.
    line("inhalations/kg at half a unit", inhaler(members("inhalations/kg", "0.1")), 5,
         "K: Warning: This dose works out at 0.50 inhalations; one whole inhalation is 2.00 times that. Use "
         "a lower strength or another form.");
    // Each end of a span follows the rules of one dose.
    line("inhalations/kg span, upper end capped", inhaler(members("inhalations/kg", "0.1-0.3")), 20,
         "K: dose: 2.00 to 4.00 inhalations (the dose works out at 2.00 to 6.00 inhalations; capped at the "
         "record's Max of 4), notes: N");
    // Both ends are capped one by one, so 6 and 8 both become 4. The result keeps the form of a
    // span and is not folded into a single dose.
    line("span wholly above Max", inhaler(members("puffs", "6-8")), 20,
         "K: Dose: 4.00 to 4.00 puffs (the dose works out at 6.00 to 8.00 puffs; capped at the record's Max "
         "of 4), Notes: N");
    // 0.8 is above two thirds and goes up to 1, while 2 stays; the note still gives both ends as
    // worked out.
    line("span, lower end raised", inhaler(members("puffs", "0.8-2")), 20,
         "K: Dose: 1.00 to 2.00 puffs (the dose works out at 0.80 to 2.00 puffs; raised to one whole puff), "
         "Notes: N");
    // 0.005 x 20 = 0.10 and 0.025 x 20 = 0.50. The lower end decides: 1 / 0.10 = 10.00, so the
    // whole span is refused.
    line("span, lower end below two thirds", inhaler(members("inhalations/kg", "0.005-0.025")), 20,
         "K: Warning: This dose works out at 0.10 to 0.50 inhalations; one whole inhalation is 10.00 times "
         "its lower end. Use a lower strength or another form.");
    // Puffs are not multiplied by the weight: 2 stays 2.00 at 3 kg.
    line("puffs", inhaler(members("puffs", "2")), 3, "K: dose: 2.00 puffs, notes: N");
    line("puffs capped", inhaler(members("puffs", "6")), 3,
         "K: dose: 4.00 puffs (the dose works out at 6.00 puffs; capped at the record's Max of 4), notes: N");
    line("puffs raised", inhaler(members("puffs", "0.7")), 3,
         "K: dose: 1.00 puffs (the dose works out at 0.70 puffs; raised to one whole puff), notes: N");
    // With two decimals 0.997 already reads 1.00, so a note would show the same figure twice.
    line("puffs at 0.997 need no note", inhaler(members("puffs", "0.997")), 3,
         "K: dose: 1.00 puffs, notes: N");
    // Spans print "Dose" and "Notes" with capitals, except for inhalations/kg, which keeps the
    // small letters of a single dose.
    line("puffs span", inhaler(members("puffs", "1-2")), 3, "K: Dose: 1.00 to 2.00 puffs, Notes: N");
    line("ml/kg at 20 kg", inhaler(members("ml/kg", "0.05"), "2.5"), 20, "K: dose: 1.00 ml, notes: N");
    line("ml/kg at 40 kg", inhaler(members("ml/kg", "0.05"), "2.5"), 40, "K: dose: 2.00 ml, notes: N");
    // 0.05 x 60 = 3.00 is over 2.5. The note prints Max without padding, unlike the doses with
    // their two decimals.
    line("ml/kg at 60 kg, capped", inhaler(members("ml/kg", "0.05"), "2.5"), 60,
         "K: dose: 2.50 ml (the dose works out at 3.00 ml; capped at the record's Max of 2.5), notes: N");
    // 0.02 x 20 = 0.40 is left alone: an ml span is not raised to a whole unit as a span of puffs
    // is.
    line("ml/kg span stays below one", inhaler(members("ml/kg", "0.02-0.05"), "2.5"), 20,
         "K: Dose: 0.40 to 1.00 ml, Notes: N");
    line("ml", inhaler(members("ml", "2.5")), 20, "K: dose: 2.50 ml, notes: N");
    // A span may also be written with "to" or, as in the actuation row below, with a colon.
    line("ml span", inhaler(members("ml", "2 to 3")), 20, "K: Dose: 2.00 to 3.00 ml, Notes: N");
    line("actuation", inhaler(members("actuation", "2")), 20, "K: dose: 2.00 actuation, notes: N");
    line("actuation span", inhaler(members("actuation", "1:2")), 20,
         "K: Dose: 1.00 to 2.00 actuation, Notes: N");
    line("inhalations span", inhaler(members("inhalations", "2-4")), 20,
         "K: Dose: 2.00 to 4.00 inhalations, Notes: N");
    // A unit the rule does not know, or none, is shown as inhalations, with capital labels even
    // for a single dose. "Puffs" with a capital P ends up here too.
    line("other unit", inhaler(members("vials", "2")), 20, "K: Dose: 2.00 inhalations, Notes: N");
    line("absent unit", inhaler(R"("dose":"3")"), 20, "K: Dose: 3.00 inhalations, Notes: N");
    line("unit compared exactly", inhaler(members("Puffs", "2")), 20, "K: Dose: 2.00 inhalations, Notes: N");
    // 0.125 x 15 = 1.875, which a double holds exactly, so this is a true tie.
    line("exact half rounds up", inhaler(members("inhalations/kg", "0.125"), "10"), 15,
         "K: dose: 1.88 inhalations, notes: N");
    // The middle piece is not shown but must still be a number: "1-x-3" is among the invalid doses
    // below.
    line("span of three pieces shows the ends", inhaler(members("puffs", "1-2-3")), 20,
         "K: Dose: 1.00 to 3.00 puffs, Notes: N");

    // "inhalations" as one number is d on both forms, whatever C the all-drugs list gives.
    for (const double c : {100.0, 1.0, 0.0, kNone})
        line(qPrintable(QStringLiteral("inhalations with C %1").arg(c)), inhaler(members("inhalations", "2")),
             20, "K: dose: 2.00 inhalations, notes: N", c);

    // No single value goes above Max to reach one unit; a span may stay below one.
    const QString belowOne =
        QStringLiteral("K: Error: The maximum dose (Max 0.5) is below one %1, dose not calculated.");
    line("Max below one, puffs", inhaler(members("puffs", "2"), "0.5"), 20, belowOne.arg("puff"));
    // 0.01 x 20 = 0.20 would fit under 0.5, yet the dose is refused, because one whole inhalation
    // would not.
    line("Max below one, small dose", inhaler(members("inhalations/kg", "0.01"), "0.5"), 20,
         belowOne.arg("inhalation"));
    line("Max below one, other unit", inhaler(members("vials", "2"), "0.5"), 20, belowOne.arg("inhalation"));
    // 0.05 x 20 = 1.00 is cut to 0.50 and 0.20 stays. The span of puffs below gets the error
    // instead, as it is given in whole units.
    line("Max below one, span", inhaler(members("ml/kg", "0.01-0.05"), "0.5"), 20,
         "K: Dose: 0.20 to 0.50 ml (the dose works out at 0.20 to 1.00 ml; capped at the record's Max of "
         "0.5), Notes: N");
    line("Max below one, span of puffs", inhaler(members("puffs", "0.5-2"), "0.5"), 20, belowOne.arg("puff"));
    // Max may equal one: 0.8 is raised to 1 and still fits.
    line("Max exactly one", inhaler(members("puffs", "0.8"), "1"), 20,
         "K: dose: 1.00 puffs (the dose works out at 0.80 puffs; raised to one whole puff), notes: N");

    // Without a usable Max no dose is shown.
    const QString noMax =
        QStringLiteral("K: Error: No valid maximum dose (Max) for this drug, dose not calculated.");
    // Empty text stands for an absent Max, so its row is named "absent". The quoted "4" shows that
    // a number written as text is not taken as a Max.
    for (const char* max : {"", "0", "-2", "\"4\"", "null"})
        line(qPrintable(QStringLiteral("Max %1").arg(QLatin1String(*max ? max : "absent"))),
             inhaler(members("puffs", "2"), QLatin1String(max)), 20, noMax);
    line("Max absent, span", inhaler(members("puffs", "1-2"), ""), 20, noMax);

    // Invalid doses: no line; a snack bar on the page, an error line in the all-drugs text.
    const QStringList invalidK{kInvalidK};
    const QString invalidLine = kInvalidK + "\n";
    // A zero lower end spoils the whole span "0-2", and "2-" fails for its empty last piece.
    for (const char* dose : {"0", "abc", "2-", "1-x-3", "0-2"})
        QTest::newRow(qPrintable(QStringLiteral("invalid dose %1").arg(QLatin1String(dose))))
            << inhaler(members("puffs", dose)) << 20.0 << 1.0 << "" << invalidK << invalidLine;
    // The same unit with the single dose "2" is accepted above; the fallback to inhalations does
    // not cover spans.
    QTest::newRow("a span for another unit is invalid")
        << inhaler(members("vials", "1-2")) << 20.0 << 1.0 << "" << invalidK << invalidLine;
    // Both faults are present, and the expected result names the dose alone, so the dose must be
    // checked before Max.
    QTest::newRow("invalid dose comes before a missing Max")
        << inhaler(members("puffs", "0"), "") << 20.0 << 1.0 << "" << invalidK << invalidLine;
    // K leaves an alert on the page and an error line in the all-drugs text, in entry order; L is
    // still worked out and printed after it.
    QTest::newRow("an invalid entry leaves the others")
        << R"({"Max":4,"K":{"unit":"puffs","dose":"0","notes":""},"L":{"unit":"puffs","dose":"2","notes":"x"}})"
        << 20.0 << 1.0 << "L: dose: 2.00 puffs, notes: x\n\n"
        << invalidK << invalidLine + "L: dose: 2.00 puffs, notes: x\n\n\n";

    // Age notes: the all-drugs form ends each piece with "\n".
    const QString puffs = QStringLiteral("K: dose: 2.00 puffs, notes: N");
    auto ageRow = [&](const char* name, const char* range, const char* reading) {
        // A null range leaves the age_range key out of the record, and the helpers for the
        // expected notes get the same null.
        const QString ageMembers =
            range ? QStringLiteral(R"(,"age_specific":"yes","age_range":"%1")").arg(QLatin1String(range))
                  : QStringLiteral(R"(,"age_specific":"yes")");
        QTest::newRow(name) << inhaler(members("puffs", "2") + ageMembers) << 20.0 << 1.0
                            << puffs + pageAgeNote(range, reading) + "\n\n"
                            << none << puffs + "\n" + cardAgeNote(range, reading) + "\n\n";
    };
    ageRow("age below", ":2y", "(for age below 2 years)");
    ageRow("age between", "6m:2y", "(for age in the range of 6 months and 2 years)");
    ageRow("age older", "5y:", "(for age older than 5 years)");
    ageRow("age specific without a range", nullptr, nullptr);

    // The weight is required even though puffs do not use it. The all-drugs text is the bare
    // message, with no line end.
    QTest::newRow("no weight") << inhaler(members("puffs", "2")) << 0.0 << 1.0 << "" << QStringList{kNoWeight}
                               << kNoWeight;
    // Precautions and Max are not dosing entries, so nothing is printed and no alert is raised.
    QTest::newRow("no dosing entries") << R"({"Precautions":"p","Max":2})" << 10.0 << 1.0 << "" << none << "";
}

void TestInhalerRule::rule() {
    QFETCH(QString, record);
    QFETCH(double, weight);
    QFETCH(double, conc);
    QFETCH(QString, pageText);
    QFETCH(QStringList, pageAlerts);
    QFETCH(QString, allDrugsText);

    // The concentration is left unset here, so the later run with one has a result to agree with.
    DoseInputs page;
    page.weight = weight;
    checkBothForms(&calculateDosageInhalers, record, page, pageText, pageAlerts, allDrugsText);
    // The all-drugs form's C plays no part.
    DoseInputs all = page;
    all.concentration = given(conc);
    QCOMPARE(calculateDosageInhalers(J(record), all, DoseMode::AllDrugs).text(), allDrugsText);
}
