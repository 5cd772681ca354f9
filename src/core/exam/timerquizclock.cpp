/*
 * Wires two callbacks to a repeating one-second timer and a one-shot timer; construction starts
 * neither, and both callbacks run from the event loop.
 */
#include "core/exam/timerquizclock.h"

namespace tolvanex {

TimerQuizClock::TimerQuizClock(std::function<void()> onTick, std::function<void()> onBreakOver,
                               QObject* parent)
    : QObject(parent) {
    _countdown.setInterval(1000);
    _countdown.setTimerType(Qt::PreciseTimer);
    _break.setSingleShot(true);
    connect(&_countdown, &QTimer::timeout, this, std::move(onTick));
    connect(&_break, &QTimer::timeout, this, std::move(onBreakOver));
}

} // namespace tolvanex
