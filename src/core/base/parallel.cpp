#include "core/base/parallel.h"

#include "core/base/workerpool.h"

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tolvanex {

unsigned usableProcessors() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return unsigned(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void runStretchesOnPool(size_t count, const std::function<void(size_t)>& work) {
    // Shared with the pool's jobs, which may start after everything is done: such a job takes no
    // stretch, so it never reaches `work`, which lives only as long as this call.
    struct Stretches {
        std::atomic<size_t> next{1};
        size_t count = 0;
        const std::function<void(size_t)>* work = nullptr;
        std::mutex mutex;
        std::condition_variable ended;
        size_t done = 0; // of stretches 1 .. count - 1
    };
    auto stretches = std::make_shared<Stretches>();
    stretches->count = count;
    stretches->work = &work;
    const auto takeStretches = [](Stretches& s) {
        for (;;) {
            const size_t i = s.next.fetch_add(1);
            if (i >= s.count)
                return;
            (*s.work)(i);
            const std::lock_guard<std::mutex> lock(s.mutex);
            if (++s.done == s.count - 1)
                s.ended.notify_all();
        }
    };
    QThreadPool& pool = workerPool();
    for (size_t i = 1; i < count; ++i)
        pool.start(workerJob([stretches, takeStretches] { takeStretches(*stretches); }));
    work(0);
    takeStretches(*stretches);
    std::unique_lock<std::mutex> lock(stretches->mutex);
    stretches->ended.wait(lock, [&] { return stretches->done == count - 1; });
}

} // namespace tolvanex
