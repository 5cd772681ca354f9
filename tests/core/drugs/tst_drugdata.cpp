/*
 * Runs both test objects through one shared runner, whose result becomes the program's exit code.
 */
#include "tst_drugdata.h"

#include "testmain.h"

#include <QCoreApplication>
#include <QTest>

// Several test classes in one executable.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestDataSets dataSets;
    TestDataSetManager manager;
    return tolvanex::testmain::run(argc, argv, {&dataSets, &manager});
}
