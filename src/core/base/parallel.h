#pragma once

// Work on a large file cut into stretches that several threads take at once (decoding, deciphering,
// reading records). Each stretch is its own work: the result is the same whatever the number.

#include <cstddef>
#include <functional>

namespace tolvanex {

// The processors this process may run on (at least one).
unsigned usableProcessors();

// Runs work(0) .. work(count - 1) and returns when all have ended: work(0) on the calling thread, the
// others on the worker pool's threads as they are free, and whatever no pool thread has taken by then on
// the calling thread too (so it never waits for a pool that is busy, even when it runs on the pool
// itself). Threads are not started for the work: on a virtual machine a new thread's stack costs more
// than a megabyte's worth of work. work must not throw.
void runStretchesOnPool(size_t count, const std::function<void(size_t)>& work);

template <class Work> void runStretches(size_t count, const Work& work) {
    if (count <= 1) {
        if (count == 1)
            work(size_t(0));
        return;
    }
    runStretchesOnPool(count, std::function<void(size_t)>(std::cref(work)));
}

} // namespace tolvanex
