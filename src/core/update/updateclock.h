#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

namespace tolvanex {

// The updater's sense of time: the clock its record throttle and time stamps read, and the waits of the
// installation steps. Tests replace it so that nothing really waits.
class UpdateClock {
public:
    virtual ~UpdateClock() = default;
    virtual qint64 nowMs() const;  // milliseconds since the epoch
    virtual QDateTime now() const; // local date and time
    // Runs fn on context's thread after ms milliseconds, unless context is gone by then.
    virtual void after(int ms, QObject* context, std::function<void()> fn);
};

} // namespace tolvanex
