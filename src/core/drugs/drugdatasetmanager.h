#pragma once

// The managers of the two drug data sets (the pages UpdateDS and UpdateDSSaudi): check RemoteConfig's
// version, download ds_<version>.json / sds_<version>.json, delete the folder's files.
//
// A download streams into "<file>.part" beside the data set and replaces nothing until the body is
// complete and deciphers as a data set; only then are the folder's other files deleted. A failed,
// short, damaged or cancelled download therefore leaves the previous data set readable, and "Retry
// Download" simply starts again.

#include "core/base/latestresult.h"
#include "core/common/datafilemanager.h"
#include "core/drugs/drugdataset.h"

#include <QPointer>

class QNetworkAccessManager;

namespace tolvanex {

class HttpClient;

class DrugDataSetManager : public DataFileManager {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrugDataSetManager)
public:
    // network: the services' manager, used for every request (not owned; it must outlive a download
    // that goes on after the manager is gone).
    DrugDataSetManager(DrugCountry country, QNetworkAccessManager& network, QObject* parent = nullptr);
    // A running download goes on: the rest of the body is still written, and the old files are
    // deleted once it is complete and checked. Only the page's state is no longer updated.
    ~DrugDataSetManager() override;

    DrugCountry country() const { return _country; }
    DataFileManagerTexts texts() const override;

    // "Check for updates & Download": reads the remote version; when that file is on disk, complete,
    // and no older than the remote version, "Data is up-to-date"; otherwise downloads it.
    void download() override;

    // "Delete Drugs File", after the confirmation: deletes every file of the folder.
    void deleteFiles() override;

    static inline const QString kUpToDateText = QStringLiteral("Data is up-to-date");
    static inline const QString kWrittenText = QStringLiteral("Successfully written to storage");
    static inline const QString kDeletingText = QStringLiteral("Deleting old files...");
    static inline const QString kDeletedText = QStringLiteral("Old files deleted");
    static inline const QString kOldFilesDeletedSnack = QStringLiteral("Old files have been deleted.");
    static inline const QString kFailedToDeleteSnack = QStringLiteral("Failed to delete file: ");
    static constexpr int kSnackMs = 4000;

private:
    void _start(bool checkFirst);
    void _onVersion(const QString& version, bool checkFirst);
    void _startDownload(const QString& fileName);
    void _onDownloadSucceeded(const DataFileDownloadResult& result) override;
    qint64 _maxBytes() const override;
    // "Retry Download": reads the remote version and downloads it again.
    void _retry() override;

    DrugCountry _country;
    HttpClient* _versionHttp;
    quint64 _generation = 0; // drops the version answer of an action that a restart replaced
    LatestResult<bool> _completenessCheck{this}; // of the file already on disk
};

// The bytes of a data-set file decrypt and parse as a list of records; the validator of both managers.
bool isCompleteDrugDataSet(const QByteArray& bytes, QString* error);

// The data-set file at path decrypts and parses as a list of records (a short or damaged file does
// not). Reads the file; safe on a worker.
bool isCompleteDrugDataSetFile(DrugCountry country, const QString& path);

// Deletes every file of folder but keep (a path, or empty for none). Returns the paths that could not
// be deleted; *deleted counts the ones that were.
QStringList deleteDrugDataSetFiles(const QString& folder, const QString& keep, int* deleted = nullptr);

} // namespace tolvanex
