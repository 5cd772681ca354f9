#pragma once

// A test's private world: Paths redirected into a temporary folder and the data repository's raw-file
// base pointed at a test server. Everything is restored when the object goes.

#include "core/config/appconfig.h"
#include "core/storage/paths.h"

#include <QString>
#include <QTemporaryDir>

namespace tolvanex {

class TestEnv {
public:
    explicit TestEnv(const QString& dataRawBase = QString())
        : _savedConfig(AppConfig::current()) {
        Paths::redirectForTests(_dir.path());
        if (!dataRawBase.isEmpty())
            AppConfig::current().dataRawBase = dataRawBase;
    }
    ~TestEnv() {
        AppConfig::current() = _savedConfig;
        Paths::redirectForTests(QString());
    }
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString root() const { return _dir.path(); }
    bool isValid() const { return _dir.isValid(); }

private:
    QTemporaryDir _dir;
    AppConfig _savedConfig;
};

} // namespace tolvanex
