#include "tst_common.h"

#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace tolvanex;

TestWindow makeTestWindow() {
    TestWindow w;
    w.window = std::make_unique<QWidget>();
    w.window->resize(500, 780);
    auto* lay = new QVBoxLayout(w.window.get());
    lay->setContentsMargins(0, 0, 0, 0);
    w.nav = new Navigator(w.window.get());
    lay->addWidget(w.nav);
    w.window->show();
    QApplication::setActiveWindow(w.window.get());
    if (!QTest::qWaitForWindowExposed(w.window.get()))
        qWarning("window not exposed");
    return w;
}

QPoint outsideOf(const ModalOverlay* dialog) {
    return dialog->panel()->geometry().topLeft() - QPoint(10, 10);
}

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
