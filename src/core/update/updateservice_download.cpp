// UpdateService: the size probe and the resumable download of the installer.

#include "core/config/appconfig.h"
#include "core/config/downloadlimits.h"
#include "core/net/httpclient.h"
#include "core/update/downloadinfo.h"
#include "core/update/updateclock.h"
#include "core/update/updatelog.h"
#include "core/update/updateservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace tolvanex {

namespace {

// Both the name the finished installer gets and the name a saved record must carry before its
// partial file may be continued.
const QString downloadInstallerName = QString::fromLatin1(DownloadInfo::installerFileName);

// A missing file counts as length 0, so callers can compare lengths without a separate existence
// check.
qint64 fileLength(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

} // namespace

// Asks for the headers first, because the size and validator they give decide in _onSizeProbe
// between a fresh start and a resume. The answer arrives later, so done normally runs long after
// this returns; only when the folder cannot be created does it run before the return.
void UpdateService::_startResumableDownload(const QString& version, Done done) {
    if (!QDir().mkpath(_updatesFolder())) {
        _isDownloading = false;
        printUpdaterLine(
            QStringLiteral("Download initialization error: cannot create %1").arg(_updatesFolder()));
        done(false);
        return;
    }
    const QString address = AppConfig::current().installerUrl;
    printUpdaterLine(QStringLiteral("Getting file info from: %1").arg(address));
    _http.head(QUrl(address), this, [this, version, done = std::move(done)](const HttpResponse& response) {
        // Status 0 stands for a request that got no HTTP answer, so the error text is printed
        // instead of a status.
        if (response.status == 0) {
            _isDownloading = false;
            printUpdaterLine(QStringLiteral("Download initialization error: %1").arg(response.error));
            done(false);
            return;
        }
        if (response.status != 200) {
            printUpdaterLine(QStringLiteral("HEAD request failed with status: %1").arg(response.status));
            done(false);
            return;
        }
        // A negative length means that the header was absent. Without a size there is nothing to
        // compare a partial file or the finished installer with, so no download is begun.
        if (response.contentLength < 0) {
            printUpdaterLine(QStringLiteral("No content-length header found"));
            done(false);
            return;
        }
        // An empty installer is never a download worth starting, and its size would divide by zero.
        if (response.contentLength == 0) {
            printUpdaterLine(QStringLiteral("Invalid content-length: 0"));
            done(false);
            return;
        }
        printUpdaterLine(QStringLiteral("Total file size: %1 bytes").arg(response.contentLength));
        // This has to be set before _onSizeProbe runs: it is compared there with the validator in
        // the record, and _sendDownload sends it along with a resume request.
        _runningValidator =
            DownloadInfo::validatorOf(response.header("etag"), response.header("last-modified"));
        _onSizeProbe(version, response.contentLength, done);
    });
}

// Picks the first byte to ask for. It stays 0 unless a partial file and its record agree with each
// other and with the server. For a total of 10,000,000, a file of 6,200,000 and a record of
// 6,000,000, the download resumes at 6,000,000 and fetches the last 200,000 bytes of the file
// again.
void UpdateService::_onSizeProbe(const QString& version, qint64 total, Done done) {
    const QString partial = _partialFile();
    qint64 startByte = 0;
    if (QFile::exists(partial)) {
        const qint64 length = fileLength(partial);
        printUpdaterLine(QStringLiteral("Found existing file with size: %1 bytes").arg(length));
        // Stays empty when reading throws, which skips the whole comparison below and leaves
        // startByte at 0.
        std::optional<DownloadInfo::Record> record;
        try {
            record = DownloadInfo::read(_getDownloadInfoFile());
        } catch (const JsonError&) {
            // An unreadable record starts afresh, as a record for another download does.
        }
        // The checks run from the file's identity to its length: total size, validator, then byte
        // counts. Each mismatch deletes the partial file and leaves startByte at 0, so the code
        // after the block sees an ordinary fresh start.
        if (record && record->fileName == downloadInstallerName && record->version == version &&
            record->status == QLatin1String("downloading")) {
            // The record may lag the file (it is saved every 500 ms or 1 MiB): the bytes it vouches
            // for are kept and the rest is fetched again. A record of another size is another file:
            // continuing it would splice two installers.
            if (record->totalBytes != total) {
                printUpdaterLine(QStringLiteral("Size mismatch: tracked total=%1, server=%2. Starting fresh.")
                                     .arg(record->totalBytes)
                                     .arg(total));
                QFile::remove(partial);
            } else if (!record->validator.isEmpty() && record->validator != _runningValidator) {
                // Same size, but the server now describes another file.
                printUpdaterLine(QStringLiteral("Validator mismatch: tracked %1, server %2. Starting fresh.")
                                     .arg(record->validator, _runningValidator.isEmpty()
                                                                 ? QStringLiteral("none")
                                                                 : _runningValidator));
                // A record that has a validator also ends up here when the server sends none now,
                // since the empty text differs from it. A record without one skips this branch and
                // is judged by size and byte counts.
                QFile::remove(partial);
            } else if (record->lastByteReceived > 0 && record->lastByteReceived <= length &&
                       record->lastByteReceived < total) {
                // The recorded value serves as a count: 6,000,000 bytes held are bytes 0 to
                // 5,999,999, so the next one wanted is 6,000,000. It must lie below total, because
                // a range that begins at the end of the file has nothing left to deliver.
                startByte = record->lastByteReceived;
                printUpdaterLine(QStringLiteral("Can resume download from byte %1").arg(startByte));
            } else {
                // Reached when the record claims no bytes, more bytes than the file holds, or the
                // full size already. With 6,500,000 recorded and 6,200,000 on disk, the missing
                // stretch cannot be trusted to exist, so everything is fetched again.
                printUpdaterLine(QStringLiteral("Size mismatch: file=%1, tracked=%2. Starting fresh.")
                                     .arg(length)
                                     .arg(record->lastByteReceived));
                QFile::remove(partial);
            }
        }
    }
    // A resume keeps its existing record, whose byte count is still right; only a fresh start
    // needs a new one.
    if (startByte == 0)
        _createDownloadTracking(version, total);
    _performDownload(startByte, total, version, std::move(done));
}

void UpdateService::_performDownload(qint64 startByte, qint64 total, const QString& version, Done done) {
    printUpdaterLine(QStringLiteral("Starting %1 download from byte %2 of %3")
                         .arg(startByte > 0 ? QStringLiteral("resume") : QStringLiteral("fresh"))
                         .arg(startByte)
                         .arg(total));
    _sendDownload(startByte, total, version, std::move(done));
}

// Makes one request with a FileDownloader of its own. It can run twice for one update:
// _onDownloadFinished calls it again from byte 0 when the server refuses a resume.
void UpdateService::_sendDownload(qint64 startByte, qint64 total, const QString& version, Done done) {
    auto* downloader = new FileDownloader(&_http, this);
    _downloader = downloader;
    _runningVersion = version;
    _runningTotal = total;

    DownloadRequest request;
    request.url = QUrl(AppConfig::current().installerUrl);
    request.targetPath = _getUpdateFile(downloadInstallerName);
    request.partialPath = _partialFile();
    request.resumeFrom = startByte;
    // If-Range makes the server send the remaining bytes only while its file still matches the
    // validator, and otherwise the whole file. This covers a file replaced between the size probe
    // and this request.
    if (startByte > 0)
        request.ifRange = _runningValidator.toLatin1();
    // What has arrived survives a broken connection, so _downloadEndedShort can measure it and a
    // later run can continue from it.
    request.keepPartialOnFailure = true;
    request.expectedTotal = total;
    request.allowEmpty = false;
    request.maxBytes = DownloadLimits::current().installer;

    connect(
        downloader, &FileDownloader::responseStarted, this,
        [this, startByte](int status, qint64, bool resumed) {
            if (startByte > 0 && !resumed)
                printUpdaterLine(
                    QStringLiteral("Resume failed with status: %1. Starting fresh download.").arg(status));
            printUpdaterLine(QStringLiteral("Download response status: %1").arg(status));
            // The throttle counts from where this response really begins. For a resume at
            // 6,000,000 that is 6,000,000; if the server sends the whole file instead, it is 0, as
            // the old offset no longer applies.
            _throttle.reset(_clock.nowMs(), resumed ? startByte : 0);
        });
    // The total handed on is the one from the size probe; the signal's own second number is
    // ignored.
    connect(downloader, &FileDownloader::chunkWritten, this,
            [this, total, version](qint64 received, qint64) { _onChunk(received, total, version); });
    // done is copied into this handler, not moved, because the branch for a failed start below
    // still has to call it.
    connect(downloader, &FileDownloader::finished, this,
            [this, downloader, startByte, total, version, done](const DownloadOutcome& outcome) {
                // The handler runs inside a signal of this very object, so deletion is left to the
                // event loop; a direct delete would destroy the sender during its own call.
                downloader->deleteLater();
                _onDownloadFinished(outcome, startByte, total, version, done);
            });

    if (!downloader->start(request)) {
        downloader->deleteLater();
        _isDownloading = false;
        printUpdaterLine(QStringLiteral("Download error: the download could not be started"));
        done(false);
        return;
    }
    if (startByte > 0)
        printUpdaterLine(QStringLiteral("Resume request sent with Range: bytes=%1-").arg(startByte));
    else
        printUpdaterLine(QStringLiteral("Fresh download started"));
}

void UpdateService::_onChunk(qint64 received, qint64 total, const QString& version) {
    const qint64 now = _clock.nowMs();
    if (!_throttle.due(now, received))
        return;
    // The record is saved before the progress is announced, and both happen only when the throttle
    // is due, which keeps small chunks from causing a file write each.
    _updateDownloadProgress(version, received, total);
    // With 5,000,000 of 20,000,000 bytes this gives 500,000,000 / 20,000,000 = 25. The cap holds
    // the figure at 100 if more arrives than was announced. The division relies on
    // _startResumableDownload having turned away a total of 0.
    const int percentage = static_cast<int>(std::min<qint64>(100, received * 100 / total));
    _safeAddProgress(DownloadProgress{percentage, received, total, false, false});
    printUpdaterLine(
        QStringLiteral("Download progress: %1% (%2/%3 bytes)").arg(percentage).arg(received).arg(total));
    // Reset only after a save, so that chunks skipped above keep adding up towards the next one.
    _throttle.reset(now, received);
}

// Sorts the result into a refused request, a finished file and a download that ended short. Each
// path either calls done once or passes it on to the function that will.
void UpdateService::_onDownloadFinished(const DownloadOutcome& outcome, qint64 startByte, qint64 total,
                                        const QString& version, Done done) {
    using Status = DownloadOutcome::Status;
    if (outcome.status == Status::HttpError) {
        // The retry passes startByte 0, so a second HTTP error takes the plain failure path below
        // and the request cannot repeat endlessly. _isDownloading stays true in between, as the
        // download is still going on.
        if (startByte > 0) {
            // The server would not continue the file: fetch it whole.
            printUpdaterLine(QStringLiteral("Resume failed with status: %1. Starting fresh download.")
                                 .arg(outcome.httpStatus));
            QFile::remove(_partialFile());
            _sendDownload(0, total, version, std::move(done));
            return;
        }
        printUpdaterLine(QStringLiteral("Download failed with status: %1").arg(outcome.httpStatus));
        _isDownloading = false;
        done(false);
        return;
    }
    if (outcome.status == Status::Completed) {
        // The length is measured on disk, and only an exact match with the probed total goes on to
        // the signature check.
        const qint64 length = fileLength(_getUpdateFile(downloadInstallerName));
        printUpdaterLine(
            QStringLiteral("Download completed. File size: %1, Expected: %2").arg(length).arg(total));
        if (length == total) {
            // Checked the moment it is whole: a file that is not the signed installer (a captive
            // portal's page, say) is removed at once and never recorded as complete or offered.
            if (!_verifyInstaller(downloadInstallerName)) {
                _isDownloading = false;
                done(false);
                return;
            }
            _markDownloadComplete(version, length);
            _safeAddProgress(DownloadProgress{100, total, total, true, false});
            _safeAddCompletion(downloadInstallerName, version);
            // Cleared before done runs, because _installerReady refuses to install while it is
            // true and done may lead straight to an installation.
            _isDownloading = false;
            printUpdaterLine(QStringLiteral("Download completed successfully"));
            done(true);
            return;
        }
        printUpdaterLine(QStringLiteral("Download incomplete: %1 vs %2").arg(length).arg(total));
        _updateDownloadProgress(version, length, total);
        _isDownloading = false;
        done(false);
        return;
    }
    if (outcome.status == Status::Incomplete) {
        const qint64 length = fileLength(_partialFile());
        printUpdaterLine(
            QStringLiteral("Download completed. File size: %1, Expected: %2").arg(length).arg(total));
        printUpdaterLine(QStringLiteral("Download incomplete: %1 vs %2").arg(length).arg(total));
    } else {
        printUpdaterLine(QStringLiteral("Download error: %1").arg(outcome.error));
    }
    _downloadEndedShort(total, version, std::move(done));
}

// The record follows the partial file, so that the next run can continue from where this one stopped.
void UpdateService::_downloadEndedShort(qint64 total, const QString& version, Done done) {
    // Measuring the file catches the bytes that came after the last throttled save: with 6,000,000
    // recorded and 6,200,000 on disk, the record moves to 6,200,000. Without a partial file the
    // record is left as it is.
    if (QFile::exists(_partialFile()))
        _updateDownloadProgress(version, fileLength(_partialFile()), total);
    _isDownloading = false;
    done(false);
}

} // namespace tolvanex
