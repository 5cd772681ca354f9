#pragma once

// Two writers of one store met at the race point, in one program: the first is held with the store's
// lock taken, before it reads, until the second meets the lock; only then does the first go on. Each
// writer runs on a pool thread; the hooks are cleared again before the answers are handed back.

#include "core/storage/statelock.h"

#include <QFuture>
#include <QSemaphore>
#include <QtConcurrent>
#include <functional>
#include <utility>

namespace tolvanex::testdata {

template <class T>
std::pair<T, T> raceAtTheLock(const std::function<T()>& first, const std::function<T()>& second) {
    QSemaphore firstHeld, secondWaits;
    bool heldOnce = false;
    statefile::StateLock::setHeldHook([&](const QString&) {
        if (std::exchange(heldOnce, true))
            return;
        firstHeld.release();
        secondWaits.acquire();
    });
    statefile::StateLock::setContendedHook([&](const QString&) { secondWaits.release(); });
    QFuture<T> a = QtConcurrent::run(first);
    firstHeld.acquire();
    QFuture<T> b = QtConcurrent::run(second);
    std::pair<T, T> answers{a.result(), b.result()};
    statefile::StateLock::setHeldHook({});
    statefile::StateLock::setContendedHook({});
    return answers;
}

} // namespace tolvanex::testdata
