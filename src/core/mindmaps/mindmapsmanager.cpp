#include "core/mindmaps/mindmapsmanager.h"

#include "core/common/datafiledownload.h"
#include "core/config/appconfig.h"
#include "core/config/downloadlimits.h"
#include "core/mindmaps/mindmappackage.h"
#include "core/net/httpclient.h"
#include "core/storage/statefile.h"
#include "core/text/numberformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tolvanex {

namespace {

// Runs on a worker: the downloaded package decrypted and checked map by map, to be stored decrypted.
Result<QByteArray> decryptedPackage(const QByteArray& downloaded, const QString& key, const QString& iv) {
    try {
        return checkMindmapPackage({downloaded, key, iv});
    } catch (const std::exception& e) {
        return Failure{QString::fromUtf8(e.what())};
    }
}

} // namespace

MindmapPackageManager::MindmapPackageManager(HttpClient& http, QObject* parent)
    : QObject(parent)
    , _http(http) {}

MindmapPackageManager::~MindmapPackageManager() = default;

QString MindmapPackageManager::progressText() const {
    return QStringLiteral("Progress: ") + formatFixed(_progress * 100, 2) + QLatin1Char('%');
}

void MindmapPackageManager::confirmDownload() {
    if (isBusy())
        return;
    _busy = true;
    _setStatus(kFetchingText);
    _http.get(mindmaps::remoteConfigUrl(), this, [this](const HttpResponse& response) {
        _busy = false;
        if (!response.ok())
            return _setStatus(kNoLinkText);
        // The copy is what the address is read from.
        const QString copy = mindmaps::remoteConfigCopy();
        if (!statefile::write(copy, response.body))
            return _setStatus(kNoLinkText);
        QByteArray stored;
        try {
            stored = json::readBytes(copy);
        } catch (const JsonError&) {
            return _setStatus(kNoLinkText);
        }
        const std::optional<QString> address = mindmaps::packageAddressFrom(stored);
        if (!address)
            return _setStatus(kNoLinkText);
        _onAddress(*address);
    });
}

void MindmapPackageManager::_onAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!mindmaps::isAllowedPackageUrl(url))
        return _setStatus(kRefusedLinkText);
    if (isFolderEmpty())
        return downloadFile(url);
    Q_EMIT replaceConfirmationNeeded(url);
}

void MindmapPackageManager::downloadFile(const QUrl& url) {
    if (isBusy())
        return;
    if (!mindmaps::isAllowedPackageUrl(url))
        return _setStatus(kRefusedLinkText);
    _downloading = true;
    _progress = 0;
    _setStatus(kDownloadingText);

    if (!QDir().mkpath(mindmaps::folder()))
        return _fail(kDownloadFailedText,
                     QStringLiteral("Cannot create the folder %1").arg(mindmaps::folder()));
    // The one download of the package, shared with any other page that asks for it: the body streams
    // into the download file, and only a whole package that decrypts and holds readable maps replaces
    // the old one. A failure removes the download file and leaves the old package as it was.
    const AppConfig& config = AppConfig::current();
    DataFileDownload::Request request;
    request.url = url;
    request.targetPath = mindmaps::packagePath();
    request.partialPath = mindmaps::downloadPath();
    request.maxBytes = DownloadLimits::current().mindmapPackage;
    request.convert = [key = config.dataKey, iv = config.dataIv](const QByteArray& downloaded) {
        return decryptedPackage(downloaded, key, iv);
    };
    _download = DataFileDownload::startOrJoin(request, _http.manager());
    _progress = _download->progress();
    connect(_download, &DataFileDownload::progressChanged, this, [this](double fraction) {
        _progress = fraction;
        Q_EMIT changed();
    });
    connect(_download, &DataFileDownload::transferred, this, [this] { _setStatus(kSavingText); });
    connect(_download, &DataFileDownload::finished, this, &MindmapPackageManager::_onDownloaded);
}

void MindmapPackageManager::_onDownloaded(const DataFileDownloadResult& result) {
    _download = nullptr;
    if (!result.ok)
        return _fail(result.saving ? kSaveFailedText : kDownloadFailedText, result.error);
    _downloading = false;
    _setStatus(kSavedText);
}

void MindmapPackageManager::_fail(const QString& prefix, const QString& error) {
    _downloading = false;
    _setStatus(prefix + error);
}

MindmapPackageManager::FolderState MindmapPackageManager::folderState() {
    const QDir dir(mindmaps::folder());
    if (!QFileInfo(dir.path()).isDir())
        return FolderState::Missing;
    if (dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return FolderState::Empty;
    return FolderState::HasEntries;
}

MindmapPackageManager::FolderState MindmapPackageManager::prepareDelete() {
    const FolderState state = folderState();
    if (state == FolderState::Empty && !isBusy())
        _setStatus(kNothingToDeleteText);
    return state;
}

void MindmapPackageManager::deleteAllFiles() {
    if (isBusy())
        return;
    _setStatus(kDeletingText);
    QStringList failed;
    const QFileInfoList files =
        QDir(mindmaps::folder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files) {
        if (!QFile::remove(f.filePath()))
            failed << f.fileName();
    }
    _setStatus(failed.isEmpty() ? kDeletedText : kNotDeletedText + failed.join(QStringLiteral(", ")));
}

void MindmapPackageManager::_setStatus(const QString& status) {
    _status = status;
    Q_EMIT changed();
}

} // namespace tolvanex
