/*
 * Swaps the settings in force on construction and back on destruction; the other parts are only
 * referenced.
 */
#include "core/config/services.h"

#include "core/net/httpclient.h"

namespace tolvanex {

Services::Services(AppConfig config, HttpClient& http, UrlLauncher& urlLauncher, Clock& clock,
                   Updater* updater)
    : _config(std::move(config))
    , _http(http)
    , _urlLauncher(urlLauncher)
    , _clock(clock)
    , _updater(updater)
    , _previous(AppConfig::_install(&_config)) {}

Services::~Services() {
    // Nested objects must go in reverse order of creation, or a dead _config is reinstalled.
    AppConfig::_install(_previous);
}

QNetworkAccessManager& Services::network() const {
    return *_http.manager();
}

} // namespace tolvanex
