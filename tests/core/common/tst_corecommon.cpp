#include "tst_corecommon.h"

#include "testmain.h"

#include <QCoreApplication>
#include <QTest>
#include <cstring>

// Several test classes in one executable; "--favourites-writer <root>" runs the crash test's child,
// "--work-at-exit" the worker pool's.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--work-at-exit") == 0)
        return runWorkAtExit(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--favourites-writer"))
        return runFavouritesWriter(args.at(2));

    TestFavourites favourites;
    TestSearchMode searchMode;
    TestLatestResult latest;
    TestServiceSettings services;
    TestLargeBuffer largeBuffer;
    TestWorkerPool workerPool;
    TestDataFileDownload downloads;
    return tolvanex::testmain::run(
        argc, argv, {&favourites, &searchMode, &latest, &services, &largeBuffer, &workerPool, &downloads});
}
