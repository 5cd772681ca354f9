#include "core/guides/prescriptionsmanager.h"

#include "core/config/appconfig.h"
#include "core/net/filedownloader.h"
#include "core/net/httpclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace tolvanex {

namespace {

// The complete body waits here for its check; the stream itself goes to "<file>.part".
QString receivedPath(PrescriptionCountry country) {
    return prescriptionsFilePath(country) + QStringLiteral(".download");
}

} // namespace

Status storeDownloadedPrescriptions(PrescriptionCountry country, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("Cannot read %1: %2").arg(path, file.errorString())};
    const Status check = checkPrescriptionsFile(file.readAll());
    file.close();
    QString error = check.error();
    if (check) {
        // One rename: the stored file is either the old one or the whole new one.
        std::error_code ec;
        std::filesystem::rename(
            std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String()),
            std::filesystem::path(QDir::toNativeSeparators(prescriptionsFilePath(country)).toStdU16String()),
            ec);
        if (!ec)
            return {};
        error = QString::fromLocal8Bit(ec.message());
    }
    QFile::remove(path);
    return Failure{error};
}

PrescriptionsFileManager::PrescriptionsFileManager(PrescriptionCountry country,
                                                   QNetworkAccessManager* network, QObject* parent)
    : DataFileManager({}, network, parent)
    , _country(country)
    , _network(network) {
    _checkIfFileExists();
}

PrescriptionsFileManager::~PrescriptionsFileManager() = default;

DataFileManagerTexts PrescriptionsFileManager::texts() const {
    return {QStringLiteral("Prescriptions Manager"), QStringLiteral("Download Prescriptions File"),
            QStringLiteral("Delete Prescriptions File"), QStringLiteral("Delete File?"),
            QStringLiteral("Are you sure you want to delete the downloaded prescriptions file?")};
}

void PrescriptionsFileManager::_checkIfFileExists() {
    const QString stored = prescriptionsFilePath(_country);
    if (!QFileInfo(stored).isFile())
        return;
    _downloadedFile = stored;
    _statusText = kExistsText;
}

void PrescriptionsFileManager::download() {
    if (_busy)
        return;
    const QString stored = prescriptionsFilePath(_country);
    if (QFileInfo(stored).isFile()) {
        _downloadedFile = stored;
        _statusText = kExistsText;
        return _update();
    }
    _busy = true;
    _isDownloading = true;
    _progress = 0;
    _downloadFailed = false;
    _statusText = kDownloadingText;
    _update();

    if (!QDir().mkpath(prescriptionsFolder(_country)))
        return _fail();
    auto* job = new HttpClient(_network, this);
    auto* downloader = new FileDownloader(job, job);
    _job = job;
    connect(downloader, &FileDownloader::chunkWritten, this, [this](qint64 received, qint64 total) {
        // Without an announced length the bar stays where it is.
        if (total > 0)
            _progress = FileDownloader::progressFraction(received, total);
        _update();
    });
    connect(downloader, &FileDownloader::finished, this,
            [this](const DownloadOutcome& outcome) { _onDownloadFinished(outcome); });

    DownloadRequest request;
    request.url = QUrl(AppConfig::current().dataFileUrl(prescriptionFileInfo(_country).remotePath));
    request.targetPath = receivedPath(_country);
    request.partialPath = stored + QStringLiteral(".part");
    if (!downloader->start(request))
        _fail();
}

void PrescriptionsFileManager::_onDownloadFinished(const DownloadOutcome& outcome) {
    if (_job)
        _job->deleteLater();
    _job = nullptr;
    if (!outcome.ok() || !storeDownloadedPrescriptions(_country, receivedPath(_country)))
        return _fail();
    _busy = false;
    _isDownloading = false;
    _isWritten = true;
    _statusText = kSavedText;
    _downloadedFile = prescriptionsFilePath(_country);
    _update();
}

void PrescriptionsFileManager::_fail() {
    _busy = false;
    _isDownloading = false;
    _downloadFailed = true;
    _statusText = kFailedText;
    _update();
    Q_EMIT snackBar(kErrorSnack, kSnackMs);
}

void PrescriptionsFileManager::deleteFiles() {
    if (_busy)
        return;
    if (_downloadedFile.isEmpty() || !QFileInfo(_downloadedFile).isFile()) {
        _statusText = kNothingToDeleteText;
    } else if (QFile::remove(_downloadedFile)) {
        _downloadedFile.clear();
        _statusText = kDeletedText;
    } else {
        _statusText = kDeleteFailedText;
    }
    _update();
    Q_EMIT snackBar(_statusText, kSnackMs);
}

} // namespace tolvanex
