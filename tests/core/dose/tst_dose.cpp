/*
 * Turns one data row into rule inputs, checks the result's text and alerts, and hands this
 * program's test objects to a shared runner.
 */
#include "tst_dose.h"

#include "testmain.h"

#include <QTest>
#include <algorithm>
#include <cmath>

tolvanex::dose::DoseResult checkFormRow(tolvanex::dose::DoseRule rule) {
    using namespace tolvanex::dose;
    QFETCH(bool, allDrugs);
    QFETCH(QString, record);
    QFETCH(double, weight);
    QFETCH(int, months);
    QFETCH(double, conc);
    QFETCH(QString, text);
    QFETCH(QStringList, alerts);
    DoseInputs in;
    in.weight = weight;
    in.ageGiven = months != kNoAge;
    // 30 months become 2 years and 6 months; the -1 of kNoAge is clamped to 0, so only ageGiven
    // tells it from a newborn.
    in.years = std::max(months, 0) / 12;
    in.months = std::max(months, 0) % 12;
    if (!std::isnan(conc))
        in.concentration = conc;
    const DoseResult r = rule(J(record), in, allDrugs ? DoseMode::AllDrugs : DoseMode::Page);
    // A failed QCOMPARE executes a bare return, which needs a void function; r is still returned
    // afterwards.
    [&] {
        QCOMPARE(r.text(), text);
        QCOMPARE(r.alerts, alerts);
    }();
    return r;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestDoseText doseText;
    TestSyrupRule syrup;
    TestSelectedDrug selected;
    TestCalculatorSession session;
    TestFormRules forms;
    return tolvanex::testmain::run(argc, argv,
                                   {&doseText, &syrup, &selected, &session, &forms, shownFiguresTest()});
}
