#pragma once

// Recording stand-ins for the platform seams of the updater: nothing in a test starts a real program,
// checks a real signature, ends the process or really waits.

#include "core/platform/appexit.h"
#include "core/platform/codesignature.h"
#include "core/platform/commandprocessor.h"
#include "core/update/updateclock.h"

#include <QList>
#include <QStringList>
#include <QTimer>

namespace tolvanex {

class FakeCommandProcessor : public CommandProcessor {
public:
    CommandStart startDetached(const QStringList& arguments) override {
        starts << arguments;
        CommandStart s;
        s.started = succeed;
        s.processId = succeed ? 4242 : 0;
        if (!succeed)
            s.error = QStringLiteral("refused by the test");
        return s;
    }
    bool succeed = true;
    QList<QStringList> starts;
};

class FakeCodeSignature : public CodeSignature {
public:
    SignatureCheck verify(const QString& path, const QString& expectedPublisher) override {
        checked << path;
        publishers << expectedPublisher;
        return {verified, verified ? QString() : QStringLiteral("not signed")};
    }
    bool verified = true;
    QStringList checked;
    QStringList publishers;
};

class FakeAppExit : public AppExit {
public:
    void quit(int code) override { codes << code; }
    QList<int> codes;
};

// Time stands still unless a test moves it; every wait is recorded and ends at the next turn of the
// event loop.
class FakeUpdateClock : public UpdateClock {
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
