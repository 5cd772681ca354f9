/*
 * Checks one table row against a dose rule in both page and all-drugs mode, then lets main pass
 * the test objects to the shared runner. A failed page comparison returns early, so the all-drugs
 * run is skipped.
 */
#include "tst_doseforms.h"

#include "testmain.h"

#include <QTest>

void checkBothForms(tolvanex::dose::DoseRule rule, const QString& record,
                    const tolvanex::dose::DoseInputs& in, const QString& pageText,
                    const QStringList& pageAlerts, const QString& allDrugsText) {
    using tolvanex::dose::DoseMode;
    const auto p = rule(J(record), in, DoseMode::Page);
    QCOMPARE(p.text(), pageText);
    QCOMPARE(p.alerts, pageAlerts);
    // The page result is expected to be hidden exactly when the all-drugs text begins with "Error:
    // Please"; other errors, such as an invalid dose, still expect it shown.
    QCOMPARE(p.showResult, !allDrugsText.startsWith(QLatin1String("Error: Please")));
    const auto a = rule(J(record), in, DoseMode::AllDrugs);
    QCOMPARE(a.text(), allDrugsText);
    QVERIFY(a.alerts.isEmpty());
}

void checkRow(tolvanex::dose::DoseRule rule,
              const std::function<void(tolvanex::dose::DoseInputs&)>& amounts) {
    QFETCH(QString, record);
    QFETCH(double, weight);
    QFETCH(double, conc);
    QFETCH(QString, pageText);
    QFETCH(QStringList, pageAlerts);
    QFETCH(QString, allDrugsText);
    tolvanex::dose::DoseInputs in;
    in.weight = weight;
    in.concentration = given(conc);
    // Runs last, so the callback can fetch its form's own columns from the same row and may
    // override the weight or concentration set above.
    amounts(in);
    checkBothForms(rule, record, in, pageText, pageAlerts, allDrugsText);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestInhalerRule inhaler;
    TestVialRule vial;
    TestInfusionRule infusion;
    TestAmountPages pages;
    return tolvanex::testmain::run(argc, argv, {&inhaler, &vial, &infusion, &pages});
}
