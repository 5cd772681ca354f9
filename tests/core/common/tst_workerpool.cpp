#include "core/common/workerpool.h"
#include "tst_corecommon.h"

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
