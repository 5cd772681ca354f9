#include "core/base/workerpool.h"
#include "tst_common.h"
#include "ui/common/pageload.h"
#include "ui/kit/navigator.h"

#include <QLabel>
#include <QTest>
#include <QThreadPool>

using namespace tolvanex;

namespace {

// The body a load builds: a label with the value it was given.
QString bodyText(Page* page) {
    auto* label = qobject_cast<QLabel*>(page->body());
    return label ? label->text() : QString();
}

} // namespace

// A page that opens with the spinner builds its body in the turn after its data have arrived: the load
// counts as running until then, a later start() drops a result that waits, and the page ends with the
// body of the latest data alone.
void TestPageLoad::spinnerBodyComesAfterTheDataAndOnlyTheLatest() {
    TestWindow w = makeTestWindow();
    auto* page = new Page;
    w.nav->push(page);
    auto load = std::make_unique<PageLoad<int>>(page);
    QList<int> built;
    const auto start = [&](int value) {
        load->start(
            PageLoadShows::Spinner, [value] { return Result<int>(value); },
            [&built, page](int v) {
                built << v;
                page->setBody(new QLabel(QString::number(v)));
            },
            [](const QString&) {});
    };
    start(1);
    QVERIFY(load->isLoading());
    // The first read has ended and its result has come in; its body waits for the next turn.
    QVERIFY(workerPool().waitForDone(10000));
    QCoreApplication::sendPostedEvents();
    QVERIFY(load->isLoading());
    QVERIFY(built.isEmpty());
    start(2);
    QTRY_VERIFY(!load->isLoading());
    QCOMPARE(built, QList<int>{2});
    QCOMPARE(bodyText(page), QString("2"));
    // Nothing more comes: the first result was dropped for good.
    QCoreApplication::processEvents();
    QCOMPARE(built, QList<int>{2});
    load.reset();
}

// A page that stays as it is while its data are read takes them in the turn they arrive.
void TestPageLoad::pageThatStaysTakesTheDataAtOnce() {
    TestWindow w = makeTestWindow();
    auto* page = new Page;
    w.nav->push(page);
    PageLoad<int> load(page);
    QList<int> built;
    load.start(
        PageLoadShows::Page, [] { return Result<int>(7); }, [&built](int v) { built << v; },
        [](const QString&) {});
    QVERIFY(workerPool().waitForDone(10000));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(built, QList<int>{7});
    QVERIFY(!load.isLoading());
}
