#include "tst_corebase.h"

#include "testmain.h"

#include <QCoreApplication>
#include <QTest>
#include <cstring>

// Several test classes in one executable; "--work-at-exit" runs the worker pool test's child.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--work-at-exit") == 0)
        return runWorkAtExit(argc, argv);
    QCoreApplication app(argc, argv);

    TestLatestResult latest;
    TestLargeBuffer largeBuffer;
    TestWorkerPool workerPool;
    return tolvanex::testmain::run(argc, argv, {&latest, &largeBuffer, &workerPool});
}
