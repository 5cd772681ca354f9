#pragma once

// Two writers of one store met at the race point, in one program: the first is held with the store's
// lock taken, before it reads, until the second meets the lock; only then does the first go on. Each
// writer runs on a thread of its own, never a pool's: on one processor a pool of one thread would hold
// the second behind the first for ever. The hooks are cleared again before the answers are handed back.

#include "core/storage/statelock.h"

#include <QSemaphore>
#include <functional>
#include <future>
#include <memory>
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
    std::future<T> a = std::async(std::launch::async, first);
    firstHeld.acquire();
    std::future<T> b = std::async(std::launch::async, second);
    std::pair<T, T> answers{a.get(), b.get()};
    statefile::StateLock::setHeldHook({});
    statefile::StateLock::setContendedHook({});
    return answers;
}

// Another program's hold on a store: the lock taken here, and let go once a writer of this program has
// met it (the race point, met through the contended hook on every run).
class HeldElsewhere {
public:
    explicit HeldElsewhere(const QString& lockPath)
        : _lock(std::make_unique<statefile::StateLock>(lockPath, statefile::kWorkerWait)) {
        statefile::StateLock::setContendedHook([this](const QString&) { _met.release(); });
    }
    ~HeldElsewhere() { statefile::StateLock::setContendedHook({}); }
    bool held() const { return _lock->isLocked(); }
    // Waits until the store's writer waits for this lock, then lets it go.
    void letGoOnceMet() {
        _met.acquire();
        statefile::StateLock::setContendedHook({});
        _lock.reset();
    }

private:
    std::unique_ptr<statefile::StateLock> _lock;
    QSemaphore _met;
};

} // namespace tolvanex::testdata
