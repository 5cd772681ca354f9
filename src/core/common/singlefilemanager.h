#pragma once

// The manager of one stored data file (the question bank, a prescription file): it tells whether the file
// is there, downloads it into the file's own place and deletes it.
//
// Whether the file exists is asked of the stored file's own name, never of whatever the folder lists
// first, so a leftover temporary file neither passes for the file nor is what Delete removes. A download
// streams into "<file>.part" and replaces the stored file only when the body passes the validator.

#include "core/common/datafilemanager.h"

#include <QString>
#include <QUrl>

class QFile;
class QNetworkAccessManager;

namespace tolvanex {

class SingleFileManager : public DataFileManager {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleFileManager)
public:
    bool showsDeleteButton() const override { return !_downloadedFile.isEmpty(); }
    // The stored file the page knows of; empty when none.
    QString downloadedFile() const { return _downloadedFile; }

    void download() override;
    void deleteFiles() override;

    static inline const QString kExistsText = QStringLiteral("File already exists.");
    static inline const QString kDownloadingText = QStringLiteral("Downloading...");
    static inline const QString kSavedText = QStringLiteral("File successfully downloaded and saved.");
    static inline const QString kDeletedText = QStringLiteral("File deleted successfully.");
    static inline const QString kNothingToDeleteText = QStringLiteral("No file found to delete.");
    static constexpr int kSnackMs = 4000;

protected:
    // What Download does while the stored file exists.
    enum class WhenStored {
        Replace,    // downloads it again
        KeepStored, // fetches nothing: "File already exists." (the user deletes it first)
    };
    SingleFileManager(DataFileValidator validator, WhenStored whenStored, QNetworkAccessManager& network,
                      QObject* parent);

    // Where the file is kept and where it is fetched from.
    struct StoredFile {
        QString folder;
        QString path; // in folder
        QUrl remote;
    };

    void _retry() override { download(); }
    virtual StoredFile _file() const = 0;
    // The status line and snack bar of a delete that failed.
    virtual QString _deleteFailedText(const QFile& file) const = 0;

    // Knows the stored file when it is there; a derived manager's constructor calls it.
    void _checkIfFileExists();
    void _onDownloadSucceeded(const DataFileDownloadResult& result) override;

private:
    WhenStored _whenStored;
    QString _downloadedFile;
};

} // namespace tolvanex
