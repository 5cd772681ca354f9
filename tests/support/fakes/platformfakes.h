#pragma once

// Recording stand-ins for the platform seams the services carry: nothing in a test opens a real program
// or really waits.

#include "core/platform/clock.h"
#include "core/platform/urllauncher.h"

#include <QList>
#include <QTimer>
#include <QUrl>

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
        QTimer::singleShot(0, context, std::move(fn));
    }
    qint64 ms = 1'700'000'000'000;
    QList<int> waits;
};

} // namespace tolvanex
