/*
 * Takes the time from the system clock and delays from single-shot Qt timers, which are dropped
 * once their context object is destroyed.
 */
#include "core/update/updateclock.h"

#include <QTimer>

namespace tolvanex {

qint64 UpdateClock::nowMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

QDateTime UpdateClock::now() const {
    return QDateTime::currentDateTime();
}

void UpdateClock::after(int ms, QObject* context, std::function<void()> fn) {
    QTimer::singleShot(ms, context, std::move(fn));
}

} // namespace tolvanex
