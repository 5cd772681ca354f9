#include "tst_corecommon.h"

#include <QCoreApplication>
#include <QTest>

// Several test classes in one executable; "--favourites-writer <root>" runs the crash test's child.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--favourites-writer"))
        return runFavouritesWriter(args.at(2));

    int failures = 0;
    TestFavourites favourites;
    failures += QTest::qExec(&favourites, argc, argv);
    TestSearchMode searchMode;
    failures += QTest::qExec(&searchMode, argc, argv);
    TestLatestResult latest;
    failures += QTest::qExec(&latest, argc, argv);
    TestServiceSettings services;
    failures += QTest::qExec(&services, argc, argv);
    return failures;
}
