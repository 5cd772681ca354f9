#pragma once

// Work on a large file cut into stretches that several threads take at once (decoding, deciphering,
// reading records). Each stretch is its own work: the result is the same whatever the number.

#include <cstddef>
#include <thread>
#include <vector>

namespace tolvanex {

// The processors this process may run on (at least one).
unsigned usableProcessors();

// Runs work(0) .. work(count - 1), each on a thread of its own but the first, which runs on the calling
// thread; returns when all have ended. work must not throw.
template <class Work> void runStretches(size_t count, const Work& work) {
    std::vector<std::thread> threads;
    threads.reserve(count > 0 ? count - 1 : 0);
    for (size_t i = 1; i < count; ++i)
        threads.emplace_back(work, i);
    if (count > 0)
        work(size_t(0));
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace tolvanex
