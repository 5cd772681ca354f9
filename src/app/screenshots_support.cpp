/*
 * Keeps the Qt event loop turning while a caller waits, and holds the small file, typing and
 * calculator-opening steps the screenshot writers share.
 */
#include "screenshots_support.h"

#include "core/dose/selecteddrugstate.h"
#include "core/dose/selectionpages.h"
#include "ui/calc/drugselectionpage.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/kit/navigator.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QThread>

namespace tolvanex::screenshots {

void settleUntil(const std::function<bool()>& ready, int ms) {
    QDeadlineTimer deadline(ms);
    // A timeout looks the same as success to the caller, who must test the condition again where
    // it matters. The deadline is checked first, so with 0 ms ready is not called.
    while (!deadline.hasExpired() && !ready()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    // One last round delivers events queued while the condition was becoming true.
    QApplication::processEvents();
}

void pause(int ms) {
    settleUntil([] { return false; }, ms);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void typeText(QLineEdit* field, const char* text) {
    field->setText(QString::fromLatin1(text));
    // QLineEdit emits textEdited only for user edits, not for setText, so it is sent by hand.
    Q_EMIT field->textEdited(field->text());
}

SingleDrugCalculatorPage* openCalculator(Navigator* nav, dose::SelectionPage from, const char* trade,
                                         const Settle& settle) {
    auto* selection = DrugSelectionPage::create(from);
    nav->push(selection);
    settle([&] { return selection->loaded(); });
    const Json* record = dose::recordByTradeName(selection->nameList(), QString::fromUtf8(trade));
    if (!record)
        return nullptr;
    // Choosing the record is expected to put the calculator on top of nav, where the next line
    // looks for it.
    selection->choose(*record);
    auto* page = qobject_cast<SingleDrugCalculatorPage*>(nav->top());
    if (!page)
        return nullptr;
    settle([&] { return page->session().loaded(); });
    return page;
}

} // namespace tolvanex::screenshots
