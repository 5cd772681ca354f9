/*
 * Gives the shared single-file manager what is particular to one country's prescription file:
 * paths, address, size limit, wording and body check. The country set at construction picks the
 * paths and address; the limit and texts are the same for both.
 */
#include "core/guides/prescriptionsmanager.h"

#include "core/config/appconfig.h"
#include "core/config/downloadlimits.h"

#include <QFile>
#include <QUrl>

namespace tolvanex {

namespace {

bool isPrescriptionsBody(const QByteArray& bytes, QString* error) {
    const Status check = checkPrescriptionsFile(bytes);
    // error may be null and is written only on failure, so a passing body leaves the caller's
    // string as it was.
    if (!check && error)
        *error = check.error();
    return bool(check);
}

} // namespace

PrescriptionsFileManager::PrescriptionsFileManager(PrescriptionCountry country,
                                                   QNetworkAccessManager& network, QObject* parent)
    : SingleFileManager(isPrescriptionsBody, WhenStored::KeepStored, network, parent)
    , _country(country) {
    // Called here because overrides such as _file(), which reads _country, cannot be reached while
    // the base is being constructed.
    _checkIfFileExists();
}

DataFileManagerTexts PrescriptionsFileManager::texts() const {
    return {QStringLiteral("Prescriptions Manager"), QStringLiteral("Download Prescriptions File"),
            QStringLiteral("Delete Prescriptions File"), QStringLiteral("Delete File?"),
            QStringLiteral("Are you sure you want to delete the downloaded prescriptions file?")};
}

SingleFileManager::StoredFile PrescriptionsFileManager::_file() const {
    return {prescriptionsFolder(_country), prescriptionsFilePath(_country),
            QUrl(AppConfig::current().dataFileUrl(prescriptionFileInfo(_country).remotePath))};
}

qint64 PrescriptionsFileManager::_maxBytes() const {
    return DownloadLimits::current().prescriptions;
}

QString PrescriptionsFileManager::_deleteFailedText(const QFile& file) const {
    Q_UNUSED(file);
    return kDeleteFailedText;
}

} // namespace tolvanex
