/*
 * Checks one dose calculation against a table in which each row gives a drug record, the weight,
 * solvent and concentration, and the exact text expected on two forms. The data method builds the
 * rows, mostly through two helpers: one for results that print a dose line, one for input that is
 * refused with a message. The test method then hands the calculation to the shared row checker and
 * adds only the solvent. Spacing, letter case and line breaks are all part of the expected text.
 */
#include "core/dose/vialrule.h"
#include "tst_doseforms.h"

#include <QTest>

using namespace tolvanex;
using namespace tolvanex::dose;

void TestVialRule::rule_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<double>("weight");
    QTest::addColumn<double>("solvent"); // NaN: never typed
    QTest::addColumn<double>("conc");    // NaN: the name list gives none
    QTest::addColumn<QString>("pageText");
    QTest::addColumn<QStringList>("pageAlerts");
    QTest::addColumn<QString>("allDrugsText");

    const QStringList none;
    // The same dose text is expected on both forms, but followed by two line breaks on the page
    // and by three in the text for all drugs.
    auto line = [&](const char* name, const QString& record, double w, double s, double c,
                    const QString& text) {
        QTest::newRow(name) << record << w << s << c << text + "\n\n" << none << text + "\n\n\n";
    };

    // A vial: C 500 mg in the vial, dissolved in S 5 ml, so 100 mg per ml.
    line("vial ml/kg is w x d", recordWithIsVial(members("ml/kg", "0.1")), 10, 5, 500,
         "K: dose: 1.0 ml, notes: N");
    line("vial ml/kg span", recordWithIsVial(members("ml/kg", "0.1-0.2")), 10, 5, 500,
         "K: Dose: 1.0 to 2.0 ml, Notes: N");
    // 250 mg of the 500 mg in the vial is half of it, so half of the 5 ml: 2.5 ml. The next row
    // changes only the weight and must print the same volume.
    line("vial mg is d / C x S", recordWithIsVial(members("mg", "250")), 10, 5, 500,
         "K: dose: 2.5 ml, notes: N");
    line("vial mg ignores the weight", recordWithIsVial(members("mg", "250")), 33, 5, 500,
         "K: dose: 2.5 ml, notes: N");
    // 10 kg x 15 mg/kg = 150 mg, and 150 / 500 x 5 = 1.5 ml.
    line("vial per kg", recordWithIsVial(members("mg/kg", "15")), 10, 5, 500, "K: Dose: 1.5 ml, Notes: N");
    line("vial per kg span", recordWithIsVial(members("mg/kg", "10-20")), 10, 5, 500,
         "K: Dose: 1.0 to 2.0 ml, Notes: N");
    line("span written with to", recordWithIsVial(members("mg/kg", "10 to 20")), 10, 5, 500,
         "K: Dose: 1.0 to 2.0 ml, Notes: N");
    line("span written with a colon", recordWithIsVial(members("mg/kg", "10:20")), 10, 5, 500,
         "K: Dose: 1.0 to 2.0 ml, Notes: N");
    // Only the outer pieces make the range: 5 gives 0.5 ml and 15 gives 1.5 ml. The middle piece
    // is not printed, yet it must be a number, as the invalid dose 5-x-15 further down shows.
    line("span of three pieces", recordWithIsVial(members("mg/kg", "5-10-15")), 10, 5, 500,
         "K: Dose: 0.5 to 1.5 ml, Notes: N");
    line("absent unit is per kg", recordWithIsVial(R"("dose":"15")"), 10, 5, 500,
         "K: Dose: 1.5 ml, Notes: N");
    // 12.5 x 0.5 = 6.25, which a double holds exactly, so this is a true tie. Rounding halves to
    // the even digit would print 6.2.
    line("exact half rounds up", recordWithIsVial(members("ml/kg", "0.5")), 12.5, 5, 500,
         "K: dose: 6.3 ml, notes: N");
    // "yes", absent or any other text: a vial on both forms.
    line("no is_vial is a vial", recordWithIsVial(members("mg/kg", "15"), nullptr), 10, 5, 500,
         "K: Dose: 1.5 ml, Notes: N");
    line("another is_vial text is a vial", recordWithIsVial(members("mg/kg", "15"), "maybe"), 10, 5, 500,
         "K: Dose: 1.5 ml, Notes: N");

    // An ampoule: C per ml, S = 1 whatever was typed.
    line("ampoule per kg", recordWithIsVial(members("mg/kg", "2"), "no"), 12, kNone, 40,
         "K: Dose: 0.6 ml, Notes: N");
    line("ampoule mg", recordWithIsVial(members("mg", "20"), "no"), 12, kNone, 40,
         "K: dose: 0.5 ml, notes: N");
    // The volume is 12 x 0.15 = 1.8 ml; the concentration of 4 takes no part in it.
    line("ampoule ml/kg", recordWithIsVial(members("ml/kg", "0.15"), "no"), 12, kNone, 4,
         "K: dose: 1.8 ml, notes: N");
    // 12 x 2 / 40 = 0.6 ml. If the typed 7 were used as the solvent, the result would be 4.2 ml.
    line("ampoule ignores a typed solvent", recordWithIsVial(members("mg/kg", "2"), "no"), 12, 7, 40,
         "K: Dose: 0.6 ml, Notes: N");

    // Checks before any entry, in this order; the two forms word them differently.
    auto stop = [&](const char* name, const QString& record, double w, double s, double c,
                    const char* pageMsg, const char* allMsg) {
        // A refused input leaves the page text empty and puts the message in the alerts, while the
        // other form gets its message as the text itself, with no line break after it.
        QTest::newRow(name) << record << w << s << c << "" << QStringList{QString::fromLatin1(pageMsg)}
                            << QString::fromLatin1(allMsg);
    };
    // Weight, solvent and concentration are all unusable here, so the message also shows that the
    // weight is checked first.
    stop("no weight", recordWithIsVial(members("mg", "20")), 0, kNone, kNone, qPrintable(kNoWeight),
         qPrintable(kNoWeight));
    stop("solvent never typed", recordWithIsVial(members("mg", "20")), 10, kNone, 500,
         "Error: Please enter a solvent amount.", "Error: Please enter a valid solvent amount.");
    stop("solvent 0", recordWithIsVial(members("ml/kg", "0.1")), 10, 0, 500,
         "Error: Please enter a solvent amount.", "Error: Please enter a valid solvent amount.");
    stop("no is_vial asks for the solvent", recordWithIsVial(members("mg", "20"), nullptr), 10, kNone, 500,
         "Error: Please enter a solvent amount.", "Error: Please enter a valid solvent amount.");
    // NaN, zero and a negative number are all refused, even for an ml/kg dose whose volume does
    // not depend on the concentration.
    for (const double c : {kNone, 0.0, -40.0}) {
        stop(qPrintable(QStringLiteral("vial, concentration %1").arg(c)),
             recordWithIsVial(members("ml/kg", "0.1")), 10, 5, c,
             "Error: Please enter a valid global concentration.",
             "Error: Please enter a valid concentration.");
        // The solvent is not given either, so getting the concentration message shows that an
        // ampoule does not ask for a solvent.
        stop(qPrintable(QStringLiteral("ampoule, concentration %1").arg(c)),
             recordWithIsVial(members("mg", "20"), "no"), 10, kNone, c,
             "Error: Please enter a valid global concentration.",
             "Error: Please enter a valid concentration.");
    }

    const QStringList invalidK{kInvalidK};
    const QString invalidLine = kInvalidK + "\n";
    // These rows stream 10.0 and not 10 because QTest requires the streamed type to match the
    // column. The helpers above convert through their double parameters instead.
    for (const char* dose : {"0", "abc", "5-", "5-x-15"})
        QTest::newRow(qPrintable(QStringLiteral("invalid dose %1").arg(QLatin1String(dose))))
            << recordWithIsVial(members("mg/kg", dose)) << 10.0 << 5.0 << 500.0 << "" << invalidK
            << invalidLine;
    QTest::newRow("mg is never a span")
        << recordWithIsVial(members("mg", "10-20")) << 10.0 << 5.0 << 500.0 << "" << invalidK << invalidLine;
    // K is reported and L is still calculated: 100 / 500 x 5 = 1.0 ml. The is_vial key sits beside
    // the entries but must not produce a line of its own.
    QTest::newRow("an invalid entry leaves the others")
        << R"({"K":{"unit":"mg","dose":"0","notes":""},"L":{"unit":"mg","dose":"100","notes":"x"},"is_vial":"yes"})"
        << 10.0 << 5.0 << 500.0 << "L: dose: 1.0 ml, notes: x\n\n"
        << invalidK << invalidLine + "L: dose: 1.0 ml, notes: x\n\n\n";

    // On the page the note follows the dose text directly. In the other text it takes a line of
    // its own, so two line breaks follow it there instead of three.
    QTest::newRow("age note") << recordWithIsVial(members("mg", "250") +
                                                  R"(,"age_specific":"yes","age_range":"6m:2y")")
                              << 10.0 << 5.0 << 500.0
                              << "K: dose: 2.5 ml, notes: N" +
                                     pageAgeNote("6m:2y", "(for age in the range of 6 months and 2 years)") +
                                     "\n\n"
                              << none
                              << "K: dose: 2.5 ml, notes: N\n" +
                                     cardAgeNote("6m:2y", "(for age in the range of 6 months and 2 years)") +
                                     "\n\n";
    QTest::newRow("age specific without a range")
        << recordWithIsVial(members("mg", "250") + R"(,"age_specific":"yes")") << 10.0 << 5.0 << 500.0
        << "K: dose: 2.5 ml, notes: N" + pageAgeNote() + "\n\n"
        << none << "K: dose: 2.5 ml, notes: N\n" + cardAgeNote() + "\n\n";
}

void TestVialRule::rule() {
    // The solvent is fetched here, inside the callback, and passes through given because NaN in
    // that column means a field that was not typed in.
    checkRow(&calculateDosageInjections, [](DoseInputs& in) {
        QFETCH(double, solvent);
        in.solventAmount = given(solvent);
    });
}
