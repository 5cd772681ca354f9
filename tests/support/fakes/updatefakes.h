#pragma once

// Recording stand-ins for the platform seams of the updater: nothing in a test starts a real program,
// checks a real signature, ends the process or really waits.

#include "core/platform/appexit.h"
#include "core/platform/codesignature.h"
#include "core/platform/commandprocessor.h"
#include "core/update/updateclock.h"
#include "fakes/platformfakes.h"

#include <QList>
#include <QStringList>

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
    bool canInstall() const override { return installable; }
    bool succeed = true;
    bool installable = true;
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

// The updater reads the program clock; tests hand it the fake one.
using FakeUpdateClock = FakeClock;

} // namespace tolvanex
