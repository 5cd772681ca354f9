// UpdateService: running a downloaded installer, now or once the program has ended.

#include "core/config/appconfig.h"
#include "core/config/remoteconfig.h"
#include "core/platform/appexit.h"
#include "core/platform/codesignature.h"
#include "core/platform/commandprocessor.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "core/update/installscripts.h"
#include "core/update/updateclock.h"
#include "core/update/updatelog.h"
#include "core/update/updateservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace tolvanex {

namespace {

QString programPath() {
    return QCoreApplication::applicationFilePath();
}

// The start command takes its first quoted argument as a window title. The title is therefore
// always given, in quotes, or a quoted script path could be mistaken for it. /B opens no new
// window for the script.
QStringList startArguments(const QString& title, const QString& script) {
    return {QStringLiteral("/c"), QStringLiteral("start"), QStringLiteral("/B"),
            QLatin1Char('"') + title + QLatin1Char('"'), script};
}

} // namespace

// Downloaded code runs only when it carries the expected publisher's signature. A file that fails is
// removed with the rest, so that the next check fetches it again.
bool UpdateService::_verifyInstaller(const QString& fileName) {
    // Runs when a download completes and again before each installation is prepared, so a file
    // changed on disk in between is noticed before it is started.
    const SignatureCheck check =
        _signature.verify(_getUpdateFile(fileName), AppConfig::current().installerPublisher);
    if (check.verified)
        return true;
    printUpdaterLine(QStringLiteral("Installer signature check failed: %1").arg(check.reason));
    _cleanupAllUpdateFiles();
    return false;
}

// The scripts name the support folder and the program; a path they cannot hold would make "Install
// Now" close the program and install nothing.
QString UpdateService::installBlocker() const {
    QString why;
    // Both paths are tested in their native form, and the first one refused leaves its reason in
    // why. An empty result means that nothing stands in the way, which is how _installerReady
    // reads it.
    if (!InstallScripts::canHold(QDir::toNativeSeparators(Paths::applicationSupport()), &why) ||
        !InstallScripts::canHold(QDir::toNativeSeparators(programPath()), &why))
        return QStringLiteral("The update cannot be installed from this folder: %1.").arg(why);
    return {};
}

// What both ways of installing demand of the downloaded file before anything is started; `action`
// names the caller in the console lines.
bool UpdateService::_installerReady(const QString& fileName, const QString& action) {
    // The order matters: the signature check comes last because its failure deletes the update
    // files. A running download or a missing file must be turned away before that, or the cleanup
    // would hit files still being written.
    if (const QString blocker = installBlocker(); !blocker.isEmpty()) {
        printUpdaterLine(QStringLiteral("%1 error: %2").arg(action, blocker));
        return false;
    }
    // A running download is replacing the update files; nothing of them may be started now.
    if (_isDownloading) {
        printUpdaterLine(QStringLiteral("%1 error: a download is in progress").arg(action));
        return false;
    }
    if (!QFile::exists(_getUpdateFile(fileName))) {
        printUpdaterLine(QStringLiteral("Install file not found: %1").arg(fileName));
        return false;
    }
    return _verifyInstaller(fileName);
}

// Works in timed steps: write install_now.bat, wait 500 ms, write launcher.bat, wait 300 ms, start
// the launcher, wait 2000 ms, report. Success therefore takes at least 2.8 seconds, while a
// failure is reported at the step where it happens.
void UpdateService::installNow(const QString& fileName, const QString& version, Done done) {
    // Both texts end up inside a batch script, so their form is checked before anything else is
    // done with them.
    if (!InstallScripts::isInstallerFileName(fileName) || !VersionText::isProgramVersion(version)) {
        printUpdaterLine(QStringLiteral("Install now error: not an installer of this program: %1 %2")
                             .arg(fileName, version));
        done(false);
        return;
    }
    // The script is written only if the readiness check has passed, since the second call is
    // skipped otherwise.
    if (!_installerReady(fileName, QStringLiteral("Install now")) ||
        !_createImmediateInstaller(fileName, version)) {
        done(false);
        return;
    }
    // The lambda is mutable so that done can be moved on to the next step; it is meant to run
    // once. The script is looked for again after the pause, as it may have been removed meanwhile.
    _clock.after(500, this, [this, done = std::move(done)]() mutable {
        if (!QFile::exists(_getUpdateFile(QStringLiteral("install_now.bat")))) {
            done(false);
            return;
        }
        printUpdaterLine(QStringLiteral("Main batch file created, creating silent launcher..."));
        _writeLauncher(std::move(done));
    });
}

bool UpdateService::_createImmediateInstaller(const QString& fileName, const QString& version) {
    const QString path = _getUpdateFile(QStringLiteral("install_now.bat"));
    QString error;
    if (!QDir().mkpath(_updatesFolder()) ||
        !statefile::write(
            path, InstallScripts::installNow(Paths::applicationSupport(), fileName, version, programPath()),
            &error)) {
        printUpdaterLine(QStringLiteral("Error creating immediate installer: %1").arg(error));
        return false;
    }
    printUpdaterLine(QStringLiteral("Main installer batch file created at: %1").arg(path));
    // The result rests on the file being there, not only on the write having reported no error.
    return QFile::exists(path);
}

void UpdateService::_writeLauncher(Done done) {
    QString error;
    if (!statefile::write(_getUpdateFile(QStringLiteral("launcher.bat")),
                          InstallScripts::launcher(Paths::applicationSupport()), &error)) {
        printUpdaterLine(QStringLiteral("Install now error: %1").arg(error));
        done(false);
        return;
    }
    _clock.after(300, this, [this, done = std::move(done)]() mutable { _runLauncher(std::move(done)); });
}

void UpdateService::_runLauncher(Done done) {
    if (!QFile::exists(_getUpdateFile(QStringLiteral("launcher.bat")))) {
        done(false);
        return;
    }
    printUpdaterLine(QStringLiteral("Silent launcher batch created, executing it..."));
    // This path is put together by hand, while the script was written and looked for through
    // _getUpdateFile. Both must keep pointing to the same file, or the command would start
    // nothing. The same holds for auto_install.bat below.
    const CommandStart start = _commands.startDetached(
        startArguments(QStringLiteral("Tolvanex Updater"),
                       Paths::applicationSupport() + QStringLiteral("/updates/launcher.bat")));
    if (!start.started) {
        printUpdaterLine(QStringLiteral("Install now error: %1").arg(start.error));
        done(false);
        return;
    }
    printUpdaterLine(QStringLiteral("Silent launcher batch executed with PID: %1").arg(start.processId));
    // True means that the launcher was started, not that the installation succeeded; its outcome
    // is not known here.
    _clock.after(2000, this, [done = std::move(done)] { done(true); });
}

// The name is checked even when a script is already waiting, so a wrong name is answered with
// false in either case. Unlike installNow, this calls done before it returns.
void UpdateService::scheduleInstallOnClose(const QString& fileName, Done done) {
    if (!InstallScripts::isInstallerFileName(fileName)) {
        printUpdaterLine(
            QStringLiteral("Schedule install error: not an installer of this program: %1").arg(fileName));
        done(false);
        return;
    }
    if (_autoInstallStarted) {
        // The waiting script of this run installs whatever installer is there when the program ends.
        done(true);
        return;
    }
    if (!_installerReady(fileName, QStringLiteral("Schedule install"))) {
        done(false);
        return;
    }
    done(_createAutoInstallOnClose(fileName));
}

// The script is started at once, while the program is still running, and does its waiting in the
// background.
bool UpdateService::_createAutoInstallOnClose(const QString& fileName) {
    const QString path = _getUpdateFile(QStringLiteral("auto_install.bat"));
    QString error;
    if (!statefile::write(path,
                          InstallScripts::autoInstall(Paths::applicationSupport(), fileName, programPath()),
                          &error)) {
        printUpdaterLine(QStringLiteral("Error creating auto-install: %1").arg(error));
        return false;
    }
    const CommandStart start = _commands.startDetached(
        startArguments(QStringLiteral("Tolvanex Auto-Update"),
                       Paths::applicationSupport() + QStringLiteral("/updates/auto_install.bat")));
    if (!start.started) {
        printUpdaterLine(QStringLiteral("Error creating auto-install: %1").arg(start.error));
        return false;
    }
    // Set only after a successful start, so that a failed attempt can be repeated in the same run.
    _autoInstallStarted = true;
    printUpdaterLine(QStringLiteral("Auto-install on close created and launched silently"));
    return true;
}

// Returns at once and quits three seconds later with exit code 0. It starts no installer itself:
// installNow or scheduleInstallOnClose must have succeeded before, or the program just closes.
void UpdateService::exitForInstallation() {
    _clock.after(3000, this, [this] {
        printUpdaterLine(QStringLiteral("Exiting application for update..."));
        _appExit.quit(0);
    });
}

} // namespace tolvanex
