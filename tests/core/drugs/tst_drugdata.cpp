#include "tst_drugdata.h"

#include <QCoreApplication>
#include <QTest>

// Several test classes in one executable.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int failures = 0;
    TestDataSets dataSets;
    failures += QTest::qExec(&dataSets, argc, argv);
    TestDataSetManager manager;
    failures += QTest::qExec(&manager, argc, argv);
    return failures;
}
