#include "tst_dose.h"

#include <QTest>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    TestDoseText doseText;
    failures += QTest::qExec(&doseText, argc, argv);
    TestSyrupRule syrup;
    failures += QTest::qExec(&syrup, argc, argv);
    TestSelectedDrug selected;
    failures += QTest::qExec(&selected, argc, argv);
    TestCalculatorSession session;
    failures += QTest::qExec(&session, argc, argv);
    return failures;
}
