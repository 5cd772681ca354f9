/*
 * Takes one remote file from request to stored target in steps that each hand over to the next.
 * startOrJoin looks in a registry keyed by absolute path and either returns the running download
 * or queues _start on a new one. The transfer fills the partial file, _onTransferred sends the
 * check or conversion to the worker pool, and _onChecked, back on the object's thread, swaps the
 * file in and cleans the folder. Success, failure and cancel all leave through _end, which reports
 * once and schedules the deletion. The _checking and _ended flags decide which calls still have an
 * effect.
 */
#include "core/common/datafiledownload.h"

#include "core/base/workerpool.h"
#include "core/net/filedownloader.h"
#include "core/net/httpclient.h"
#include "core/storage/filereplace.h"
#include "core/storage/statefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QtConcurrent>

namespace tolvanex {

namespace {

// The running downloads by absolute target path; touched on the UI thread only.
QHash<QString, DataFileDownload*>& registry() {
    static QHash<QString, DataFileDownload*> downloads;
    return downloads;
}

// Makes relative and absolute spellings of a path meet in one registry entry: with /data as the
// working folder, "a.bin" and "/data/a.bin" both give "/data/a.bin".
QString keyOf(const QString& targetPath) {
    return QFileInfo(targetPath).absoluteFilePath();
}

// The converted body written to the target through the state-file writer (a whole file or none).
Status convertDataFile(const QString& partial, const QString& target, const DataFileConverter& convert) {
    // Starts as a failure because checkDataFile can return before it calls the lambda, for
    // instance when the file cannot be opened. The value is read only after the check passed,
    // which means that the converter succeeded.
    Result<QByteArray> converted = Failure{QString()};
    // The converter runs in the place of a validator and so shares the mapping and the exception
    // handling. Its result is written after checkDataFile has closed the file, so a converter must
    // return bytes of its own, not the mapped view it was given.
    const Status check = checkDataFile(partial, [&](const QByteArray& bytes, QString* error) {
        converted = convert(bytes);
        if (!converted)
            *error = converted.error();
        return converted.ok();
    });
    if (!check)
        return check;
    QString error;
    if (!statefile::write(target, converted.value(), &error))
        return Failure{error};
    return {};
}

} // namespace

Status checkDataFile(const QString& path, const DataFileValidator& validator) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())};
    QString error;
    bool valid = false;
    try {
        const qint64 size = file.size();
        // An empty file is not mapped: the validator receives an empty array and decides. A null
        // mapping is a read error only when the size is above 0.
        uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
        if (size > 0 && !mapped)
            return Failure{QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())};
        // The mapping stays valid until the file is closed, after the check.
        const QByteArray bytes = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped),
                                                                  static_cast<qsizetype>(size))
                                        : QByteArray();
        valid = validator(bytes, &error);
    } catch (const std::exception& e) {
        // A std::exception thrown by the validator or converter becomes an ordinary failed check
        // with its text as the reason.
        valid = false;
        error = QString::fromUtf8(e.what());
    }
    if (valid)
        return {};
    return Failure{error.isEmpty() ? QStringLiteral("The downloaded file is not a valid data file") : error};
}

// Looks at the folder's direct entries only, so subfolders and their content stay. One failed
// removal does not stop the loop: with a, b and c in the folder, b kept and c locked, the count is
// 1 and c's path is returned.
QStringList deleteFilesOfFolder(const QString& folder, const QString& keep, int* deleted) {
    QStringList failed;
    int count = 0;
    const QString kept = keep.isEmpty() ? QString() : QFileInfo(keep).absoluteFilePath();
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!kept.isEmpty() && f.absoluteFilePath() == kept)
            continue;
        if (QFile::remove(f.filePath()))
            ++count;
        else
            failed << f.filePath();
    }
    if (deleted)
        *deleted = count;
    return failed;
}

DataFileDownload* DataFileDownload::running(const QString& targetPath) {
    return registry().value(keyOf(targetPath), nullptr);
}

DataFileDownload* DataFileDownload::startOrJoin(const Request& request, QNetworkAccessManager& network,
                                                bool* joined) {
    // When joining, the rest of the new request is ignored: the running download keeps its own
    // URL, validator and clean-up folder.
    if (DataFileDownload* current = running(request.targetPath)) {
        if (joined)
            *joined = true;
        return current;
    }
    if (joined)
        *joined = false;
    auto* download = new DataFileDownload(request, network);
    // Registered before the queued start runs, so a second call for this target in the same turn
    // of the event loop joins it.
    registry().insert(keyOf(request.targetPath), download);
    // Started from the event loop, so that the caller connects before anything can be reported.
    QMetaObject::invokeMethod(download, &DataFileDownload::_start, Qt::QueuedConnection);
    return download;
}

DataFileDownload::DataFileDownload(const Request& request, QNetworkAccessManager& network)
    : QObject(QCoreApplication::instance())
    , _request(request)
    , _partialPath(request.partialPath.isEmpty() ? request.targetPath + QStringLiteral(".part")
                                                 : request.partialPath)
    , _http(new HttpClient(&network, this))
    , _downloader(new FileDownloader(_http, this)) {
    qRegisterMetaType<DataFileDownloadResult>();
    connect(_downloader, &FileDownloader::progress, this, [this](double fraction) {
        _progress = fraction;
        Q_EMIT progressChanged(fraction);
    });
    connect(_downloader, &FileDownloader::finished, this, &DataFileDownload::_onTransferred);
}

DataFileDownload::~DataFileDownload() {
    const QString key = keyOf(_request.targetPath);
    // Once _end has freed the key, a new download of the same target may register before this
    // object is deleted. The comparison keeps that newer entry.
    if (registry().value(key) == this)
        registry().remove(key);
}

void DataFileDownload::_start() {
    // A cancel that came before the queued start has already ended the download, while this call
    // is still waiting in the event queue.
    if (_ended)
        return;
    _started = true;
    if (!_request.validator && !_request.convert) {
        DataFileDownloadResult refused;
        refused.error = QStringLiteral("No check for the downloaded file");
        return _end(refused);
    }
    QDir().mkpath(QFileInfo(_request.targetPath).absolutePath());
    // The body stays in the partial file until it has been checked; the downloader only flushes it.
    DownloadRequest request;
    request.url = _request.url;
    request.targetPath = _partialPath;
    request.partialPath = _partialPath;
    request.maxBytes = _request.maxBytes;
    if (!_downloader->start(request)) {
        DataFileDownloadResult refused;
        refused.error = QStringLiteral("The download could not start");
        _end(refused);
    }
}

void DataFileDownload::cancel() {
    if (_ended || _checking)
        return;
    if (_downloader->isRunning()) {
        _downloader->cancel(); // reports through _onTransferred
        return;
    }
    // Here finished is emitted before cancel() returns.
    DataFileDownloadResult cancelled; // not started yet
    cancelled.cancelled = true;
    cancelled.error = QStringLiteral("Download cancelled");
    _end(cancelled);
}

void DataFileDownload::restart() {
    if (_ended || _checking || !_started)
        return; // not begun yet: it begins afresh anyway
    if (_downloader->isRunning()) {
        // The flag is up only during the cancel() call, so _onTransferred ignores the outcome
        // reported inside it. Without it, that outcome would end the whole download instead of
        // just the old transfer.
        _restarting = true;
        _downloader->cancel();
        _restarting = false;
    }
    _progress = 0;
    Q_EMIT progressChanged(_progress);
    _start();
}

void DataFileDownload::_onTransferred(const DownloadOutcome& outcome) {
    if (_restarting)
        return;
    if (!outcome.ok()) {
        DataFileDownloadResult failed;
        failed.cancelled = outcome.status == DownloadOutcome::Status::Cancelled;
        failed.error = outcome.error;
        return _end(failed);
    }
    // Set before transferred is emitted, so that a slot calling cancel() or restart() already
    // finds them without effect.
    _checking = true;
    Q_EMIT transferred();
    auto* watcher = new QFutureWatcher<Status>(this);
    const bool converting = bool(_request.convert);
    connect(watcher, &QFutureWatcher<Status>::finished, this, [this, watcher, converting] {
        watcher->deleteLater();
        _onChecked(watcher->result(), converting);
    });
    // Both jobs capture copies of the paths and the function, not this, so the worker does not
    // touch the download object. The result comes back through the watcher.
    if (converting)
        watcher->setFuture(QtConcurrent::run(
            &workerPool(),
            workerJob([from = _partialPath, to = _request.targetPath, convert = _request.convert] {
                return convertDataFile(from, to, convert);
            })));
    else
        watcher->setFuture(
            QtConcurrent::run(&workerPool(), workerJob([path = _partialPath, validator = _request.validator] {
                return checkDataFile(path, validator);
            })));
}

void DataFileDownload::_onChecked(const Status& check, bool stored) {
    _checking = false;
    DataFileDownloadResult result;
    // Assumed until the end: the body has arrived, so a failure from here on is one of checking or
    // storing. Success clears it again.
    result.saving = true;
    if (!check) {
        QFile::remove(_partialPath);
        result.error = check.error();
        return _end(result);
    }
    // With a converter the worker has already written the target, and the partial file is just a
    // leftover. Otherwise the partial file itself becomes the target.
    if (stored) {
        QFile::remove(_partialPath);
    } else if (!replaceFileAtomically(_partialPath, _request.targetPath, &result.error)) {
        QFile::remove(_partialPath);
        return _end(result);
    }
    result.ok = true;
    result.saving = false;
    // Runs only once the new file is in place, and passes the target as the file to keep. Files
    // that could not be deleted are listed, but the result stays ok.
    if (!_request.cleanFolder.isEmpty())
        result.failedDeletes =
            deleteFilesOfFolder(_request.cleanFolder, _request.targetPath, &result.deletedFiles);
    _end(result);
}

void DataFileDownload::_end(DataFileDownloadResult result) {
    if (_ended)
        return;
    _ended = true;
    // Removed before finished is emitted, so that a slot which asks for the same target again gets
    // a new download, not this ended one. Deletion is deferred because callers further up the
    // stack still use the object.
    registry().remove(keyOf(_request.targetPath));
    Q_EMIT finished(result);
    deleteLater();
}

} // namespace tolvanex
