#pragma once

// Shared by the widget tests: a shown window whose body is a root navigator, so that pages, dialogs
// and the messenger have a real window to live in.

#include "ui/kit/alertdialog.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/kit/style.h"

#include <QApplication>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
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

// A question whose action destroys data, answered as a user presses Return where it put the focus: the
// action `action` shows in the danger colour, and Return closes the question without pressing it. What
// is wrong, or empty; the caller then sees that the data is still there.
inline QString returnOnDestructiveQuestion(tolvanex::AlertDialog* ask, const QString& action) {
    if (!ask)
        return QStringLiteral("no question");
    const auto* destroys = ask->findChild<QPushButton*>(tolvanex::AlertDialog::buttonObjectName(action));
    if (!destroys)
        return QStringLiteral("no action ") + action;
    if (destroys->property("variant").toString() != QLatin1String(tolvanex::Variant::danger))
        return action + QStringLiteral(" is not in the danger colour");
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != ask && !ask->isAncestorOf(focus)))
        return QStringLiteral("the focus is not in the question");
    QPointer<tolvanex::AlertDialog> open(ask);
    QTest::keyClick(focus, Qt::Key_Return);
    if (!QTest::qWaitFor([&open] { return !open; }))
        return QStringLiteral("Return left the question open");
    return QString();
}
