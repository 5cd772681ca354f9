/*
 * Supplies what is particular to the question bank for the shared single-file manager: the check
 * of a downloaded body, the location, the address, the size limit and the texts. The check goes
 * through checkQuestionFile, so a body is accepted only if it decrypts and holds at least one
 * question record.
 */
#include "core/exam/questionfilemanager.h"

#include "core/config/appconfig.h"
#include "core/config/downloadlimits.h"
#include "core/exam/questionbank.h"

#include <QFile>
#include <QUrl>

namespace tolvanex {

namespace {

// error may be null and is written only on a refusal.
bool isQuestionBankBody(const QByteArray& bytes, QString* error) {
    const std::optional<QString> damaged = checkQuestionFile(bytes);
    if (damaged && error)
        *error = QStringLiteral("The downloaded file is not a question bank: ") + *damaged;
    return !damaged;
}

} // namespace

QuestionFileManager::QuestionFileManager(QNetworkAccessManager& network, QObject* parent)
    : SingleFileManager(isQuestionBankBody, WhenStored::Replace, network, parent) {
    // Called from this body because virtual calls reach this class's overrides here, which they
    // would not during the base constructor.
    _checkIfFileExists();
}

DataFileManagerTexts QuestionFileManager::texts() const {
    return {QStringLiteral("Download Manager"), QStringLiteral("Download Questions File"),
            QStringLiteral("Delete Questions File"), QStringLiteral("Delete File?"),
            QStringLiteral("Are you sure you want to delete the downloaded file?")};
}

SingleFileManager::StoredFile QuestionFileManager::_file() const {
    return {questionFolder(), questionFilePath(),
            QUrl(AppConfig::current().dataFileUrl(QStringLiteral("questions.json")))};
}

qint64 QuestionFileManager::_maxBytes() const {
    return DownloadLimits::current().questionBank;
}

QString QuestionFileManager::_deleteFailedText(const QFile& file) const {
    return QStringLiteral("Failed to delete file: ") + file.errorString();
}

} // namespace tolvanex
