#pragma once

// The services of a test run, built as main builds them but from fakes: a recording URL launcher, a
// clock that stands still, no updater unless the test gives one, and settings that start as the build's
// and point wherever the test says (the test server on its random port, a test key). While the object
// lives its settings are the ones in force; the earlier ones come back when it goes.

#include "core/config/services.h"
#include "core/net/httpclient.h"
#include "fakes/platformfakes.h"

#include <QNetworkAccessManager>
#include <functional>

namespace tolvanex {

class TestServices {
public:
    using Adjust = std::function<void(AppConfig&)>;

    explicit TestServices(const Adjust& adjust = {}, Updater* updater = nullptr)
        : _services(adjusted(adjust), http, urlLauncher, clock, updater) {}
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    Services& services() { return _services; }
    const AppConfig& config() const { return _services.config(); }

    QNetworkAccessManager network;
    HttpClient http{&network};
    RecordingUrlLauncher urlLauncher;
    FakeClock clock;

private:
    static AppConfig adjusted(const Adjust& adjust) {
        AppConfig config = AppConfig::fromBuild();
        // Pages that embed the image search load it as they open: a test never reaches the internet.
        config.imageSearchUrl = QStringLiteral("http://127.0.0.1:9/search?tbm=isch&q=");
        if (adjust)
            adjust(config);
        return config;
    }

    Services _services;
};

} // namespace tolvanex
