#include "core/net/filedownloader.h"

#include "core/net/httpclient.h"
#include "core/storage/filereplace.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <optional>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tolvanex {

namespace {

// One read from the reply, and the most that one turn of the event loop writes: a body that arrives
// faster than the disk takes it is written a few milliseconds at a time, so the window keeps painting.
constexpr qint64 kReadBytes = 256 * 1024;
constexpr qint64 kTurnBytes = 1024 * 1024;

struct ContentRange {
    qint64 first = -1;
    qint64 total = -1; // -1 for "*"
};

// "bytes 100-999/1000" or "bytes 100-999/*".
std::optional<ContentRange> parseContentRange(const QByteArray& value) {
    const QByteArray v = value.trimmed();
    if (!v.startsWith("bytes "))
        return std::nullopt;
    const QByteArray spec = v.mid(6).trimmed();
    const qsizetype dash = spec.indexOf('-');
    const qsizetype slash = spec.indexOf('/');
    if (dash <= 0 || slash <= dash)
        return std::nullopt;
    bool okFirst = false;
    ContentRange range;
    range.first = spec.left(dash).toLongLong(&okFirst);
    if (!okFirst || range.first < 0)
        return std::nullopt;
    const QByteArray total = spec.mid(slash + 1);
    if (total != "*") {
        bool okTotal = false;
        range.total = total.toLongLong(&okTotal);
        if (!okTotal || range.total < 0)
            return std::nullopt;
    }
    return range;
}

// A content-encoded body is decoded on the way in, so its announced length is not the file's length.
bool isContentEncoded(const HttpResponse& response) {
    const QByteArray encoding = response.header("content-encoding").trimmed().toLower();
    return !encoding.isEmpty() && encoding != "identity";
}

#ifndef Q_OS_WIN
// Opens an existing plain file for appending without following a link at its path.
bool openForAppendNoFollow(QFile& file, const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}
#endif

// Only a plain file at the path, no link, no folder.
bool isPlainFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isSymLink() && info.isFile();
}

} // namespace

QString tooLargeText(qint64 maxBytes) {
    const qint64 mib = 1024 * 1024;
    const QString size = maxBytes % mib == 0 ? QStringLiteral("%1 MiB").arg(maxBytes / mib)
                                             : QStringLiteral("%1 bytes").arg(maxBytes);
    return QStringLiteral("The file is larger than the limit of %1").arg(size);
}

FileDownloader::FileDownloader(HttpClient* http, QObject* parent)
    : QObject(parent)
    , _http(http)
    , _nextTurn(new QTimer(this)) {
    _nextTurn->setSingleShot(true);
    _nextTurn->setInterval(0);
    connect(_nextTurn, &QTimer::timeout, this, &FileDownloader::_drain);
}

FileDownloader::~FileDownloader() {
    if (!isRunning())
        return;
    _dropReply(true);
    _file.close();
    if (!_request.keepPartialOnFailure)
        QFile::remove(_partialPath());
}

double FileDownloader::progressFraction(qint64 received, qint64 total) {
    if (total <= 0 || received <= 0)
        return 0.0;
    if (received >= total)
        return 1.0;
    return static_cast<double>(received) / static_cast<double>(total);
}

QString FileDownloader::_partialPath() const {
    return _request.partialPath.isEmpty() ? _request.targetPath + QStringLiteral(".part")
                                          : _request.partialPath;
}

bool FileDownloader::start(const DownloadRequest& request) {
    if (isRunning())
        return false;
    _request = request;
    _accepted = false;
    _resumed = false;
    _status = 0;
    _received = 0;
    _total = -1;
    _replyFinished = false;
    // A partial file shorter than the resume point has lost bytes: continuing it would leave a hole.
    // Only a plain file of our own is continued: a link or anything else starts afresh.
    if (_request.resumeFrom > 0 &&
        (!isPlainFile(_partialPath()) || QFileInfo(_partialPath()).size() < _request.resumeFrom))
        _request.resumeFrom = 0;
    if (_request.resumeFrom < 0)
        _request.resumeFrom = 0;

    QNetworkRequest networkRequest = HttpClient::request(_request.url);
    if (_request.resumeFrom > 0) {
        networkRequest.setRawHeader("Range", "bytes=" + QByteArray::number(_request.resumeFrom) + "-");
        if (!_request.ifRange.isEmpty())
            networkRequest.setRawHeader("If-Range", _request.ifRange);
    }
    _reply = _http->sendStreamed(networkRequest);
    connect(_reply, &QNetworkReply::readyRead, this, &FileDownloader::_onReadyRead);
    connect(_reply, &QNetworkReply::finished, this, &FileDownloader::_onFinished);
    return true;
}

void FileDownloader::cancel() {
    if (isRunning())
        _fail(DownloadOutcome::Status::Cancelled, QStringLiteral("Download cancelled"));
}

void FileDownloader::_onReadyRead() {
    if (!_accepted && !_acceptResponse())
        return;
    // Written on the timer's turn, however many deliveries of the body Qt hands over in one pass of
    // the event loop: each pass writes one share at most.
    if (!_nextTurn->isActive())
        _nextTurn->start();
}

void FileDownloader::_onFinished() {
    if (!_accepted && !_acceptResponse())
        return;
    _replyFinished = true;
    _drain();
}

// One turn's share of what has arrived, then the end of the download once the reply has finished and
// everything it holds is written.
void FileDownloader::_drain() {
    if (!_reply)
        return;
    QNetworkReply* reply = _reply;
    if (!_writeAvailable() || _reply != reply)
        return;
    if (reply->bytesAvailable() > 0) {
        _nextTurn->start(); // the rest on a later turn, after the events that waited meanwhile
        return;
    }
    if (_replyFinished)
        _complete();
}

void FileDownloader::_complete() {
    QNetworkReply* reply = _reply;
    if (reply->error() != QNetworkReply::NoError) {
        _fail(DownloadOutcome::Status::NetworkError, reply->errorString());
        return;
    }
    const qint64 bodyBytes = _received - (_resumed ? _request.resumeFrom : 0);
    if (bodyBytes == 0 && !_request.allowEmpty) {
        _fail(DownloadOutcome::Status::Incomplete, QStringLiteral("The server sent an empty file"));
        return;
    }
    if (_total >= 0 && _received != _total) {
        _fail(DownloadOutcome::Status::Incomplete,
              QStringLiteral("Received %1 of %2 bytes").arg(_received).arg(_total));
        return;
    }
    QString error;
    if (!_commit(&error)) {
        _fail(DownloadOutcome::Status::FileError, error);
        return;
    }
    DownloadOutcome outcome;
    outcome.status = DownloadOutcome::Status::Completed;
    _end(outcome);
}

// Checks the status once the headers are in and opens the partial file. False when the download failed.
bool FileDownloader::_acceptResponse() {
    const HttpResponse response = HttpClient::responseOf(_reply);
    _status = response.status;
    if (_status == 0) {
        const QString error =
            response.error.isEmpty() ? QStringLiteral("No answer from the server") : response.error;
        _fail(DownloadOutcome::Status::NetworkError, error);
        return false;
    }
    const bool resuming = _request.resumeFrom > 0;
    if (_status != 200 && !(resuming && _status == 206)) {
        _fail(DownloadOutcome::Status::HttpError, QStringLiteral("HTTP status %1").arg(_status));
        return false;
    }
    _resumed = _status == 206;
    const bool encoded = isContentEncoded(response);
    const qint64 length = encoded ? -1 : response.contentLength;
    if (_resumed) {
        // Appending a range that starts elsewhere would corrupt the file.
        const auto range = parseContentRange(response.header("content-range"));
        if (!range || range->first != _request.resumeFrom) {
            _fail(DownloadOutcome::Status::HttpError, QStringLiteral("The server sent another range"));
            return false;
        }
        _received = _request.resumeFrom;
        _total = range->total >= 0 ? range->total : (length >= 0 ? _request.resumeFrom + length : -1);
    } else {
        _received = 0;
        _total = length;
    }
    if (_request.expectedTotal >= 0)
        _total = _request.expectedTotal;
    if (_request.maxBytes > 0 && _total > _request.maxBytes) {
        _fail(DownloadOutcome::Status::TooLarge, tooLargeText(_request.maxBytes));
        return false;
    }
    if (!_openPartial())
        return false;
    _accepted = true;
    QNetworkReply* reply = _reply;
    Q_EMIT responseStarted(_status, _total, _resumed);
    return _reply == reply;
}

bool FileDownloader::_openPartial() {
    const QString partial = _partialPath();
    QDir().mkpath(QFileInfo(partial).absolutePath());
    QDir().mkpath(QFileInfo(_request.targetPath).absolutePath());
    _file.setFileName(partial);
    // A folder in the partial file's place (left by hand or by another program) is never ours to fill:
    // an empty one goes, one that holds anything stays and the download says why it cannot begin.
    const QFileInfo standing(partial);
    if (standing.isDir() && !standing.isSymLink() && !QDir().rmdir(partial)) {
        _fail(DownloadOutcome::Status::FileError,
              QStringLiteral("Cannot write %1: a folder of that name is in the way").arg(partial));
        return false;
    }
    bool opened = false;
    if (_resumed) {
        // Bytes past the resume point are not part of the file the server continues.
#ifdef Q_OS_WIN
        opened = isPlainFile(partial) &&
                 _file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
#else
        opened = openForAppendNoFollow(_file, partial);
#endif
        opened = opened && _file.resize(_request.resumeFrom) && _file.seek(_request.resumeFrom);
    } else {
        // Whatever stands at the path goes (a link itself, not what it names), and the file is made
        // new: creating it exclusively never writes through a link planted in between.
        QFile::remove(partial);
        opened = _file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
    }
    if (!opened) {
        _fail(DownloadOutcome::Status::FileError,
              QStringLiteral("Cannot write %1: %2").arg(partial, _file.errorString()));
        return false;
    }
    return true;
}

// Moves up to one turn's share of what has arrived to disk and reports it. False when the download
// ended meanwhile.
bool FileDownloader::_writeAvailable() {
    QNetworkReply* reply = _reply;
    qint64 written = 0;
    while (_reply == reply && written < kTurnBytes && reply->bytesAvailable() > 0) {
        const QByteArray chunk = reply->read(qMin(kReadBytes, kTurnBytes - written));
        if (_request.maxBytes > 0 && _received + chunk.size() > _request.maxBytes) {
            _fail(DownloadOutcome::Status::TooLarge, tooLargeText(_request.maxBytes));
            return false;
        }
        if (_total >= 0 && _received + chunk.size() > _total) {
            _fail(DownloadOutcome::Status::Incomplete,
                  QStringLiteral("The server sent more than %1 bytes").arg(_total));
            return false;
        }
        QString reason;
        if (!writeWhole(_file, chunk, &reason)) {
            _fail(DownloadOutcome::Status::FileError,
                  QStringLiteral("Cannot write %1: %2").arg(_file.fileName(), reason));
            return false;
        }
        written += chunk.size();
        _received += chunk.size();
        Q_EMIT chunkWritten(_received, _total);
        if (_reply != reply)
            return false;
        Q_EMIT progress(progressFraction(_received, _total));
    }
    return _reply == reply;
}

bool FileDownloader::_commit(QString* error) {
    // On the disk before it is renamed into place: after a power cut the old file or the whole new
    // one is there, never a renamed file whose bytes were still in the cache.
    QString writeError;
    const bool flushed = syncToDisk(_file, &writeError);
    _file.close();
    if (!flushed) {
        *error = QStringLiteral("Cannot write %1: %2").arg(_file.fileName(), writeError);
        return false;
    }
    const QString partial = _partialPath();
    if (QFileInfo(partial).absoluteFilePath() == QFileInfo(_request.targetPath).absoluteFilePath())
        return true;
    return replaceFileAtomically(partial, _request.targetPath, error);
}

void FileDownloader::_fail(DownloadOutcome::Status status, const QString& error) {
    // A download that ends before its body does hangs up at once, so nothing more is read.
    _dropReply(status == DownloadOutcome::Status::Cancelled || status == DownloadOutcome::Status::TooLarge ||
               status == DownloadOutcome::Status::FileError);
    _file.close();
    if (!_request.keepPartialOnFailure)
        QFile::remove(_partialPath());
    DownloadOutcome outcome;
    outcome.status = status;
    outcome.error = error;
    _end(outcome);
}

void FileDownloader::_end(DownloadOutcome outcome) {
    _dropReply(false);
    outcome.httpStatus = _status;
    outcome.bytesReceived = _received;
    outcome.totalBytes = _total;
    outcome.resumed = _resumed;
    _accepted = false;
    Q_EMIT finished(outcome);
}

void FileDownloader::_dropReply(bool abort) {
    _nextTurn->stop();
    if (!_reply)
        return;
    QNetworkReply* reply = _reply;
    _reply = nullptr;
    reply->disconnect(this);
    // A body that is still coming is hung up on at once (a finished reply has nothing more to read, and
    // deleting it closes its connection).
    if (abort && !reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

} // namespace tolvanex
