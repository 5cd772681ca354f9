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

#include "core/common/datafilemanager.h"

#include <QString>
#include <QUrl>

namespace tolvanex {

class HttpClient;

// On the data-file manager base: its download, progress, busy state and status line; its page
// (UpdateMindmaps) is the manager page with the package's lines and dialogs, and the texts below.
class MindmapPackageManager : public DataFileManager {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MindmapPackageManager)
public:
    // http: the client of every request; the package downloads on its network manager.
    explicit MindmapPackageManager(HttpClient& http, QObject* parent = nullptr);
    // A running download goes on without the page, and a later page joins it.
    ~MindmapPackageManager() override;

    // isBusy() from a tap on "Download" until the address has been fetched, and while downloading: a
    // further tap does nothing. The page shows progressText() ("Progress: 42.17%").

    DataFileManagerTexts texts() const override;
    void download() override { confirmDownload(); }
    void deleteFiles() override { deleteAllFiles(); }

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
    // The folder is not empty: the page asks "Files already exist" and calls downloadFile(url) on
    // "Download".
    void replaceConfirmationNeeded(const QUrl& url);

protected:
    void _retry() override { confirmDownload(); }
    qint64 _maxBytes() const override;
    void _prepareRequest(DataFileDownload::Request& request) const override;
    void _onTransferred() override;
    void _onDownloadSucceeded(const DataFileDownloadResult& result) override;
    QString _savingFailureStatus(const QString& reason) const override { return kSaveFailedText + reason; }
    // A failure is said on the status line alone.
    QString _failureSnack(const QString& reason) const override {
        Q_UNUSED(reason);
        return {};
    }

private:
    void _onAddress(const QString& address);
    void _setStatus(const QString& status);

    HttpClient& _http;
};

} // namespace tolvanex
