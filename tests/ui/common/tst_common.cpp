/*
 * Runs five QObject test suites one after another in a single process, all sharing the one
 * QApplication built first.
 */
#include "tst_common.h"

#include "testmain.h"

#include <QApplication>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestSearchWidgets search;
    TestFavouriteWidgets favourites;
    TestManagerPage manager;
    TestPageLoad load;
    TestTapTiles tiles;
    return tolvanex::testmain::run(argc, argv, {&search, &favourites, &manager, &load, &tiles});
}
