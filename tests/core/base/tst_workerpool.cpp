#include "core/base/parallel.h"
#include "core/base/workerpool.h"
#include "tst_corebase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <cstdio>
#include <memory>

using namespace tolvanex;

int runWorkAtExit(int argc, char** argv) {
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    QSemaphore started, gate;
    std::atomic_bool finished{false};
    workerPool().start([&] {
        started.release();
        gate.acquire();
        // Work that still has a little to do once it may go on.
        volatile unsigned sum = 0;
        for (unsigned i = 0; i < 20'000'000; ++i)
            sum = sum + i;
        finished = true;
    });
    started.acquire();
    gate.release();
    app.reset(); // the work is still running here
    std::printf("finished=%d\n", finished ? 1 : 0);
    return 0;
}

// Work still running when the application object goes away ends before it has gone, not while the
// program's statics are torn down.
void TestWorkerPool::workEndsBeforeTheApplication() {
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--work-at-exit")});
    child.start();
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("finished=1"));
}

// Stretches run on the pool's free threads and on the calling thread: with every pool thread held,
// from the UI thread and from a job on the pool itself, all of them still run, each once.
void TestWorkerPool::stretchesEndWhileThePoolIsBusy() {
    QThreadPool& pool = workerPool();
    const int size = pool.maxThreadCount();
    pool.setMaxThreadCount(2);
    QSemaphore held, gate;
    pool.start([&] {
        held.release();
        gate.acquire();
    });
    held.acquire();
    // The pool's other thread runs a job that cuts its own work into stretches.
    std::atomic_int fromJob{0};
    QSemaphore jobDone;
    pool.start([&] {
        runStretches(6, [&](size_t) { fromJob.fetch_add(1); });
        jobDone.release();
    });
    std::vector<int> runs(9, 0);
    runStretches(runs.size(), [&](size_t i) { ++runs[i]; });
    QCOMPARE(runs, std::vector<int>(9, 1));
    QVERIFY(jobDone.tryAcquire(1, 60000));
    QCOMPARE(fromJob.load(), 6);
    gate.release();
    pool.waitForDone();
    pool.setMaxThreadCount(size);
}
