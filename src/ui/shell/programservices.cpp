/*
 * Wires the services of a run: the updater must exist first, because the services take its raw
 * pointer, null with self-updating off.
 */
#include "ui/shell/programservices.h"

namespace tolvanex {

ProgramServices::ProgramServices(SelfUpdate selfUpdate)
    : _updater(selfUpdate == SelfUpdate::On
                   ? std::make_unique<UpdateService>(_http, _commands, _signature, _appExit, _clock)
                   : nullptr)
    , _services(AppConfig::fromBuild(), _http, _urlLauncher, _clock, _updater.get()) {}

ProgramServices::~ProgramServices() = default;

} // namespace tolvanex
