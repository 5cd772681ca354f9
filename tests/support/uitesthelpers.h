#pragma once

// Shared by the widget tests: a shown window whose body is a root navigator, so that pages, dialogs
// and the messenger have a real window to live in.

#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"

#include <QApplication>
#include <QPoint>
#include <QSize>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

struct TestWindow {
    std::unique_ptr<QWidget> window;
    tolvanex::Navigator* nav = nullptr;
};

inline TestWindow makeTestWindow(QSize size = QSize(500, 780)) {
    TestWindow w;
    w.window = std::make_unique<QWidget>();
    w.window->resize(size);
    auto* lay = new QVBoxLayout(w.window.get());
    lay->setContentsMargins(0, 0, 0, 0);
    w.nav = new tolvanex::Navigator(w.window.get());
    lay->addWidget(w.nav);
    w.window->show();
    QApplication::setActiveWindow(w.window.get());
    if (!QTest::qWaitForWindowExposed(w.window.get()))
        qWarning("window not exposed");
    return w;
}

// A point just above and left of the dialog's panel: a tap there lands on the dim backdrop.
inline QPoint outsideOf(const tolvanex::ModalOverlay* dialog) {
    return dialog->panel()->geometry().topLeft() - QPoint(10, 10);
}
