#include "tst_dose.h"

#include "testmain.h"

#include <QTest>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestDoseText doseText;
    TestSyrupRule syrup;
    TestSelectedDrug selected;
    TestCalculatorSession session;
    TestFormRules forms;
    return tolvanex::testmain::run(argc, argv, {&doseText, &syrup, &selected, &session, &forms});
}
