#pragma once

// The managers of the two prescription files (PrescriptionsEgyManager, PrescriptionsKsaManager): tell
// whether the stored file is there, download it when it is not, and delete it.
//
// Download fetches nothing while the stored file exists ("File already exists."): the user deletes it
// first. A download streams into "<file>.part"; only a complete answer with status 200 whose body
// decrypts and parses as a prescription file replaces the stored file, so an error page, a body cut short
// or a dropped connection leaves the folder as it was. Whether the file exists is asked of the stored
// file's own name, never of whatever the folder lists first, so a leftover temporary file neither passes
// for the file nor is what Delete removes.

#include "core/common/datafilemanager.h"
#include "core/guides/prescriptions.h"

#include <QPointer>

class QNetworkAccessManager;

namespace tolvanex {

class PrescriptionsFileManager : public DataFileManager {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrescriptionsFileManager)
public:
    // network: the manager used for the download (not owned). Null: the download has one of its own.
    explicit PrescriptionsFileManager(PrescriptionCountry country, QNetworkAccessManager* network = nullptr,
                                      QObject* parent = nullptr);

    PrescriptionCountry country() const { return _country; }
    DataFileManagerTexts texts() const override;
    bool showsDeleteButton() const override { return !_downloadedFile.isEmpty(); }
    // The stored file the page knows of; empty when none.
    QString downloadedFile() const { return _downloadedFile; }

    void download() override;
    void retryDownload() override { download(); }
    void deleteFiles() override;

    static inline const QString kExistsText = QStringLiteral("File already exists.");
    static inline const QString kDownloadingText = QStringLiteral("Downloading...");
    static inline const QString kSavedText = QStringLiteral("File successfully downloaded and saved.");
    static inline const QString kFailedText = QStringLiteral("Download failed");
    static inline const QString kErrorSnack = QStringLiteral("Error");
    static inline const QString kDeletedText = QStringLiteral("File deleted successfully.");
    static inline const QString kNothingToDeleteText = QStringLiteral("No file found to delete.");
    static inline const QString kDeleteFailedText = QStringLiteral("Failed to delete file");
    static constexpr int kSnackMs = 4000;

protected:
    void _onDownloadSucceeded(const DataFileDownloadResult& result) override;
    // The Part's failure line carries no reason.
    QString _failureStatus(const QString& reason) const override {
        Q_UNUSED(reason);
        return kFailedText;
    }

private:
    void _checkIfFileExists();

    PrescriptionCountry _country;
    QString _downloadedFile;
};

} // namespace tolvanex
