#include "tst_corecommon.h"

#include "testmain.h"

#include <QCoreApplication>
#include <QTest>

// Several test classes in one executable; "--favourites-writer <root>" runs the crash test's child.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--favourites-writer"))
        return runFavouritesWriter(args.at(2));

    TestFavourites favourites;
    TestSearchMode searchMode;
    TestServiceSettings services;
    TestDataFileDownload downloads;
    return tolvanex::testmain::run(argc, argv, {&favourites, &searchMode, &services, &downloads});
}
