#include "core/drugs/drugdatasetmanager.h"

#include "core/config/appconfig.h"
#include "core/config/downloadlimits.h"
#include "core/config/remoteconfig.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/drugs/drugdataversion.h"
#include "core/json/jsonelements.h"
#include "core/net/httpclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tolvanex {

bool isCompleteDrugDataSet(const QByteArray& bytes, QString* error) {
    try {
        // Whole means it deciphers and holds a list of drug records, those the search pages read; one
        // record at a time, so the plain text is the only copy held.
        const QByteArray plain = _decryptJsonBytes(bytes);
        qsizetype drugs = 0;
        json::forEachElement(std::string_view(plain.constData(), static_cast<size_t>(plain.size())),
                             json::Container::List, "the drug data set",
                             [&](const std::string*, const Json& record) {
                                 json::requireObject(record, "each drug record");
                                 // The trade name: "Name" in the Egyptian sets, "Trade Name" in the Saudi.
                                 for (const char* key : {"Name", "Trade Name"}) {
                                     const auto name = record.find(key);
                                     if (name != record.end() && name->is_string()) {
                                         ++drugs;
                                         break;
                                     }
                                 }
                             });
        if (drugs == 0)
            throw JsonError(std::string("it holds no drug records"));
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("Not a complete drug data set: ") + QString::fromUtf8(e.what());
        return false;
    }
}

bool isCompleteDrugDataSetFile(DrugCountry country, const QString& path) {
    Q_UNUSED(country); // both countries' sets have the same shape
    return checkDataFile(path, isCompleteDrugDataSet).ok();
}

QStringList deleteDrugDataSetFiles(const QString& folder, const QString& keep, int* deleted) {
    return deleteFilesOfFolder(folder, keep, deleted);
}

DrugDataSetManager::DrugDataSetManager(DrugCountry country, QNetworkAccessManager& network, QObject* parent)
    : DataFileManager(isCompleteDrugDataSet, network, parent)
    , _country(country)
    , _versionHttp(new HttpClient(&network, this)) {}

DrugDataSetManager::~DrugDataSetManager() = default;

DataFileManagerTexts DrugDataSetManager::texts() const {
    return {QStringLiteral("Update Data"), QStringLiteral("Check for updates & Download"),
            QStringLiteral("Delete Drugs File"), QStringLiteral("Delete drugs data file?"),
            QStringLiteral("Are you sure you want to delete the drugs data file?")};
}

void DrugDataSetManager::download() {
    _start(true);
}

void DrugDataSetManager::_retry() {
    _start(false);
}

void DrugDataSetManager::_start(bool checkFirst) {
    if (canRestart()) {
        // A download that an earlier page started: "Retry Download" begins it again.
        cancelDownload();
    }
    if (_busy)
        return;
    _beginAttempt();
    const quint64 generation = ++_generation;
    _completenessCheck.cancel();
    _update();
    RemoteConfig::readVersion(
        *_versionHttp, drugDataSetInfo(_country).versionKey, this,
        [this, checkFirst, generation](std::optional<QString> version, QString, bool reached) {
            if (generation != _generation)
                return;
            // No repository to ask: said, with "Retry Download". An answer with no
            // usable version ends the action quietly. Either way nothing changes.
            if (!reached)
                return _failUnreachable();
            if (!version || !VersionText::isDataSetVersion(*version))
                return _finish();
            _onVersion(*version, checkFirst);
        });
}

void DrugDataSetManager::_onVersion(const QString& version, bool checkFirst) {
    const QString fileName = drugDataSetInfo(_country).filePrefix + version + QStringLiteral(".json");
    const QString target = drugDataSetFolder(_country) + QLatin1Char('/') + fileName;
    const bool present = QFileInfo(target).isFile();
    if (!checkFirst || !present || isNewerDrugDataSetVersion(localDrugDataSetVersion(_country), version))
        return _startDownload(fileName);

    // Same version on disk: up to date only when the file is whole (a file cut short by an earlier
    // program or a full disk is fetched again).
    _completenessCheck.run(
        [country = _country, target] { return isCompleteDrugDataSetFile(country, target); },
        [this, fileName](bool complete) {
            if (!complete)
                return _startDownload(fileName);
            _statusText = kUpToDateText;
            _finish();
        });
}

void DrugDataSetManager::_startDownload(const QString& fileName) {
    const QString folder = drugDataSetFolder(_country);
    const QString target = folder + QLatin1Char('/') + fileName;
    const QUrl url(
        AppConfig::current().dataFileUrl(drugDataSetInfo(_country).folder + QLatin1Char('/') + fileName));
    _downloadDataFile(url, target, folder);
}

void DrugDataSetManager::_onDownloadSucceeded(const DataFileDownloadResult& result) {
    for (const QString& path : result.failedDeletes)
        Q_EMIT snackBar(kFailedToDeleteSnack + path, kSnackMs);
    if (_country == DrugCountry::Egypt && result.deletedFiles > 0)
        Q_EMIT snackBar(kOldFilesDeletedSnack, kSnackMs);
    _statusText = kWrittenText;
}

qint64 DrugDataSetManager::_maxBytes() const {
    return DownloadLimits::current().drugDataSet;
}

void DrugDataSetManager::deleteFiles() {
    if (_busy)
        return;
    const bool saudi = _country == DrugCountry::Saudi;
    _progress = 0;
    _statusText = kDeletingText;
    if (saudi)
        _isDownloading = true; // the Saudi page shows "Downloading: 0.00%" while it deletes
    _update();

    const QString folder = drugDataSetFolder(_country);
    const bool hadEntries = !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& path : deleteDrugDataSetFiles(folder, QString()))
        Q_EMIT snackBar(kFailedToDeleteSnack + path, kSnackMs);
    if (!saudi && hadEntries)
        Q_EMIT snackBar(kOldFilesDeletedSnack, kSnackMs);

    _statusText = kDeletedText;
    if (saudi)
        _isDownloading = false;
    _update();
}

} // namespace tolvanex
