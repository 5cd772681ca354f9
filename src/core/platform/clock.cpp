/*
 * Reads the system's wall clock, which can jump when it is reset, and leaves waits to Qt's
 * single-shot timer.
 */
#include "core/platform/clock.h"

#include <QTimer>

namespace tolvanex {

qint64 Clock::nowMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

QDateTime Clock::now() const {
    return QDateTime::currentDateTime();
}

void Clock::after(int ms, QObject* context, std::function<void()> fn) {
    QTimer::singleShot(ms, context, std::move(fn));
}

} // namespace tolvanex
