#include "core/guides/prescriptionsmanager.h"

#include "core/config/appconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tolvanex {

namespace {

bool isPrescriptionsBody(const QByteArray& bytes, QString* error) {
    const Status check = checkPrescriptionsFile(bytes);
    if (!check && error)
        *error = check.error();
    return bool(check);
}

} // namespace

PrescriptionsFileManager::PrescriptionsFileManager(PrescriptionCountry country,
                                                   QNetworkAccessManager* network, QObject* parent)
    : DataFileManager(isPrescriptionsBody, network, parent)
    , _country(country) {
    _checkIfFileExists();
}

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
    _progress = 0;
    if (!QDir().mkpath(prescriptionsFolder(_country)))
        return _fail(QStringLiteral("Cannot create the folder ") + prescriptionsFolder(_country));
    // The body is checked as a prescription file before it becomes the stored file.
    _downloadDataFile(QUrl(AppConfig::current().dataFileUrl(prescriptionFileInfo(_country).remotePath)),
                      stored);
    if (_isDownloading) {
        _statusText = kDownloadingText;
        _update();
    }
}

void PrescriptionsFileManager::_onDownloadSucceeded(const DataFileDownloadResult& result) {
    Q_UNUSED(result);
    _statusText = kSavedText;
    _downloadedFile = prescriptionsFilePath(_country);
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
