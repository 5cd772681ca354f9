/*
 * Turns a page's actions and the signals of a shared download into the state that the page draws.
 * A derived manager opens an action with _beginAttempt and calls _downloadDataFile, whose download
 * then reports progress until _onDownloadEnded settles the outcome. Failures that occur outside a
 * download go through _fail. Both ways end in _finish, which clears the busy flag and asks for a
 * redraw.
 */
#include "core/common/datafilemanager.h"

#include "core/text/numberformat.h"

namespace tolvanex {

DataFileManager::DataFileManager(DataFileValidator validator, QNetworkAccessManager& network, QObject* parent)
    : QObject(parent)
    , _network(network)
    , _validator(std::move(validator)) {}

DataFileManager::~DataFileManager() {
    // The download may outlive this manager, so its signals are cut while the members they would
    // change still exist. The pointer is null if the download is already gone.
    if (_download)
        disconnect(_download, nullptr, this, nullptr);
}

// Leaves _busy alone: _beginAttempt sets it and _finish clears it when the download ends.
void DataFileManager::_downloadDataFile(const QUrl& url, const QString& targetPath,
                                        const QString& cleanFolder) {
    _isDownloading = true;
    _downloadFailed = false;
    _isWritten = false;
    _statusText.clear(); // what it said belongs to the action before
    DataFileDownload::Request request;
    request.url = url;
    request.targetPath = targetPath;
    request.validator = _validator;
    request.cleanFolder = cleanFolder;
    request.maxBytes = _maxBytes();
    // Called last, so that a derived manager can replace any field set above.
    _prepareRequest(request);
    _download = DataFileDownload::startOrJoin(request, _network, &_joined);
    // A joined download may be well under way: at 0.4 the bar starts at 40%, not at 0, without
    // waiting for the next progress signal.
    _progress = _download->progress();
    connect(_download, &DataFileDownload::progressChanged, this, [this](double fraction) {
        _progress = fraction;
        _update();
    });
    connect(_download, &DataFileDownload::transferred, this, [this] { _onTransferred(); });
    connect(_download, &DataFileDownload::finished, this, &DataFileManager::_onDownloadEnded);
    _update();
}

void DataFileManager::_onDownloadEnded(const DataFileDownloadResult& result) {
    // The ended object lives on until the event loop deletes it, so the pointer is cleared by hand
    // and canRestart() is false at once.
    _download = nullptr;
    _joined = false;
    _isDownloading = false;
    if (!result.ok) {
        // A cancel shows no snack bar, but still counts as failed so that the retry is offered.
        if (!result.cancelled)
            _showFailureSnack(result.error);
        _downloadFailed = true;
        _statusText = result.saving ? _savingFailureStatus(result.error) : _failureStatus(result.error);
        return _finish();
    }
    _progress = 1; // also when the answer announced no length
    _isWritten = true;
    // Runs while the manager is still busy, so what the derived class changes here is covered by
    // the redraw in _finish.
    _onDownloadSucceeded(result);
    _finish();
}

void DataFileManager::retryDownload() {
    if (canRestart()) {
        // Begun again as the same download, so the page that started it shows how the new transfer
        // ends instead of a cancel.
        _download->restart();
        return;
    }
    _retry();
}

void DataFileManager::cancelDownload() {
    // Changes no state itself: the page is updated when the download reports its end.
    if (_download)
        _download->cancel();
}

void DataFileManager::_fail(const QString& reason) {
    _isDownloading = false;
    _downloadFailed = true;
    _statusText = _failureStatus(reason);
    _showFailureSnack(reason);
    _finish();
}

void DataFileManager::_showFailureSnack(const QString& reason) {
    if (const QString text = _failureSnack(reason); !text.isEmpty())
        Q_EMIT snackBar(text, kErrorSnackMs);
}

// Emits no redraw, so the new state shows with the next _update, such as the one in
// _downloadDataFile.
void DataFileManager::_beginAttempt() {
    _busy = true;
    _progress = 0;
    _isWritten = false;
    _downloadFailed = false;
    _statusText.clear();
}

void DataFileManager::_finish() {
    _busy = false;
    _update();
}

QString DataFileManager::downloadingText() const {
    return QStringLiteral("Downloading: ") + _percent();
}

QString DataFileManager::writingText() const {
    return QStringLiteral("Writing to storage: ") + _percent();
}

QString DataFileManager::progressText() const {
    return QStringLiteral("Progress: ") + _percent();
}

QString DataFileManager::_percent() const {
    // Scales the fraction to two decimals: 0.1234 gives "12.34%".
    return formatFixed(_progress * 100, 2) + QLatin1Char('%');
}

} // namespace tolvanex
