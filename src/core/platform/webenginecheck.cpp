/*
 * Works out whether the web engine can start, from the process's user and its environment. The
 * version with parameters holds the rule and can be called for any combination; the one without
 * feeds it this process's real values and keeps the answer.
 */
#include "core/platform/webenginecheck.h"

#include <QStringList>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace tolvanex {

namespace {

bool sandboxTurnedOff(const QProcessEnvironment& environment) {
    // Any value but an empty one turns it off.
    if (!environment.value(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")).isEmpty())
        return true;
    // Flags are compared as whole words, so a longer flag that merely begins with --no-sandbox
    // does not count.
    const QStringList flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return flags.contains(QStringLiteral("--no-sandbox"));
}

bool processRunsAsRoot() {
#if defined(Q_OS_UNIX)
    // Either the real or the effective user being root is enough.
    return getuid() == 0 || geteuid() == 0;
#else
    return false;
#endif
}

} // namespace

QString webEngineBlockReason(bool runningAsRoot, const QProcessEnvironment& environment) {
    if (!runningAsRoot || sandboxTurnedOff(environment))
        return {};
    return QStringLiteral("Web pages cannot be shown: Tolvanex runs as root, and the web engine's sandbox "
                          "does not run as root. Start Tolvanex as a normal user, or with scripts/run, "
                          "which turns the sandbox off for a run as root (QTWEBENGINE_DISABLE_SANDBOX=1).");
}

QString webEngineBlockReason() {
    // Worked out at the first call and kept, so later changes to the environment have no effect on
    // the answer.
    static const QString reason =
        webEngineBlockReason(processRunsAsRoot(), QProcessEnvironment::systemEnvironment());
    return reason;
}

} // namespace tolvanex
