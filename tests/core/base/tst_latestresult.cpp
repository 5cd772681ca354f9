#include "core/base/latestresult.h"
#include "core/base/offthreadfree.h"
#include "core/base/workerpool.h"
#include "tst_corebase.h"

#include <QFutureWatcher>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

using namespace tolvanex;

Q_DECLARE_METATYPE(QList<int>)

void TestLatestResult::deliveries_data() {
    QTest::addColumn<int>("runs");
    QTest::addColumn<QList<int>>("finishOrder"); // the order in which the runs' work may end
    QTest::addColumn<QString>("gone");           // "", "context", "helper" or "cancel", before any work ends
    QTest::addColumn<QList<int>>("delivered");

    QTest::newRow("one run") << 1 << QList<int>{0} << "" << QList<int>{0};
    QTest::newRow("stale result ending first is dropped") << 2 << QList<int>{0, 1} << "" << QList<int>{1};
    QTest::newRow("stale result ending last is dropped") << 2 << QList<int>{1, 0} << "" << QList<int>{1};
    QTest::newRow("rapid re-queries deliver only the last")
        << 5 << QList<int>{3, 0, 4, 2, 1} << "" << QList<int>{4};
    QTest::newRow("destroyed page gets nothing") << 2 << QList<int>{1, 0} << "context" << QList<int>{};
    QTest::newRow("gone helper delivers nothing") << 1 << QList<int>{0} << "helper" << QList<int>{};
    QTest::newRow("cancelled run delivers nothing") << 2 << QList<int>{0, 1} << "cancel" << QList<int>{};
}

void TestLatestResult::deliveries() {
    QFETCH(int, runs);
    QFETCH(QList<int>, finishOrder);
    QFETCH(QString, gone);
    QFETCH(QList<int>, delivered);

    // Each run's work waits for its own gate, so the test decides the order in which they end. Every
    // run blocks a pool thread until its gate opens, so the pool must hold all of them at once whatever
    // the machine's core count; and every gate opens when the row ends, even when it fails early, so no
    // worker is left waiting (the executable would never exit).
    QThreadPool* pool = &workerPool();
    const int poolSize = pool->maxThreadCount();
    pool->setMaxThreadCount(std::max(poolSize, runs + 1));
    auto gates = std::make_shared<std::array<QSemaphore, 8>>();
    const auto openAll = qScopeGuard([gates, pool, poolSize] {
        for (QSemaphore& gate : *gates)
            gate.release();
        pool->waitForDone();
        pool->setMaxThreadCount(poolSize);
    });
    auto context = std::make_unique<QObject>();
    auto latest = std::make_unique<LatestResult<int>>(context.get());
    QList<int> got;
    std::vector<std::unique_ptr<QFutureWatcher<int>>> ended;
    for (int i = 0; i < runs; ++i) {
        QFuture<int> f = latest->run(
            [gates, i] {
                (*gates)[i].acquire();
                return i;
            },
            [&got](int v) { got << v; });
        // Watched after the helper's own watcher, so its signal comes after the helper has decided.
        ended.push_back(std::make_unique<QFutureWatcher<int>>());
        ended.back()->setFuture(f);
    }
    QVERIFY(latest->isRunning());
    if (gone == "context")
        context.reset();
    else if (gone == "helper")
        latest.reset();
    else if (gone == "cancel")
        latest->cancel();

    for (int i : finishOrder) {
        QSignalSpy done(ended[i].get(), &QFutureWatcherBase::finished);
        (*gates)[i].release();
        QVERIFY(done.wait(5000));
    }
    QCOMPARE(got, delivered);
    if (latest)
        QVERIFY(!latest->isRunning());
}

// A delivery may start the next run; the helper is then busy with that one.
void TestLatestResult::deliveryStartsNextRun() {
    QObject context;
    LatestResult<QString> latest(&context);
    QStringList got;
    std::function<void(QString)> deliver = [&](QString v) {
        got << v;
        if (got.size() == 1)
            latest.run([] { return QStringLiteral("second"); }, deliver);
    };
    latest.run([] { return QStringLiteral("first"); }, deliver);
    QTRY_COMPARE(got, QStringList({"first", "second"}));
    QVERIFY(!latest.isRunning());
}

namespace {
struct FreedOn {
    explicit FreedOn(std::atomic<QThread*>* where)
        : thread(where) {}
    FreedOn(const FreedOn&) = delete;
    FreedOn& operator=(const FreedOn&) = delete;
    ~FreedOn() { thread->store(QThread::currentThread()); }
    std::atomic<QThread*>* thread;
};
} // namespace

// The last reference let go on the UI thread frees the value on a worker; on a worker, right there.
void TestLatestResult::largeValuesAreFreedOffTheUiThread() {
    std::atomic<QThread*> freedOn{nullptr};
    auto value = makeSharedFreedOffUiThread<FreedOn>(&freedOn);
    std::shared_ptr<const FreedOn> other = value;
    value.reset();
    QVERIFY(freedOn.load() == nullptr); // still held
    other.reset();
    QTRY_VERIFY(freedOn.load() != nullptr);
    QVERIFY(freedOn.load() != QThread::currentThread());

    freedOn = nullptr;
    QThread* worker = nullptr;
    auto onWorker = makeSharedFreedOffUiThread<FreedOn>(&freedOn);
    std::unique_ptr<QThread> thread(QThread::create([&] {
        worker = QThread::currentThread();
        onWorker.reset();
    }));
    thread->start();
    QVERIFY(thread->wait(30000));
    QVERIFY(freedOn.load() == worker);
}

// Qt's painting cuts a smooth scale or a large fill into pieces for its global pool and waits for them
// on the UI thread; the program's own work (a run, a free) never takes a thread of that pool, so a long
// load cannot hold up a frame.
void TestLatestResult::workStaysOffQtsGlobalPool() {
    QObject context;
    LatestResult<int> latest(&context);
    std::atomic<int> onWorkers{0}, onGlobal{0};
    const auto where = [&] {
        (workerPool().contains(QThread::currentThread()) ? onWorkers : onGlobal) += 1;
    };
    latest.run(
        [&] {
            where();
            return 1;
        },
        [](int) {});
    struct Noted {
        explicit Noted(std::function<void()> f)
            : note(std::move(f)) {}
        Noted(const Noted&) = delete;
        Noted& operator=(const Noted&) = delete;
        ~Noted() { note(); }
        std::function<void()> note;
    };
    auto value = makeSharedFreedOffUiThread<Noted>(where);
    value.reset();
    QTRY_COMPARE(onWorkers.load() + onGlobal.load(), 2);
    QCOMPARE(onGlobal.load(), 0);
    workerPool().waitForDone();
}
