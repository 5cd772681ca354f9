#pragma once

// The one downloader of the program: every data-file manager and the self-updater fetch through it.
// The body streams into a partial file beside the target; the target is replaced only once the body is
// complete, so a failed download of any kind leaves the previous file exactly as it was.
//
// The partial file is always a new file of our own: whatever stands at its path (a link planted there,
// a leftover) is removed and the file created afresh, never opened through a link. A resumed download
// continues only a plain file, opened without following a link.

#include <QFile>
#include <QMetaType>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QTimer;

namespace tolvanex {

class HttpClient;

struct DownloadRequest {
    QUrl url;
    QString targetPath; // replaced only when the body is complete
    // Where the body streams; empty = targetPath + ".part". Equal to targetPath, the body streams into the
    // target itself (nothing to rename, and nothing of the old file survives a failure).
    QString partialPath;
    // > 0: append to the existing partial file, asking for "Range: bytes=N-". A 206 answer continues the
    // file; a 200 answer restarts it from byte 0. A partial file shorter than N cannot be continued: the
    // download then starts afresh without a range.
    qint64 resumeFrom = 0;
    // With a resume: the server's validator of the file (a strong ETag or Last-Modified), sent as
    // If-Range so that a changed file comes back whole (200) instead of being continued.
    QByteArray ifRange;
    bool keepPartialOnFailure = false; // resumable downloads keep their partial file; others remove it
    qint64 expectedTotal = -1; // total size known beforehand (e.g. from HEAD); else the answer decides
    bool allowEmpty = false;   // an empty body is never complete unless allowed
    // > 0: the largest file accepted, counted from the file's start. A longer announced length, or a
    // body that grows past it, ends the download with TooLarge, length or no length.
    qint64 maxBytes = 0;
};

struct DownloadOutcome {
    enum class Status { Completed, HttpError, Incomplete, NetworkError, FileError, Cancelled, TooLarge };

    Status status = Status::NetworkError;
    int httpStatus = 0;
    qint64 bytesReceived = 0; // counted from the file's start
    qint64 totalBytes = -1;   // -1 when neither the request nor the answer gave a total
    bool resumed = false;     // the answer was 206 and the partial file was continued
    QString error;            // empty when completed

    bool ok() const { return status == Status::Completed; }
};

// "The file is larger than the limit of 64 MiB": the message of a TooLarge download.
QString tooLargeText(qint64 maxBytes);

class FileDownloader : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileDownloader)
public:
    explicit FileDownloader(HttpClient* http, QObject* parent = nullptr);
    ~FileDownloader() override; // a running download is abandoned like a cancel, without a signal

    // One download at a time: a start while one runs is refused (returns false, nothing else happens).
    // Every accepted start ends with exactly one finished(), never from inside start() itself.
    bool start(const DownloadRequest& request);
    // Ends the running download with Cancelled (finished() is emitted before cancel returns) and removes
    // the partial file unless the request keeps it. Does nothing when no download runs.
    void cancel();
    bool isRunning() const { return _reply != nullptr; }

    // received / total, kept within [0, 1]; 0 when the total is unknown or not positive.
    static double progressFraction(qint64 received, qint64 total);

Q_SIGNALS:
    // The status check passed; emitted before the first chunk is written.
    void responseStarted(int httpStatus, qint64 totalBytes, bool resumed);
    // A chunk is on disk; bytesReceived counts from the file's start.
    void chunkWritten(qint64 bytesReceived, qint64 totalBytes);
    void progress(double fraction);
    void finished(const tolvanex::DownloadOutcome& outcome);

private:
    void _onReadyRead();
    void _onFinished();
    void _drain();
    void _complete();
    bool _acceptResponse();
    bool _openPartial();
    bool _writeAvailable();
    bool _commit(QString* error);
    void _fail(DownloadOutcome::Status status, const QString& error);
    void _end(DownloadOutcome outcome);
    void _dropReply(bool abort);
    QString _partialPath() const;

    HttpClient* _http;
    DownloadRequest _request;
    QPointer<QNetworkReply> _reply;
    QFile _file;
    QTimer* _nextTurn; // the rest of what has arrived, on a later turn of the event loop
    bool _accepted = false;
    bool _replyFinished = false; // the reply has all of the body; what it holds is still to write
    bool _resumed = false;
    int _status = 0;
    qint64 _received = 0;
    qint64 _total = -1;
};

} // namespace tolvanex

Q_DECLARE_METATYPE(tolvanex::DownloadOutcome)
