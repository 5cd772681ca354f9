#pragma once

#include <QtGlobal>

namespace tolvanex {

// When the download record is due to be rewritten: more than 500 ms or more than 1 MiB since the last
// save. Chunks in between only go to the file.
class SaveThrottle {
public:
    static constexpr qint64 intervalMs = 500;
    static constexpr qint64 intervalBytes = 1048576;

    void reset(qint64 nowMs, qint64 received) {
        _lastMs = nowMs;
        _lastBytes = received;
    }
    bool due(qint64 nowMs, qint64 received) const {
        return nowMs - _lastMs > intervalMs || received - _lastBytes > intervalBytes;
    }

private:
    qint64 _lastMs = 0;
    qint64 _lastBytes = 0;
};

} // namespace tolvanex
