#pragma once

// The threads the program's own background work runs on: loads, searches, checks of downloaded files,
// tinted pictures and the freeing of large values. They are kept apart from Qt's global pool because
// Qt's painting uses that one from the UI thread: a smooth scale, an image conversion or a fill of many
// spans there is cut into pieces for the global pool and the UI thread waits for all of them, so a
// long load queued on the same pool would hold the frame until it ended. As many threads as the global
// pool has.
//
// The pool's threads run below the UI thread, so that on a busy processor (one core, a machine running
// other work) a load yields the processor to the frame the UI thread is drawing: on Linux each pool
// thread lowers its own scheduling weight (a nice value `kWorkerNiceIncrement` above the process's)
// before the first job it runs; elsewhere the pool's threads start at QThread::LowPriority. Work is
// queued with startOnWorkers() or, for a QtConcurrent::run(&workerPool(), ...), as workerJob(work).

#include <functional>
#include <utility>

class QThreadPool;

namespace tolvanex {

QThreadPool& workerPool();

// How far the pool's threads are niced above the process (Linux). A moderate step, not SCHED_IDLE:
// a thread at idle priority gets nothing while any other process wants the processor, so a load could
// wait without end on a machine busy with other work; at +5 a pool thread still gets a quarter of a
// processor against a busy thread of normal priority, while a UI thread that wakes takes the processor
// from it at once.
inline constexpr int kWorkerNiceIncrement = 5;

// Lowers the calling pool thread below the UI thread, once per thread (see above). Every job queued
// through startOnWorkers() or workerJob() calls it first.
void runBelowUiThread();

// Queues work on the worker pool.
void startOnWorkers(std::function<void()> work);

// work wrapped to run as a job of the worker pool: QtConcurrent::run(&workerPool(), workerJob(work)).
template <typename Work> auto workerJob(Work work) {
    return [work = std::move(work)]() mutable -> decltype(auto) {
        runBelowUiThread();
        return work();
    };
}

} // namespace tolvanex
