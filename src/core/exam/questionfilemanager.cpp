#include "core/exam/questionfilemanager.h"

#include "core/config/appconfig.h"
#include "core/exam/questionbank.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tolvanex {

namespace {

bool isQuestionBankBody(const QByteArray& bytes, QString* error) {
    const std::optional<QString> damaged = checkQuestionFile(bytes);
    if (damaged && error)
        *error = QStringLiteral("The downloaded file is not a question bank: ") + *damaged;
    return !damaged;
}

} // namespace

QuestionFileManager::QuestionFileManager(QNetworkAccessManager* network, QObject* parent)
    : DataFileManager(isQuestionBankBody, network, parent) {
    _checkIfFileExists();
}

DataFileManagerTexts QuestionFileManager::texts() const {
    return {QStringLiteral("Download Manager"), QStringLiteral("Download Questions File"),
            QStringLiteral("Delete Questions File"), QStringLiteral("Delete File?"),
            QStringLiteral("Are you sure you want to delete the downloaded file?")};
}

void QuestionFileManager::_checkIfFileExists() {
    // The bank's own name, not whatever the folder happens to list first.
    if (!QFileInfo(questionFilePath()).isFile())
        return;
    _downloadedFile = questionFilePath();
    _statusText = kExistsText;
}

void QuestionFileManager::download() {
    if (_busy)
        return;
    _busy = true;
    _progress = 0;
    if (!QDir().mkpath(questionFolder()))
        return _fail(QStringLiteral("Cannot create the folder %1").arg(questionFolder()));
    // The body is checked as a question bank before it replaces the stored one; a download goes on
    // without the page and a later page joins it.
    _downloadDataFile(QUrl(AppConfig::current().dataFileUrl(QStringLiteral("questions.json"))),
                      questionFilePath());
    if (_isDownloading) {
        _statusText = kDownloadingText;
        _update();
    }
}

void QuestionFileManager::_onDownloadSucceeded(const DataFileDownloadResult& result) {
    Q_UNUSED(result);
    _statusText = kSavedText;
    _downloadedFile = questionFilePath();
}

void QuestionFileManager::deleteFiles() {
    if (_busy)
        return;
    if (_downloadedFile.isEmpty() || !QFileInfo(_downloadedFile).isFile()) {
        _statusText = kNothingToDeleteText;
        Q_EMIT changed();
        Q_EMIT snackBar(kNothingToDeleteText, kSnackMs);
        return;
    }
    QFile file(_downloadedFile);
    if (!file.remove()) {
        _statusText = QStringLiteral("Failed to delete file: ") + file.errorString();
        Q_EMIT changed();
        Q_EMIT snackBar(_statusText, kSnackMs);
        return;
    }
    _downloadedFile.clear();
    _statusText = kDeletedText;
    Q_EMIT changed();
    Q_EMIT snackBar(kDeletedText, kSnackMs);
}

} // namespace tolvanex
