#pragma once

// The shared services of a run, built once in main and handed down: MyApp gives them to the route
// table, each route builder gives a page what it uses. Nothing reaches them through a global. Tests build
// the same object from fakes (tests/support/testservices.h).
//
// Services own nothing but the settings; whoever builds them keeps the parts alive for as long as the
// Services (and every page they were handed to) live.

#include "core/config/appconfig.h"

#include <QtGlobal>

class QNetworkAccessManager;

namespace tolvanex {

class Clock;
class HttpClient;
class Updater;
class UrlLauncher;

class Services {
    Q_DISABLE_COPY_MOVE(Services)
public:
    // config becomes the settings in force (AppConfig::current()) until these Services go; the settings
    // that were in force before come back then. updater may be null: a run without self-updating.
    Services(AppConfig config, HttpClient& http, UrlLauncher& urlLauncher, Clock& clock, Updater* updater);
    ~Services();

    // The build's settings, read-only.
    const AppConfig& config() const { return _config; }
    // The UI thread's HTTP client and the one network access manager behind it: every request and
    // download of the UI thread goes through these.
    HttpClient& http() const { return _http; }
    QNetworkAccessManager& network() const;
    UrlLauncher& urlLauncher() const { return _urlLauncher; }
    Clock& clock() const { return _clock; }
    Updater* updater() const { return _updater; }

private:
    const AppConfig _config;
    HttpClient& _http;
    UrlLauncher& _urlLauncher;
    Clock& _clock;
    Updater* _updater;
    const AppConfig* _previous;
};

} // namespace tolvanex
