#include "core/drugs/drugdatasetmanager.h"

#include "core/config/appconfig.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/drugs/drugdataversion.h"
#include "core/net/filedownloader.h"
#include "core/net/httpclient.h"
#include "core/net/remoteconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent>

namespace tolvanex {

bool isCompleteDrugDataSetFile(DrugCountry country, const QString& path) {
    Q_UNUSED(country); // both countries' sets have the same shape
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    try {
        // Whole means it deciphers and holds a list of records; the search index is not needed here.
        parseDrugRecords(_decryptJsonBytes(file.readAll()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QStringList deleteDrugDataSetFiles(const QString& folder, const QString& keep, int* deleted) {
    QStringList failed;
    int count = 0;
    const QString kept = keep.isEmpty() ? QString() : QFileInfo(keep).absoluteFilePath();
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!kept.isEmpty() && f.absoluteFilePath() == kept)
            continue;
        if (QFile::remove(f.filePath()))
            ++count;
        else
            failed << f.filePath();
    }
    if (deleted)
        *deleted = count;
    return failed;
}

DrugDataSetManager::DrugDataSetManager(DrugCountry country, QNetworkAccessManager* network, QObject* parent)
    : DataFileManager(parent)
    , _country(country)
    , _network(network)
    , _versionHttp(new HttpClient(network, this)) {}

DrugDataSetManager::~DrugDataSetManager() {
    if (!_downloader || !_downloader->isRunning())
        return;
    // Let the download finish on its own: hand its client to the application and finish the
    // replacement there.
    HttpClient* job = _job;
    disconnect(_downloader, nullptr, this, nullptr);
    job->setParent(QCoreApplication::instance());
    const QString folder = drugDataSetFolder(_country);
    connect(_downloader, &FileDownloader::finished, job, [job, folder](const DownloadOutcome& outcome) {
        if (outcome.ok())
            deleteDrugDataSetFiles(folder, job->property("targetPath").toString());
        job->deleteLater();
    });
}

DataFileManagerTexts DrugDataSetManager::texts() const {
    return {QStringLiteral("Update Data"), QStringLiteral("Check for updates & Download"),
            QStringLiteral("Delete Drugs File"), QStringLiteral("Delete drugs data file?"),
            QStringLiteral("Are you sure you want to delete the drugs data file?")};
}

void DrugDataSetManager::download() {
    _start(true);
}

void DrugDataSetManager::retryDownload() {
    _start(false);
}

void DrugDataSetManager::_start(bool checkFirst) {
    if (_busy)
        return;
    _busy = true;
    const quint64 generation = ++_generation;
    _update();
    RemoteConfig::readVersion(*_versionHttp, drugDataSetInfo(_country).versionKey, this,
                              [this, checkFirst, generation](std::optional<QString> version, QString) {
                                  if (generation != _generation)
                                      return;
                                  // No readable version: the action ends quietly, before anything changes.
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
    auto* watcher = new QFutureWatcher<bool>(this);
    const quint64 generation = _generation;
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, fileName, generation] {
        watcher->deleteLater();
        if (generation != _generation)
            return;
        if (!watcher->result())
            return _startDownload(fileName);
        _statusText = kUpToDateText;
        _finish();
    });
    watcher->setFuture(QtConcurrent::run(isCompleteDrugDataSetFile, _country, target));
}

void DrugDataSetManager::_startDownload(const QString& fileName) {
    const QString folder = drugDataSetFolder(_country);
    const QString target = folder + QLatin1Char('/') + fileName;
    _isDownloading = true;
    _progress = 0;
    _downloadFailed = false;
    _update();

    QDir().mkpath(folder);
    auto* job = new HttpClient(_network, this);
    job->setProperty("targetPath", target);
    auto* downloader = new FileDownloader(job, job);
    _job = job;
    _downloader = downloader;
    connect(downloader, &FileDownloader::progress, this, [this](double fraction) {
        _progress = fraction;
        _update();
    });
    connect(downloader, &FileDownloader::finished, this,
            [this, target](const DownloadOutcome& outcome) { _onDownloadFinished(outcome, target); });

    DownloadRequest request;
    request.url = QUrl(
        AppConfig::current().dataFileUrl(drugDataSetInfo(_country).folder + QLatin1Char('/') + fileName));
    request.targetPath = target;
    request.partialPath = target + QStringLiteral(".part");
    if (!downloader->start(request)) {
        DownloadOutcome refused;
        refused.error = QStringLiteral("The download could not start");
        _onDownloadFinished(refused, target);
    }
}

void DrugDataSetManager::_onDownloadFinished(const DownloadOutcome& outcome, const QString& targetPath) {
    if (_job)
        _job->deleteLater();
    _job = nullptr;
    _downloader = nullptr;
    _isDownloading = false;
    if (!outcome.ok()) {
        if (outcome.status != DownloadOutcome::Status::Cancelled)
            Q_EMIT snackBar(kErrorSnack, kSnackMs);
        _downloadFailed = true;
        return _finish();
    }
    _progress = 1; // also when the answer announced no length
    _isWritten = true;
    int deleted = 0;
    const QStringList failed = deleteDrugDataSetFiles(drugDataSetFolder(_country), targetPath, &deleted);
    for (const QString& path : failed)
        Q_EMIT snackBar(kFailedToDeleteSnack + path, kSnackMs);
    if (_country == DrugCountry::Egypt && deleted > 0)
        Q_EMIT snackBar(kOldFilesDeletedSnack, kSnackMs);
    _statusText = kWrittenText;
    _finish();
}

void DrugDataSetManager::cancelDownload() {
    if (_downloader)
        _downloader->cancel();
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

void DrugDataSetManager::_finish() {
    _busy = false;
    _update();
}

void DrugDataSetManager::_update() {
    Q_EMIT changed();
}

} // namespace tolvanex
