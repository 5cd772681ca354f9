/*
 * Downloads the mind-map package, stores it decrypted and deletes the folder's files, reporting
 * each stage through the status text. confirmDownload() fetches the remote configuration, stores
 * it and reads the package address back from the copy; _onAddress() then downloads directly or
 * asks for confirmation first. downloadFile() starts the transfer in the base class, which gets
 * the partial path and the decrypting step from _prepareRequest(). Actions that start work turn
 * back while isBusy() holds.
 */
#include "core/mindmaps/mindmapsmanager.h"

#include "core/config/appconfig.h"
#include "core/config/downloadlimits.h"
#include "core/mindmaps/mindmappackage.h"
#include "core/net/httpclient.h"
#include "core/storage/statefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tolvanex {

namespace {

// Runs on a worker: the downloaded package decrypted and checked map by map, to be stored decrypted.
Result<QByteArray> decryptedPackage(const QByteArray& downloaded, const QString& key, const QString& iv) {
    // Exceptions become a Failure here, so a bad package comes back from the worker as a result
    // carrying its message.
    try {
        return checkMindmapPackage({downloaded, key, iv});
    } catch (const std::exception& e) {
        return Failure{QString::fromUtf8(e.what())};
    }
}

} // namespace

MindmapPackageManager::MindmapPackageManager(HttpClient& http, QObject* parent)
    : DataFileManager({}, *http.manager(), parent)
    , _http(http) {
    _statusText = kReadyText;
}

MindmapPackageManager::~MindmapPackageManager() = default;

DataFileManagerTexts MindmapPackageManager::texts() const {
    return {QStringLiteral("Manage Mindmaps"), QStringLiteral("Download"), QStringLiteral("Delete Old Files"),
            QStringLiteral("Delete Files"),
            QStringLiteral("Are you sure you want to delete all files in the mindmaps folder?")};
}

qint64 MindmapPackageManager::_maxBytes() const {
    return DownloadLimits::current().mindmapPackage;
}

void MindmapPackageManager::confirmDownload() {
    if (isBusy())
        return;
    _beginAttempt();
    _setStatus(kFetchingText);
    _http.get(mindmaps::remoteConfigUrl(), this, [this](const HttpResponse& response) {
        // Cleared before the outcome is looked at: the early returns must leave the manager free,
        // and downloadFile(), reached through _onAddress(), would otherwise turn back at its
        // isBusy() check.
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
    // Strict parsing makes a malformed address an invalid URL, which the next check refuses, where
    // tolerant parsing would try to repair it.
    const QUrl url(address, QUrl::StrictMode);
    if (!mindmaps::isAllowedPackageUrl(url))
        return _setStatus(kRefusedLinkText);
    if (isFolderEmpty())
        return downloadFile(url);
    // Nothing is fetched yet. The receiver goes on by passing this URL to downloadFile().
    Q_EMIT replaceConfirmationNeeded(url);
}

void MindmapPackageManager::downloadFile(const QUrl& url) {
    if (isBusy())
        return;
    // Checked again, so that a call not coming through _onAddress() meets the same rule.
    if (!mindmaps::isAllowedPackageUrl(url))
        return _setStatus(kRefusedLinkText);
    _beginAttempt();
    // mkpath() also succeeds when the folder already exists, so only a real failure to create it
    // stops the attempt.
    if (!QDir().mkpath(mindmaps::folder()))
        return _fail(QStringLiteral("Cannot create the folder %1").arg(mindmaps::folder()));
    // The one download of the package, shared with any other page that asks for it: the body streams
    // into the download file, and only a whole package that decrypts and holds readable maps replaces
    // the old one. A failure removes the download file and leaves the old package as it was.
    _downloadDataFile(url, mindmaps::packagePath());
    // When no transfer is under way after the call, the status already set stays instead of being
    // overwritten.
    if (_isDownloading)
        _setStatus(kDownloadingText);
}

void MindmapPackageManager::_prepareRequest(DataFileDownload::Request& request) const {
    const AppConfig& config = AppConfig::current();
    request.partialPath = mindmaps::downloadPath();
    // The key and IV are captured as copies, so the worker does not read the shared configuration,
    // and a change of settings during the transfer does not affect it.
    request.convert = [key = config.dataKey, iv = config.dataIv](const QByteArray& downloaded) {
        return decryptedPackage(downloaded, key, iv);
    };
}

void MindmapPackageManager::_onTransferred() {
    _setStatus(kSavingText);
}

void MindmapPackageManager::_onDownloadSucceeded(const DataFileDownloadResult& result) {
    Q_UNUSED(result);
    _statusText = kSavedText;
}

MindmapPackageManager::FolderState MindmapPackageManager::folderState() {
    const QDir dir(mindmaps::folder());
    if (!QFileInfo(dir.path()).isDir())
        return FolderState::Missing;
    // Hidden and system entries count as well, so a folder that merely looks empty is reported as
    // having entries.
    if (dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return FolderState::Empty;
    return FolderState::HasEntries;
}

MindmapPackageManager::FolderState MindmapPackageManager::prepareDelete() {
    const FolderState state = folderState();
    // Only an existing, empty folder sets a status here; a missing one is left for the caller to
    // handle from the returned state.
    if (state == FolderState::Empty && !isBusy())
        _setStatus(kNothingToDeleteText);
    return state;
}

void MindmapPackageManager::deleteAllFiles() {
    if (isBusy())
        return;
    _setStatus(kDeletingText);
    QStringList failed;
    // Takes the files directly in the folder; subfolders and their contents stay.
    const QFileInfoList files =
        QDir(mindmaps::folder()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files) {
        // One failure does not stop the rest: if one of three files cannot be removed, the other
        // two still go and the status names the one left.
        if (!QFile::remove(f.filePath()))
            failed << f.fileName();
    }
    _setStatus(failed.isEmpty() ? kDeletedText : kNotDeletedText + failed.join(QStringLiteral(", ")));
}

void MindmapPackageManager::_setStatus(const QString& status) {
    _statusText = status;
    _update();
}

} // namespace tolvanex
