#include "core/base/parallel.h"
#include "core/base/workerpool.h"
#include "tst_corebase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__linux__)
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#endif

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

#if defined(__linux__)
namespace {

// The calling thread's own nice value (per thread on Linux).
int niceOfThisThread() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(gettid()));
    return errno == 0 ? nice : -100;
}

} // namespace
#endif

// Work queued on the pool runs niced above the thread that queued it, in every form the program queues
// it; the queuing thread itself stays as it was, also when it runs a job it waits for or joins in a job's
// stretches.
void TestWorkerPool::jobsRunBelowTheThreadsThatQueueThem() {
#if !defined(__linux__)
    QSKIP("nice values are Linux's");
#else
    const int caller = niceOfThisThread();
    QVERIFY(caller != -100);
    const int below = std::min(19, caller + kWorkerNiceIncrement);
    QThreadPool& pool = workerPool();
    const int size = pool.maxThreadCount();

    std::atomic_int queued{-100};
    QSemaphore ran;
    startOnWorkers([&] {
        queued = niceOfThisThread();
        ran.release();
    });
    QVERIFY(ran.tryAcquire(1, 60000));
    QCOMPARE(queued.load(), below);

    QSemaphore started;
    QFuture<int> viaFuture = QtConcurrent::run(&pool, workerJob([&] {
        started.release();
        return niceOfThisThread();
    }));
    QVERIFY(started.tryAcquire(1, 60000)); // on a pool thread, not taken back by the wait below
    QCOMPARE(viaFuture.result(), below);

    // With the pool's one thread held, a job the caller waits for before it has begun runs on the
    // caller, which must not lower itself for it.
    pool.setMaxThreadCount(1);
    QSemaphore held, gate;
    startOnWorkers([&] {
        held.release();
        gate.acquire();
    });
    {
        const auto release = qScopeGuard([&] { // also when a check below fails
            gate.release();
            pool.waitForDone();
            pool.setMaxThreadCount(size);
        });
        QVERIFY(held.tryAcquire(1, 60000));
        QCOMPARE(QtConcurrent::run(&pool, workerJob(niceOfThisThread)).result(), caller);
        QCOMPARE(niceOfThisThread(), caller);
    }

    const pid_t callerThread = gettid();
    std::mutex mutex;
    std::vector<std::pair<pid_t, int>> stretches;
    runStretches(16, [&](size_t) {
        const std::lock_guard<std::mutex> lock(mutex);
        stretches.emplace_back(gettid(), niceOfThisThread());
    });
    QCOMPARE(stretches.size(), size_t(16));
    for (const auto& [thread, nice] : stretches)
        QCOMPARE(nice, thread == callerThread ? caller : below);
    QCOMPARE(niceOfThisThread(), caller);
#endif
}
