#include "core/exam/questionfilemanager.h"

#include "core/config/appconfig.h"
#include "core/exam/questionbank.h"
#include "core/net/filedownloader.h"
#include "core/net/httpclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace tolvanex {

namespace {

QString partialPath() {
    return questionFilePath() + QStringLiteral(".part");
}

} // namespace

QString installDownloadedQuestionFile(const QString& partial, const QString& target) {
    QFile file(partial);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read %1: %2").arg(partial, file.errorString());
    const std::optional<QString> damaged = checkQuestionFile(file.readAll());
    file.close();
    if (damaged) {
        QFile::remove(partial);
        return QStringLiteral("The downloaded file is not a question bank: ") + *damaged;
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(partial.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), ec);
    if (ec) {
        QFile::remove(partial);
        return QStringLiteral("Cannot replace %1: %2").arg(target, QString::fromLocal8Bit(ec.message()));
    }
    return QString();
}

QuestionFileManager::QuestionFileManager(QNetworkAccessManager* network, QObject* parent)
    : DataFileManager({}, network, parent)
    , _network(network) {
    _checkIfFileExists();
}

QuestionFileManager::~QuestionFileManager() {
    if (!_downloader || !_downloader->isRunning())
        return;
    // The download goes on without the page: its client moves to the application, and a whole body
    // still replaces the bank.
    HttpClient* job = _job;
    disconnect(_downloader, nullptr, this, nullptr);
    job->setParent(QCoreApplication::instance());
    connect(_downloader, &FileDownloader::finished, job, [job](const DownloadOutcome& outcome) {
        if (outcome.ok())
            installDownloadedQuestionFile(partialPath(), questionFilePath());
        job->deleteLater();
    });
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
    _isDownloading = true;
    _progress = 0;
    _downloadFailed = false;
    _statusText = kDownloadingText;
    Q_EMIT changed();

    if (!QDir().mkpath(questionFolder()))
        return _fail(QStringLiteral("Cannot create the folder %1").arg(questionFolder()));
    auto* job = new HttpClient(_network, this);
    auto* downloader = new FileDownloader(job, job);
    _job = job;
    _downloader = downloader;
    connect(downloader, &FileDownloader::progress, this, [this](double fraction) {
        _progress = fraction;
        Q_EMIT changed();
    });
    connect(downloader, &FileDownloader::finished, this,
            [this](const DownloadOutcome& outcome) { _onDownloaded(outcome); });

    DownloadRequest request;
    request.url = QUrl(AppConfig::current().dataFileUrl(QStringLiteral("questions.json")));
    // The body lands in the partial file and stays there until it has been checked.
    request.targetPath = partialPath();
    request.partialPath = partialPath();
    if (!downloader->start(request))
        _fail(QStringLiteral("The download could not start"));
}

void QuestionFileManager::_onDownloaded(const DownloadOutcome& outcome) {
    if (_job)
        _job->deleteLater();
    _job = nullptr;
    _downloader = nullptr;
    if (!outcome.ok()) {
        QFile::remove(partialPath());
        return _fail(outcome.error);
    }
    _progress = 1; // also when the answer announced no length
    Q_EMIT changed();
    _install.run([] { return installDownloadedQuestionFile(partialPath(), questionFilePath()); },
                 [this](QString error) { _onChecked(error); });
}

void QuestionFileManager::_onChecked(const QString& error) {
    if (!error.isEmpty())
        return _fail(error);
    _isDownloading = false;
    _isWritten = true;
    _statusText = kSavedText;
    _downloadedFile = questionFilePath();
    _busy = false;
    Q_EMIT changed();
}

void QuestionFileManager::_fail(const QString& error) {
    _isDownloading = false;
    _downloadFailed = true;
    _statusText = QStringLiteral("Download failed: ") + error;
    _busy = false;
    Q_EMIT changed();
    Q_EMIT snackBar(QStringLiteral("Error: ") + error, kSnackMs);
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
