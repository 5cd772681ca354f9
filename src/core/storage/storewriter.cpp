/*
 * Keeps one job queue per lock path in a process-wide table and drains it on a detached thread
 * that lives only while there is work. The table's lock covers finding a queue; the queue's own
 * lock covers its jobs and running flag, so one thread at most serves a queue.
 */
#include "core/storage/storewriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace tolvanex::statefile {

namespace {

struct StoreQueue {
    std::mutex lock;
    std::condition_variable drained;
    std::deque<std::function<void()>> jobs;
    bool running = false; // a thread runs the queue (a job in hand counts)
};

struct Writers {
    std::mutex lock;
    QHash<QString, std::shared_ptr<StoreQueue>> queues;
};

Writers& writers() {
    // Left to the end of the process: a writer's thread may still be letting go of its queue then.
    static Writers* all = new Writers;
    return *all;
}

std::shared_ptr<StoreQueue> queueOf(const QString& lockPath) {
    Writers& all = writers();
    std::lock_guard guard(all.lock);
    // The absolute path is the key, so a relative and an absolute spelling share one queue; links
    // are not resolved.
    auto& slot = all.queues[QFileInfo(lockPath).absoluteFilePath()];
    if (!slot)
        slot = std::make_shared<StoreQueue>();
    return slot;
}

void runQueue(std::shared_ptr<StoreQueue> queue) {
    std::unique_lock guard(queue->lock);
    while (!queue->jobs.empty()) {
        std::function<void()> job = std::move(queue->jobs.front());
        queue->jobs.pop_front();
        // The job runs unlocked, so it can queue more for this store without deadlock.
        guard.unlock();
        job();
        job = nullptr; // what it holds goes before the next one runs
        guard.lock();
    }
    // Cleared under the same hold of the lock that saw the queue empty: a job pushed later finds
    // false and starts a new thread.
    queue->running = false;
    queue->drained.notify_all();
}

} // namespace

void queueOnStoreWriter(const QString& lockPath, std::function<void()> job) {
    const std::shared_ptr<StoreQueue> queue = queueOf(lockPath);
    std::lock_guard guard(queue->lock);
    queue->jobs.push_back(std::move(job));
    if (queue->running)
        return;
    queue->running = true;
    std::thread(runQueue, queue).detach();
}

bool storeWriterBusy(const QString& lockPath) {
    const std::shared_ptr<StoreQueue> queue = queueOf(lockPath);
    std::lock_guard guard(queue->lock);
    return queue->running;
}

void answerWhileThere(const QPointer<QObject>& context, std::function<void()> answer) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !context)
        return;
    QMetaObject::invokeMethod(
        app,
        [context, answer = std::move(answer)] {
            // Checked again on the application's thread, as context may go while the event waits.
            if (context)
                answer();
        },
        Qt::QueuedConnection);
}

void finishQueuedWrites() {
    QList<std::shared_ptr<StoreQueue>> queues;
    {
        Writers& all = writers();
        std::lock_guard guard(all.lock);
        // Copied so that the waits below don't hold the table's lock, which a running job needs to
        // queue another.
        queues = all.queues.values();
    }
    for (const std::shared_ptr<StoreQueue>& queue : queues) {
        std::unique_lock guard(queue->lock);
        queue->drained.wait(guard, [&queue] { return !queue->running; });
    }
}

} // namespace tolvanex::statefile
