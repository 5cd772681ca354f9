#pragma once

#include "core/net/filedownloader.h"
#include "core/update/downloadprogress.h"
#include "core/update/savethrottle.h"
#include "core/update/updater.h"
#include "core/update/updateresult.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tolvanex {

class AppExit;
class CodeSignature;
class CommandProcessor;
class HttpClient;
class Clock;
using UpdateClock = Clock;

// An installer that was downloaded completely and is newer than the running program.
struct UpdateOffer {
    QString fileName;
    QString version;
};

// Keeps the Windows program up to date: compares the announced "win_ver" with the program's own
// version, downloads a newer installer into the updates folder (continuing a partial download of the
// same version), announces it on the completion channel and installs it through generated batch
// scripts. One instance per run, among the services main builds; tests build their own with fakes. It shows
// nothing itself: it reports through its results and console lines.
class UpdateService : public Updater {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateService)
public:
    UpdateService(HttpClient& http, CommandProcessor& commands, CodeSignature& signature, AppExit& appExit,
                  UpdateClock& clock, QObject* parent = nullptr);
    ~UpdateService() override;

    // The whole check and, when needed, the whole download; done runs when the download has ended.
    // Calls run one after another.
    void checkAndStartDownload(std::function<void(const UpdateResult&)> done);
    void checkAndStartDownload() override;
    void checkForDownloadedUpdate(std::function<void()> done) override;

    std::optional<UpdateOffer> getDownloadedUpdateInfo();

    void installNow(const QString& fileName, const QString& version, std::function<void(bool)> done) override;
    void scheduleInstallOnClose(const QString& fileName, std::function<void(bool)> done) override;
    void exitForInstallation() override;
    QString installBlocker() const override;

    // 1 when remote is newer than own, -1 when older, 0 when equal; parts that are no decimal number,
    // and missing parts, count as 0.
    static int compareVersions(const QString& remote, const QString& own);

    bool isDownloading() const { return _isDownloading; }
    bool isLocked() const { return _isLocked; }

Q_SIGNALS:
    // The progress channel: progress of the running download.
    void progressChanged(const tolvanex::DownloadProgress& progress);

private:
    using Done = std::function<void(bool)>;

    // check
    void _acquireLock(std::function<void()> then);
    void _releaseLock();
    void _runCheck(std::function<void(const UpdateResult&)> finish);
    void _onRemoteVersion(const QString& remote, std::function<void(const UpdateResult&)> finish);
    int _compareVersions(const QString& remote) const;
    bool _isSpecificVersionDownloaded(const QString& version);
    bool _cleanupAllUpdateFiles(const QStringList& keep = {});
    QStringList _resumableFilesOf(const QString& version);

    // download
    void _startResumableDownload(const QString& version, Done done);
    void _onSizeProbe(const QString& version, qint64 total, Done done);
    void _performDownload(qint64 startByte, qint64 total, const QString& version, Done done);
    void _sendDownload(qint64 startByte, qint64 total, const QString& version, Done done);
    void _onDownloadFinished(const DownloadOutcome& outcome, qint64 startByte, qint64 total,
                             const QString& version, Done done);
    void _onChunk(qint64 received, qint64 total, const QString& version);
    void _saveRunningDownload();
    void _downloadEndedShort(qint64 total, const QString& version, Done done);
    bool _createDownloadTracking(const QString& version, qint64 total);
    bool _updateDownloadProgress(const QString& version, qint64 received, qint64 total);
    bool _markDownloadComplete(const QString& version, qint64 fileSize);
    void _safeAddProgress(const DownloadProgress& progress);
    void _safeAddCompletion(const QString& fileName, const QString& version);

    // install
    bool _verifyInstaller(const QString& fileName);
    bool _installerReady(const QString& fileName, const QString& action);
    bool _createImmediateInstaller(const QString& fileName, const QString& version);
    void _writeLauncher(Done done);
    void _runLauncher(Done done);
    bool _createAutoInstallOnClose(const QString& fileName);

    static QString _updatesFolder();
    static QString _getUpdateFile(const QString& fileName);
    static QString _getDownloadInfoFile();
    static QString _partialFile();
    QString _ownVersion() const;

    HttpClient& _http;
    CommandProcessor& _commands;
    CodeSignature& _signature;
    AppExit& _appExit;
    UpdateClock& _clock;

    bool _isLocked = false;
    bool _isDownloading = false;
    bool _autoInstallStarted = false; // one waiting script per run
    SaveThrottle _throttle;
    QPointer<FileDownloader> _downloader;
    QString _runningVersion; // of the running download
    qint64 _runningTotal = 0;
    QString _runningValidator; // the server's validator of the file being fetched, empty when none
};

} // namespace tolvanex
