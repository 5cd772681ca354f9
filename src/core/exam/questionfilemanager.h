#pragma once

// The question bank's manager (the page DidaRadiduz): downloads questions.json from the data repository
// into <documents>/duva, and deletes it.
//
// The body streams into "questions.json.part" beside the bank. Only an answer with status 200 whose
// whole body decrypts and parses as a question bank replaces the stored bank; a failed, refused, 404
// or damaged download leaves the previous bank as it was and is reported as a failure.

#include "core/common/datafilemanager.h"
#include "core/common/latestresult.h"

#include <QPointer>

class QNetworkAccessManager;

namespace tolvanex {

class QuestionFileManager : public DataFileManager {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuestionFileManager)
public:
    // network: not owned; it must outlive a download that goes on after the manager is gone. Null: each
    // download has a network manager of its own.
    explicit QuestionFileManager(QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);

    DataFileManagerTexts texts() const override;
    bool showsDeleteButton() const override { return !_downloadedFile.isEmpty(); }
    QString downloadedFile() const { return _downloadedFile; }

    void download() override;
    void retryDownload() override { download(); }
    void deleteFiles() override;

    static inline const QString kExistsText = QStringLiteral("File already exists.");
    static inline const QString kDownloadingText = QStringLiteral("Downloading...");
    static inline const QString kSavedText = QStringLiteral("File successfully downloaded and saved.");
    static inline const QString kDeletedText = QStringLiteral("File deleted successfully.");
    static inline const QString kNothingToDeleteText = QStringLiteral("No file found to delete.");
    static constexpr int kSnackMs = 4000;

protected:
    void _onDownloadSucceeded(const DataFileDownloadResult& result) override;
    QString _failureSnack(const QString& reason) const override { return QStringLiteral("Error: ") + reason; }

private:
    void _checkIfFileExists();

    QString _downloadedFile;
};

} // namespace tolvanex
