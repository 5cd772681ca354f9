#pragma once

// The writer of a store: every store (the state files behind one lock, statelock.h) has one thread of
// its own that runs the changes queued for it one at a time, in the order they were queued. A change
// made on the UI thread is queued here and the UI thread goes on at once; waiting for the lock, reading,
// writing and syncing are the writer's. The writer is not the shared worker pool, so changes that wait
// for a lock another program holds never hold back a load or a search, and a load never holds back a
// change. A writer's thread ends when its queue is empty and starts again with the next change.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

namespace tolvanex::statefile {

// Runs job on the writer of the store whose lock is at lockPath, after every job queued there before.
void queueOnStoreWriter(const QString& lockPath, std::function<void()> job);

// From a writer: runs answer on the application's thread once the events before it are handled, and
// only while context is there (a page closed meanwhile gets no answer). The event goes to the
// application object, which outlives every page, never to context itself, which may go meanwhile.
void answerWhileThere(const QPointer<QObject>& context, std::function<void()> answer);

// Runs work on the writer of the store at lockPath and hands what it gives to done on the
// application's thread (dropped when context is gone).
template <class Work, class Done>
void queueWithAnswer(const QString& lockPath, Work work, QObject* context, Done done) {
    QPointer<QObject> answerTo(context);
    queueOnStoreWriter(lockPath, [work = std::move(work), answerTo, done = std::move(done)]() mutable {
        answerWhileThere(answerTo, [done, result = work()] { done(result); });
    });
}

// Whether the writer of the store at lockPath has a job queued or running.
bool storeWriterBusy(const QString& lockPath);

// Waits until every writer has run its queue (the program's end: nothing queued is left unwritten).
void finishQueuedWrites();

} // namespace tolvanex::statefile
