#pragma once

#include "core/config/services.h"
#include "core/net/httpclient.h"
#include "core/platform/appexit.h"
#include "core/platform/clock.h"
#include "core/platform/codesignature.h"
#include "core/platform/commandprocessor.h"
#include "core/update/updateservice.h"
#include "ui/shell/desktopurllauncher.h"

#include <QNetworkAccessManager>
#include <memory>

namespace tolvanex {

// The real services of a run, on the real network and platform, with the build's settings. main builds
// one after the application object and before the window, so it outlives every page. Without
// self-updating (the screenshot tool) the services carry no updater.
class ProgramServices {
    Q_DISABLE_COPY_MOVE(ProgramServices)
public:
    enum class SelfUpdate { On, Off };
    explicit ProgramServices(SelfUpdate selfUpdate = SelfUpdate::On);
    ~ProgramServices();

    Services& services() { return _services; }

private:
    QNetworkAccessManager _network;
    HttpClient _http{&_network};
    DesktopUrlLauncher _urlLauncher;
    Clock _clock;
    SystemCommandProcessor _commands;
    SystemCodeSignature _signature;
    SystemAppExit _appExit;
    std::unique_ptr<UpdateService> _updater;
    Services _services;
};

} // namespace tolvanex
