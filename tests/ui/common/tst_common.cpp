#include "tst_common.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    TestSearchWidgets search;
    failures += QTest::qExec(&search, argc, argv);
    TestFavouriteWidgets favourites;
    failures += QTest::qExec(&favourites, argc, argv);
    TestManagerPage manager;
    failures += QTest::qExec(&manager, argc, argv);
    return failures;
}
