#pragma once

// The state and actions behind the mind-map package manager page: it reads the package address from the
// repository's set.json, downloads the encrypted package, decrypts it on a worker and keeps it decrypted
// as <documents>/mindmaps/merged_texts.json; it also empties the mindmaps folder.
//
// The previous package stays until the new one is whole: the one shared download of the package
// (DataFileDownload, which a second page joins) streams the body into temp_merged_texts.json, counts it
// only with status 200, complete and within the size limit, decrypts it and checks every map on a
// worker, and then replaces the old package in one write. A failure at any step removes the download
// file and leaves the old package as it was.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace tolvanex {

class DataFileDownload;
class HttpClient;
struct DataFileDownloadResult;

class MindmapPackageManager : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MindmapPackageManager)
public:
    // http: the client of every request.
    explicit MindmapPackageManager(HttpClient& http, QObject* parent = nullptr);
    // A running download goes on without the page, and a later page joins it.
    ~MindmapPackageManager() override;

    double progress() const { return _progress; } // 0 .. 1
    bool isDownloading() const { return _downloading; }
    QString status() const { return _status; }
    // From a tap on "Download" until the address has been fetched, and while downloading: a further tap
    // does nothing.
    bool isBusy() const { return _busy || _downloading; }
    QString progressText() const; // "Progress: 42.17%"

    // "Download": fetches the address, then downloads at once when the folder is empty, or asks through
    // replaceConfirmationNeeded first.
    void confirmDownload();
    // Downloads, decrypts and saves the package at url.
    void downloadFile(const QUrl& url);

    enum class FolderState { Missing, Empty, HasEntries };
    static FolderState folderState();
    // No mindmaps folder, or one without any entry (files or folders).
    static bool isFolderEmpty() { return folderState() != FolderState::HasEntries; }
    // "Delete Old Files": the folder's state, for the page's dialog ("Directory Not Found" when missing,
    // "Delete Files" when it has entries); an empty folder only sets "No files to delete.".
    FolderState prepareDelete();
    // "Delete" confirmed: deletes every file of the folder (folders inside it stay).
    void deleteAllFiles();

    static inline const QString kReadyText = QStringLiteral("Ready to download");
    static inline const QString kFetchingText = QStringLiteral("Fetching download link...");
    static inline const QString kNoLinkText = QStringLiteral("Failed to retrieve the download link.");
    static inline const QString kRefusedLinkText =
        QStringLiteral("The download link was refused: only https addresses are accepted.");
    static inline const QString kDownloadingText = QStringLiteral("Downloading... Please wait");
    static inline const QString kDownloadFailedText = QStringLiteral("Download failed: ");
    static inline const QString kSavingText = QStringLiteral("Saving... Please wait");
    static inline const QString kSavedText = QStringLiteral("Saved successfully!");
    static inline const QString kSaveFailedText = QStringLiteral("Saved failed: ");
    static inline const QString kDeletingText = QStringLiteral("Deleting files... Please wait");
    static inline const QString kDeletedText = QStringLiteral("All files deleted successfully!");
    static inline const QString kNotDeletedText = QStringLiteral("Could not delete: ");
    static inline const QString kNothingToDeleteText = QStringLiteral("No files to delete.");

Q_SIGNALS:
    void changed(); // redraw
    // The folder is not empty: the page asks "Files already exist" and calls downloadFile(url) on
    // "Download".
    void replaceConfirmationNeeded(const QUrl& url);

private:
    void _onAddress(const QString& address);
    void _onDownloaded(const DataFileDownloadResult& result);
    void _fail(const QString& prefix, const QString& error);
    void _setStatus(const QString& status);

    HttpClient& _http;
    double _progress = 0;
    bool _downloading = false;
    bool _busy = false;
    QString _status = kReadyText;
    QPointer<DataFileDownload> _download;
};

} // namespace tolvanex
