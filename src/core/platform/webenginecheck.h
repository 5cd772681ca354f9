#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace tolvanex {

// The embedded web engine's sandbox does not run as root: the engine then ends the whole process the
// moment its first view or profile starts, unless its sandbox is turned off (QTWEBENGINE_DISABLE_SANDBOX=1,
// or --no-sandbox among QTWEBENGINE_CHROMIUM_FLAGS). Pages that embed the engine ask first and show the
// reason instead of a view when it cannot start. The program never turns the sandbox off by itself;
// scripts/run does it, and says so, when it is run as root.

// Why the engine cannot start for a process with these properties, or an empty text when it can.
QString webEngineBlockReason(bool runningAsRoot, const QProcessEnvironment& environment);

// The same for this process, decided once.
QString webEngineBlockReason();

} // namespace tolvanex
