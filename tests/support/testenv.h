#pragma once

// A test's private world: Paths redirected into a temporary folder and the run's services built from
// fakes (testservices.h), with the data repository's raw-file base pointed at a test server when one is
// given. Everything is restored when the object goes.

#include "core/storage/paths.h"
#include "testservices.h"

#include <QString>
#include <QTemporaryDir>

namespace tolvanex {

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
    ~TestEnv() { Paths::redirectForTests(QString()); }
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
