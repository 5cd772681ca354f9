#include "core/base/workerpool.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#if defined(__linux__)
#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tolvanex {

namespace {

// Work still running when the application object goes away (a load, a tint) would go on using what
// its end tears down: Qt's own pool, the picture caches, the program's other statics. So that work
// ends first, in the application object's destructor.
void waitForWorkers() {
    workerPool().waitForDone();
}

} // namespace

QThreadPool& workerPool() {
    static QThreadPool pool; // also waits for what still runs when the program ends
    static const bool waitsAtExit = [] {
        qAddPostRoutine(waitForWorkers);
#if !defined(__linux__)
        // Where Qt's priorities map to the system's own (Windows, macOS), the nearest one below normal.
        // On Linux they are nothing under the usual policy (LowPriority) or SCHED_IDLE (IdlePriority).
        pool.setThreadPriority(QThread::LowPriority);
#endif
        return true;
    }();
    (void)waitsAtExit;
    return pool;
}

void runBelowUiThread() {
#if defined(__linux__)
    // The nice value is each thread's own on Linux; a thread may raise its own without any right, and
    // never lower it again, so this is done once, inside the pool's own thread. A thread that is not
    // the pool's (a job run on a thread that waits for it) is left as it is.
    thread_local bool lowered = false;
    if (lowered || !workerPool().contains(QThread::currentThread()))
        return;
    lowered = true;
    const pid_t thread = gettid();
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(thread));
    if (errno == 0)
        (void)setpriority(PRIO_PROCESS, id_t(thread), std::min(19, nice + kWorkerNiceIncrement));
#endif
}

void startOnWorkers(std::function<void()> work) {
    workerPool().start(workerJob(std::move(work)));
}

} // namespace tolvanex
