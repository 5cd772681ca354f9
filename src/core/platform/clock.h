#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

namespace tolvanex {

// The program's sense of time: now, and waits. One real clock per run, handed out by the services; tests
// hand a fake one so that nothing really waits and time moves only when the test moves it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const;  // milliseconds since the epoch
    virtual QDateTime now() const; // local date and time
    // Runs fn on context's thread after ms milliseconds, unless context is gone by then.
    virtual void after(int ms, QObject* context, std::function<void()> fn);
};

} // namespace tolvanex
