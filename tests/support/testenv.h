#pragma once

// A test's private world: Paths redirected into a temporary folder and the run's services built from
// fakes (testservices.h), with the data repository's raw-file base pointed at a test server when one is
// given. Everything is restored when the object goes.

#include "core/storage/paths.h"
#include "core/storage/storewriter.h"
#include "testservices.h"

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

namespace tolvanex {

// Lets every store's writer run out its queue, then hands the answers to the pages: what the pages
// queued is on the disk, and the pages have taken in the answers. No clock: the writers are waited for.
inline void settleWrites() {
    statefile::finishQueuedWrites();
    QCoreApplication::sendPostedEvents();
}

class TestEnv {
public:
    explicit TestEnv(const QString& dataRawBase = QString(), const TestServices::Adjust& adjust = {},
                     Updater* updater = nullptr)
        : _fakes(
              [&](AppConfig& c) {
                  if (!dataRawBase.isEmpty())
                      c.dataRawBase = dataRawBase;
                  if (adjust)
                      adjust(c);
              },
              updater) {
        Paths::redirectForTests(_dir.path());
    }
    ~TestEnv() {
        // The writers' queued changes land in this folder before it goes.
        statefile::finishQueuedWrites();
        Paths::redirectForTests(QString());
    }
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString root() const { return _dir.path(); }
    bool isValid() const { return _dir.isValid(); }

    Services& services() { return _fakes.services(); }
    TestServices& fakes() { return _fakes; }

private:
    QTemporaryDir _dir;
    TestServices _fakes;
};

} // namespace tolvanex
