/*
 * Checks for a newer program version, starts its download and finds a finished installer to offer
 * at a later start. A check takes the lock, fetches the remote configuration and compares
 * versions; it then clears old files, reports an installer already present or starts a download.
 * The record and the files beside it carry the state between runs: "downloading" lets a partial
 * file be kept, "completed" lets an installer be offered after its signature check. The lock
 * covers a check up to its result, while _isDownloading covers the download that goes on
 * afterwards.
 */
#include "core/update/updateservice.h"

#include "core/config/appconfig.h"
#include "core/config/remoteconfig.h"
#include "core/net/httpclient.h"
#include "core/platform/appexit.h"
#include "core/platform/codesignature.h"
#include "core/platform/commandprocessor.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "core/update/downloadinfo.h"
#include "core/update/installscripts.h"
#include "core/update/updateclock.h"
#include "core/update/updatelog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

Q_LOGGING_CATEGORY(updaterLog, "tolvanex.updater", QtWarningMsg)

namespace tolvanex {

void printUpdaterLine(const QString& line) {
    // noquote keeps the stream from putting the line in quotes and escaping the backslashes of
    // Windows paths.
    qCInfo(updaterLog).noquote() << line;
}

namespace {

const QString installerName = QString::fromLatin1(DownloadInfo::installerFileName);

// The file name is set only together with a remote version, so a result without a version names no
// file either.
UpdateResult resultOf(bool available, bool downloaded, std::optional<QString> remote = std::nullopt,
                      std::optional<QString> error = std::nullopt) {
    UpdateResult r;
    r.updateAvailable = available;
    r.updateDownloaded = downloaded;
    if (remote) {
        r.remoteVersion = remote;
        r.fileName = installerName;
    }
    r.error = std::move(error);
    return r;
}

} // namespace

UpdateService::UpdateService(HttpClient& http, CommandProcessor& commands, CodeSignature& signature,
                             AppExit& appExit, UpdateClock& clock, QObject* parent)
    : Updater(parent)
    , _http(http)
    , _commands(commands)
    , _signature(signature)
    , _appExit(appExit)
    , _clock(clock) {
    // Queued connections can carry a DownloadProgress only once its type is registered.
    qRegisterMetaType<tolvanex::DownloadProgress>();
    // The record lags the file between saves: on quit it catches up, so the next run resumes it all.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &UpdateService::_saveRunningDownload);
}

void UpdateService::_saveRunningDownload() {
    // The received count comes from the size of the partial file on disk, not from the last saved
    // record. With no running download or no known version nothing is written, so a completed
    // record is not overwritten on quit.
    if (_downloader && _downloader->isRunning() && !_runningVersion.isEmpty())
        _updateDownloadProgress(_runningVersion, QFileInfo(_partialFile()).size(), _runningTotal);
}

UpdateService::~UpdateService() = default;

QString UpdateService::_ownVersion() const {
    return AppConfig::current().programVersion;
}

QString UpdateService::_updatesFolder() {
    return Paths::inApplicationSupport(QStringLiteral("updates"));
}

QString UpdateService::_getUpdateFile(const QString& fileName) {
    return Paths::applicationSupport() + QStringLiteral("/updates/") + fileName;
}

QString UpdateService::_getDownloadInfoFile() {
    return Paths::applicationSupport() + QStringLiteral("/updates/download_info.json");
}

// The installer streams into this file and replaces tolvanex.exe only once it is complete.
QString UpdateService::_partialFile() {
    return _getUpdateFile(installerName) + QStringLiteral(".part");
}

// ---- versions ----

int UpdateService::compareVersions(const QString& remote, const QString& own) {
    // Compares part by part as numbers, not as text: "2.10" against "2.9" gives 1, because 10 is
    // greater than 9. A missing part counts as 0, so "2.1" equals "2.1.0". A part that is not a
    // number also counts as 0, which is why callers test the form of a version separately.
    const QStringList a = remote.split(QLatin1Char('.'));
    const QStringList b = own.split(QLatin1Char('.'));
    const auto part = [](const QStringList& parts, qsizetype i) -> qint64 {
        if (i >= parts.size())
            return 0;
        bool ok = false;
        const qint64 value = parts[i].toLongLong(&ok, 10);
        return ok ? value : 0;
    };
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qint64 x = part(a, i);
        const qint64 y = part(b, i);
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

int UpdateService::_compareVersions(const QString& remote) const {
    return compareVersions(remote, _ownVersion());
}

// ---- the lock ----

void UpdateService::_acquireLock(std::function<void()> then) {
    // The lock is a plain flag on the event loop: a caller that finds it taken tries again every
    // 100 ms without blocking the thread. The callback moves along with each retry and so runs
    // once. Destroying the service drops a pending retry.
    if (_isLocked) {
        _clock.after(100, this, [this, then = std::move(then)]() mutable { _acquireLock(std::move(then)); });
        return;
    }
    _isLocked = true;
    then();
}

void UpdateService::_releaseLock() {
    _isLocked = false;
}

// ---- the check ----

void UpdateService::checkAndStartDownload() {
    checkAndStartDownload([](const UpdateResult&) {});
}

// The lock stays taken until _runCheck calls its finish callback. Each path added below must
// therefore call it exactly once; a path that forgets it would leave later checks retrying without
// end.
void UpdateService::checkAndStartDownload(std::function<void(const UpdateResult&)> done) {
    _acquireLock([this, done = std::move(done)]() mutable {
        _runCheck([this, done = std::move(done)](const UpdateResult& result) {
            // Released before done runs, so that done may start another check without having to
            // wait for this one.
            _releaseLock();
            done(result);
        });
    });
}

void UpdateService::_runCheck(std::function<void(const UpdateResult&)> finish) {
    // A check ends, and gives up the lock, once its download has started. A later check therefore
    // gets the lock while data is still arriving, and this flag stops it before the clean-up could
    // touch the partial file.
    if (_isDownloading) {
        finish(resultOf(true, false, std::nullopt, QStringLiteral("Download already in progress")));
        return;
    }
    RemoteConfig::fetch(_http, this, [this, finish = std::move(finish)](std::optional<Json> config) {
        if (!config) {
            finish(
                resultOf(false, false, std::nullopt, QStringLiteral("Failed to fetch remote configuration")));
            return;
        }
        const QString remote = RemoteConfig::winVersionText(*config);
        printUpdaterLine(
            QStringLiteral("Current Windows version: %1, Remote win_ver: %2").arg(_ownVersion(), remote));
        _onRemoteVersion(remote, finish);
    });
}

void UpdateService::_onRemoteVersion(const QString& remote, std::function<void(const UpdateResult&)> finish) {
    // "2.x" or "2.%PATH%" could be downloaded but never installed: nothing is fetched for it.
    if (!VersionText::isProgramVersion(remote)) {
        printUpdaterLine(QStringLiteral("Invalid remote win_ver: %1. Nothing is downloaded.").arg(remote));
        finish(resultOf(false, false, std::nullopt, QStringLiteral("Invalid remote version")));
        return;
    }
    // Equal versions count as no update: with "2.1.0" running, a remote "2.1" compares as 0.
    // Whatever lies in the updates folder is then of no further use and is removed.
    if (_compareVersions(remote) <= 0) {
        printUpdaterLine(
            QStringLiteral("No update needed. Current Windows: %1, Remote: %2").arg(_ownVersion(), remote));
        _cleanupAllUpdateFiles();
        finish(resultOf(false, false));
        return;
    }
    // This has to come before the clean-up further down. A completed record is not resumable, so
    // the clean-up would delete the finished installer and the same version would be fetched
    // again.
    if (_isSpecificVersionDownloaded(remote)) {
        printUpdaterLine(QStringLiteral("Update already downloaded: %1").arg(remote));
        finish(resultOf(true, true, remote));
        return;
    }
    // Where the installer could never be run, downloading it would only be repeated at every start.
    if (!_commands.canInstall()) {
        printUpdaterLine(
            QStringLiteral("A newer version %1 exists, but this system cannot install it").arg(remote));
        finish(resultOf(true, false, remote, QStringLiteral("Installing is not possible on this system")));
        return;
    }
    // A partial download of this same version survives the clean-up, so that it can be continued.
    _cleanupAllUpdateFiles(_resumableFilesOf(remote));
    // Set before the start, because a start that fails at once clears the flag inside its
    // callback. Setting it afterwards would leave it true with nothing running, and later checks
    // would be turned away.
    _isDownloading = true;
    printUpdaterLine(QStringLiteral("Starting download for version: %1").arg(remote));
    _startResumableDownload(remote, [this, remote, finish](bool ok) {
        // Success here means only that the download is under way, so the result says available but
        // not downloaded. The flag stays set on this path.
        if (ok) {
            finish(resultOf(true, false, remote));
            return;
        }
        _isDownloading = false;
        finish(resultOf(true, false, remote, QStringLiteral("Failed to start download")));
    });
}

bool UpdateService::_isSpecificVersionDownloaded(const QString& version) {
    try {
        // The record alone is not enough, since it may outlive the installer it describes. The
        // signature check comes last in the condition below and is reached only when the version,
        // name and status all match.
        if (!QFile::exists(_getUpdateFile(installerName)))
            return false;
        const auto record = DownloadInfo::read(_getDownloadInfoFile());
        // A complete download that is not the signed installer (recorded before downloads were
        // checked on completion) is removed, and the version is fetched again.
        return record && record->version == version && record->fileName == installerName &&
               record->status == QLatin1String("completed") && _verifyInstaller(installerName);
    } catch (const JsonError& e) {
        // A record that cannot be read counts as not downloaded, so the check goes on instead of
        // failing.
        printUpdaterLine(QStringLiteral("Error checking if version downloaded: %1").arg(e.message()));
        return false;
    }
}

QStringList UpdateService::_resumableFilesOf(const QString& version) {
    try {
        // The record and the partial file are kept or dropped as a pair, because neither is of use
        // without the other. For a matching version the list is download_info.json and
        // tolvanex.exe.part, bare names as the clean-up compares them. For another version, or a
        // record marked completed, it is empty and nothing is kept.
        const auto record = DownloadInfo::read(_getDownloadInfoFile());
        if (record && record->fileName == installerName && record->version == version &&
            record->status == QLatin1String("downloading"))
            return {QStringLiteral("download_info.json"), QFileInfo(_partialFile()).fileName()};
    } catch (const JsonError&) {
        // An unreadable record cannot vouch for a partial file: everything goes.
    }
    return {};
}

bool UpdateService::_cleanupAllUpdateFiles(const QStringList& keep) {
    const QDir folder(_updatesFolder());
    if (folder.exists()) {
        // Hidden and system files are listed as well, since a plain listing would leave them
        // behind. Subfolders are not touched.
        const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& file : files) {
            if (keep.contains(file.fileName()))
                continue;
            // A file that cannot be removed, for example because it is in use, is logged and the
            // loop goes on with the next one.
            QFile f(file.absoluteFilePath());
            if (f.remove())
                printUpdaterLine(QStringLiteral("Deleted: %1").arg(file.absoluteFilePath()));
            else
                printUpdaterLine(QStringLiteral("Error deleting file %1: %2")
                                     .arg(file.absoluteFilePath(), f.errorString()));
        }
    }
    // The waiting script is among the deleted files; a new one may be started for the next download.
    _autoInstallStarted = false;
    printUpdaterLine(QStringLiteral("All update files cleaned up"));
    return true;
}

// ---- the download record ----

bool UpdateService::_createDownloadTracking(const QString& version, qint64 total) {
    // The folder is created first, as it may not exist before the first download. The record then
    // starts at byte 0 and carries the validator of this download.
    QString error;
    if (!QDir().mkpath(_updatesFolder()) ||
        !statefile::writeJson(_getDownloadInfoFile(),
                              DownloadInfo::started(version, total, _clock.now(), _runningValidator),
                              &error)) {
        printUpdaterLine(QStringLiteral("Error creating download tracking: %1").arg(error));
        return false;
    }
    printUpdaterLine(
        QStringLiteral("Download tracking created for version %1, total bytes: %2").arg(version).arg(total));
    return true;
}

bool UpdateService::_updateDownloadProgress(const QString& version, qint64 received, qint64 total) {
    QString error;
    // The file is replaced as a whole, so the validator has to be passed again with every save.
    // Left out here, it would be gone from the record when a later run wants to resume.
    if (!statefile::writeJson(
            _getDownloadInfoFile(),
            DownloadInfo::inProgress(version, received, total, _clock.now(), _runningValidator), &error)) {
        printUpdaterLine(QStringLiteral("Error updating download progress: %1").arg(error));
        return false;
    }
    return true;
}

bool UpdateService::_markDownloadComplete(const QString& version, qint64 fileSize) {
    QString error;
    // From here on the record is no longer resumable and counts as a finished download. The file
    // itself is not looked at, so the caller must have the whole installer in place first.
    if (!statefile::writeJson(_getDownloadInfoFile(), DownloadInfo::complete(version, fileSize, _clock.now()),
                              &error)) {
        printUpdaterLine(QStringLiteral("Error marking download complete: %1").arg(error));
        return false;
    }
    printUpdaterLine(QStringLiteral("Download marked as complete for version %1").arg(version));
    return true;
}

void UpdateService::_safeAddProgress(const DownloadProgress& progress) {
    Q_EMIT progressChanged(progress); // dropped when nobody listens
}

void UpdateService::_safeAddCompletion(const QString& fileName, const QString& version) {
    Q_EMIT completion(fileName, version);
}

// ---- start-up offer ----

std::optional<UpdateOffer> UpdateService::getDownloadedUpdateInfo() {
    try {
        // The tests run from cheap to costly: first the record's fields, then the strict form of
        // its texts, and last the signature of the file. A version equal to or older than the
        // running one gives no offer, as after an update that has already been installed.
        const auto record = DownloadInfo::read(_getDownloadInfoFile());
        if (!record || record->fileName.isEmpty() || record->version.isEmpty() ||
            record->status != QLatin1String("completed") || _compareVersions(record->version) < 1)
            return std::nullopt;
        // The record's texts go on into a path and a script: only the updater's own forms pass.
        if (!InstallScripts::isInstallerFileName(record->fileName) ||
            !VersionText::isProgramVersion(record->version))
            return std::nullopt;
        // Only the signed installer is ever offered; anything else is removed with the record.
        if (!_verifyInstaller(record->fileName))
            return std::nullopt;
        return UpdateOffer{record->fileName, record->version};
    } catch (const JsonError& e) {
        // A damaged record means no offer; the error is logged and does not reach the start-up
        // code.
        printUpdaterLine(QStringLiteral("Error getting downloaded update info: %1").arg(e.message()));
        return std::nullopt;
    }
}

void UpdateService::checkForDownloadedUpdate(std::function<void()> done) {
    // A directly connected listener has handled the offer by the time done runs. Without an offer
    // done runs all the same, so the start-up never waits on this.
    if (const auto offer = getDownloadedUpdateInfo())
        Q_EMIT installOffered(offer->fileName, offer->version);
    done();
}

} // namespace tolvanex
