#include "core/mindmaps/mindmapsmanager.h"

#include "core/config/appconfig.h"
#include "core/mindmaps/mindmappackage.h"
#include "core/net/filedownloader.h"
#include "core/net/httpclient.h"
#include "core/storage/statefile.h"
#include "core/text/numberformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tolvanex {

namespace {

// Runs on a worker: the downloaded file decrypted, checked and stored in place of the old package.
Result<void> saveDownloadedPackage(const QString& downloadPath, const QString& packagePath,
                                   const QString& key, const QString& iv) {
    try {
        DecryptionParams params{json::readBytes(downloadPath), key, iv};
        const QByteArray plain = checkMindmapPackage(params);
        params.text.clear();
        QString error;
        if (!statefile::write(packagePath, plain, &error))
            return Failure{error};
        QFile::remove(downloadPath);
        return {};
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
    auto* downloader = new FileDownloader(&_http, this);
    _downloader = downloader;
    connect(downloader, &FileDownloader::progress, this, [this](double fraction) {
        _progress = fraction;
        Q_EMIT changed();
    });
    connect(downloader, &FileDownloader::finished, this, &MindmapPackageManager::_onDownloaded);
    DownloadRequest request;
    request.url = url;
    request.targetPath = mindmaps::downloadPath(); // streams into "<target>.part" until complete
    if (!downloader->start(request)) {
        downloader->deleteLater();
        _fail(kDownloadFailedText, QStringLiteral("The download could not start"));
    }
}

void MindmapPackageManager::_onDownloaded(const DownloadOutcome& outcome) {
    if (_downloader)
        _downloader->deleteLater();
    if (!outcome.ok())
        return _fail(kDownloadFailedText, outcome.error);
    _save();
}

void MindmapPackageManager::_save() {
    _setStatus(kSavingText);
    const AppConfig& config = AppConfig::current();
    // A page closed meanwhile hears nothing, but the saving itself still ends on its worker.
    _saving.run([download = mindmaps::downloadPath(), package = mindmaps::packagePath(), key = config.dataKey,
                 iv = config.dataIv] { return saveDownloadedPackage(download, package, key, iv); },
                [this](Result<void> saved) {
                    if (!saved)
                        return _fail(kSaveFailedText, saved.error());
                    _downloading = false;
                    _setStatus(kSavedText);
                });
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
