/*
 * Keeps one stored data file in step with what the page shows. The derived class names its place
 * through _file(). The path in _downloadedFile is set when the file is found or a download
 * succeeds, cleared by a successful delete, and decides whether the delete button shows. Downloads
 * and deletes are refused while _busy is set.
 */
#include "core/common/singlefilemanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace tolvanex {

SingleFileManager::SingleFileManager(DataFileValidator validator, WhenStored whenStored,
                                     QNetworkAccessManager& network, QObject* parent)
    : DataFileManager(std::move(validator), network, parent)
    , _whenStored(whenStored) {}

// _file() is pure virtual here, so this class's own constructor cannot make this call.
void SingleFileManager::_checkIfFileExists() {
    const QString stored = _file().path;
    if (!QFileInfo(stored).isFile())
        return;
    _downloadedFile = stored;
    _statusText = kExistsText;
}

void SingleFileManager::download() {
    if (_busy)
        return;
    const StoredFile file = _file();
    const QString& stored = file.path;
    _beginAttempt();
    if (_whenStored == WhenStored::KeepStored && QFileInfo(stored).isFile()) {
        _downloadedFile = stored;
        _statusText = kExistsText;
        return _finish();
    }
    if (!QDir().mkpath(file.folder))
        return _fail(QStringLiteral("Cannot create the folder ") + file.folder);
    // The body is checked by the validator before it replaces the stored file; a download goes on
    // without the page and a later page joins it.
    _downloadDataFile(file.remote, stored);
    // An attempt that ended inside the call above keeps the status it set.
    if (_isDownloading) {
        _statusText = kDownloadingText;
        _update();
    }
}

void SingleFileManager::_onDownloadSucceeded(const DataFileDownloadResult& result) {
    Q_UNUSED(result);
    _statusText = kSavedText;
    _downloadedFile = _file().path;
}

void SingleFileManager::deleteFiles() {
    if (_busy)
        return;
    // The same QFile goes to _deleteFailedText, so the reason for a failed remove() can be read
    // from it. _downloadedFile then keeps its path, and Delete can be tried again.
    QFile file(_downloadedFile);
    if (_downloadedFile.isEmpty() || !QFileInfo(_downloadedFile).isFile()) {
        _statusText = kNothingToDeleteText;
    } else if (file.remove()) {
        _downloadedFile.clear();
        _statusText = kDeletedText;
    } else {
        _statusText = _deleteFailedText(file);
    }
    _update();
    Q_EMIT snackBar(_statusText, kSnackMs);
}

} // namespace tolvanex
