#pragma once

// One download of a data file into its target, shared by every manager page that asks for that file:
// a second page joins the running download instead of opening a second writer on the same file. The
// download lives on its own (a closed page does not stop it): the body streams into "<target>.part",
// is flushed to disk, checked by the manager's validator on a worker, and only then renamed over the
// target; the other files of the data-set folder are deleted after that when asked for. A failure of
// any kind removes the partial file and leaves the previous file as it was.

#include "core/base/result.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

namespace tolvanex {

class FileDownloader;
class HttpClient;
struct DownloadOutcome;

// Whether downloaded bytes are a complete, readable file of the manager's format and kind (the records
// and fields its pages read, not empty): true, or false with a reason in *error. Runs on a worker
// thread, so it must not touch the manager or any widget. The bytes are the file mapped into memory,
// not a copy: a check should hold at most one decoded copy beside them.
using DataFileValidator = std::function<bool(const QByteArray& bytes, QString* error)>;

// For a file that is stored in another form than it is downloaded (the mind-map package is kept
// decrypted): checks the downloaded bytes as a validator does and gives what is stored at the target,
// or a failure. Runs on a worker, like a validator.
using DataFileConverter = std::function<Result<QByteArray>(const QByteArray& bytes)>;

// Runs validator over the file at path, mapped rather than read, so that the file's bytes cost no
// second copy in memory. Safe on a worker.
Status checkDataFile(const QString& path, const DataFileValidator& validator);

struct DataFileDownloadResult {
    bool ok = false;
    bool cancelled = false;
    bool saving = false;       // the body was whole: the check or the storing failed
    QString error;             // why it failed
    int deletedFiles = 0;      // other files of the clean-up folder that were deleted
    QStringList failedDeletes; // and those that could not be
};

class DataFileDownload : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataFileDownload)
public:
    struct Request {
        QUrl url;
        QString targetPath;
        DataFileValidator validator; // required unless convert is given: nothing unchecked replaces a
                                     // working file
        QString cleanFolder;         // non-empty: delete this folder's other files after the swap
        qint64 maxBytes = 0;         // > 0: the largest body accepted (see DownloadRequest)
        DataFileConverter convert;   // given: the target is written with what it gives
        QString partialPath;         // where the body streams; empty: "<target>.part"
    };

    // The running download of request.targetPath, or a new one. *joined tells which. The download
    // deletes itself once it has ended; network is not owned and outlives the download.
    static DataFileDownload* startOrJoin(const Request& request, QNetworkAccessManager& network,
                                         bool* joined = nullptr);
    // The running download of that target file, or null.
    static DataFileDownload* running(const QString& targetPath);

    QString targetPath() const { return _request.targetPath; }
    double progress() const { return _progress; }
    // Ends the transfer as cancelled. Once the body is complete and being checked, the download
    // finishes on its own and this does nothing.
    void cancel();
    // Begins the transfer again from its first byte (the way out of a body that has stalled), as the
    // same download: every page that follows it follows the new transfer and hears how that ends.
    // Once the body is complete and being checked, this does nothing.
    void restart();

Q_SIGNALS:
    void progressChanged(double fraction);
    // The whole body has arrived; it is being checked (and converted) before it is stored.
    void transferred();
    void finished(const tolvanex::DataFileDownloadResult& result);

private:
    DataFileDownload(const Request& request, QNetworkAccessManager& network);
    ~DataFileDownload() override;
    void _start();
    void _onTransferred(const DownloadOutcome& outcome);
    void _onChecked(const Status& check, bool stored);
    void _end(DataFileDownloadResult result);

    Request _request;
    QString _partialPath;
    HttpClient* _http;
    FileDownloader* _downloader;
    double _progress = 0;
    bool _started = false;
    bool _restarting = false; // the transfer that ends now is replaced, not the download
    bool _checking = false;
    bool _ended = false;
};

// Deletes every file of folder but keep (a path, or empty for none). Returns the paths that could not
// be deleted; *deleted counts the ones that were.
QStringList deleteFilesOfFolder(const QString& folder, const QString& keep, int* deleted = nullptr);

} // namespace tolvanex

Q_DECLARE_METATYPE(tolvanex::DataFileDownloadResult)
