#pragma once

// Recording stand-ins for the platform seams the services carry: nothing in a test opens a real program
// or really waits.

#include "core/platform/clock.h"
#include "core/platform/urllauncher.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <limits>
#include <utility>

namespace tolvanex {

// Records every address instead of opening it; answers as told.
class RecordingUrlLauncher : public UrlLauncher {
public:
    bool launch(const QUrl& url) override {
        launched << url;
        return succeed && canLaunch(url);
    }
    bool succeed = true;
    QList<QUrl> launched;
};

// Time stands still unless a test moves it; every wait is recorded and ends at the next turn of the
// event loop.
class FakeClock : public Clock {
public:
    qint64 nowMs() const override { return ms; }
    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(ms); }
    void after(int wait, QObject* context, std::function<void()> fn) override {
        waits << wait;
        if (wait >= holdFrom) {
            held.append({QPointer<QObject>(context), std::move(fn)});
            return;
        }
        QTimer::singleShot(0, context, std::move(fn));
    }
    // Waits of holdFrom ms or more are held until runHeld(): for a test that makes the time pass itself.
    void runHeld() {
        const auto due = std::exchange(held, {});
        for (const auto& [context, fn] : due)
            if (context)
                fn();
    }
    qint64 ms = 1'700'000'000'000;
    QList<int> waits;
    int holdFrom = std::numeric_limits<int>::max();
    QList<std::pair<QPointer<QObject>, std::function<void()>>> held;
};

} // namespace tolvanex
