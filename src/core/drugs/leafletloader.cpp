#include "core/drugs/leafletloader.h"

#include "core/config/downloadlimits.h"
#include "core/drugs/drugcategories.h"
#include "core/net/filedownloader.h"
#include "core/net/httpclient.h"

#include <QNetworkReply>
#include <cmath>
#include <limits>

namespace tolvanex {

namespace {

// Failures that mean the machine could not reach the server at all.
bool isConnectionFailure(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

} // namespace

LeafletLoader::LeafletLoader(HttpClient& http, QString fallbackBase, QObject* parent)
    : QObject(parent)
    , _http(http)
    , _fallbackBase(std::move(fallbackBase)) {}

LeafletLoader::~LeafletLoader() {
    _drop();
}

double LeafletLoader::progress() const {
    return FileDownloader::progressFraction(_received, _announced);
}

int LeafletLoader::percentOf(qint64 received, qint64 announced) {
    return int(std::lround(FileDownloader::progressFraction(received, announced) * 100));
}

void LeafletLoader::load(const QString& leafletAddress) {
    _drop();
    _address = leafletAddress;
    _onFallback = false;
    _loading = true;
    _error.clear();
    _body.clear();
    _url.clear();
    _status = kConnectingText;
    _received = 0;
    _announced = 0;
    Q_EMIT changed();
    _attempt(QUrl::fromEncoded(leafletAddress.toUtf8(), QUrl::StrictMode));
}

void LeafletLoader::_attempt(const QUrl& url) {
    _accepted = false;
    _refused = false;
    _body.clear();
    _received = 0;
    _announced = 0;
    _url = url;
    if (!url.isValid()) {
        // Leave the call first, as a network answer would.
        QMetaObject::invokeMethod(
            this, [this] { _attemptFailed(false); }, Qt::QueuedConnection);
        return;
    }
    _reply = _http.sendStreamed(HttpClient::request(url));
    connect(_reply, &QNetworkReply::metaDataChanged, this, &LeafletLoader::_onMetaData);
    connect(_reply, &QNetworkReply::readyRead, this, &LeafletLoader::_onReadyRead);
    connect(_reply, &QNetworkReply::finished, this, &LeafletLoader::_onFinished);
}

void LeafletLoader::_onMetaData() {
    if (!_reply || _accepted || _refused)
        return;
    const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400 &&
        _reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
        return; // followed by the client; the final answer decides
    if (status != 200) {
        // Its body, however long, is not read. The reply is let go on the next turn: inside this signal
        // Qt is still setting the answer's error, and an abort here would not end the transfer.
        _refused = true;
        QMetaObject::invokeMethod(
            this,
            [this, refused = _reply.data()] {
                if (_reply != refused)
                    return;
                _drop();
                _attemptFailed(false);
            },
            Qt::QueuedConnection);
        return;
    }
    const HttpResponse head = HttpClient::responseOf(_reply);
    const QByteArray length = head.header("content-length").trimmed();
    qint64 announced = 0;
    if (!length.isEmpty()) {
        bool ok = false;
        announced = length.toLongLong(&ok);
        if (!ok || announced < 0) {
            _drop();
            _attemptFailed(false);
            return;
        }
    }
    if (announced > _maxBytes()) {
        _drop();
        _attemptFailed(false, true);
        return;
    }
    _accepted = true;
    _announced = announced;
    _status = kLoadingText;
    Q_EMIT changed();
}

void LeafletLoader::_onReadyRead() {
    if (!_reply || _refused)
        return;
    if (!_accepted)
        _onMetaData();
    if (!_reply || !_accepted)
        return;
    if (!_take())
        return;
    Q_EMIT changed();
}

// Moves what has arrived into the body; false when that made the attempt fail (past the size limit).
bool LeafletLoader::_take() {
    const qint64 limit = _maxBytes();
    if (_body.size() + _reply->bytesAvailable() > limit) {
        _drop();
        _attemptFailed(false, true);
        return false;
    }
    _body += _reply->readAll();
    _received = _body.size();
    return true;
}

qint64 LeafletLoader::_maxBytes() {
    const qint64 limit = DownloadLimits::current().leaflet;
    return limit > 0 ? limit : std::numeric_limits<qint64>::max();
}

bool LeafletLoader::isPdfDocument(const QByteArray& bytes) {
    constexpr qsizetype window = 1024;
    return bytes.left(window).contains("%PDF-") && bytes.right(window).contains("%%EOF");
}

void LeafletLoader::_onFinished() {
    if (!_reply || _refused)
        return;
    if (!_accepted && _reply->error() == QNetworkReply::NoError)
        _onMetaData();
    if (!_reply)
        return;
    const QNetworkReply::NetworkError error = _reply->error();
    const bool answered = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (error != QNetworkReply::NoError || !_accepted) {
        const bool noConnection = !answered && isConnectionFailure(error);
        _drop();
        _attemptFailed(noConnection);
        return;
    }
    if (!_take())
        return;
    _drop();
    // Only a whole PDF is the document: an error page served with 200, an empty or a cut body is a
    // failed attempt like any other.
    if ((_announced > 0 && _received != _announced) || !isPdfDocument(_body))
        return _attemptFailed(false);
    _loading = false;
    Q_EMIT changed();
    Q_EMIT finished(true);
}

void LeafletLoader::_attemptFailed(bool noConnection, bool tooLarge) {
    if (!_onFallback) {
        _onFallback = true;
        _attempt(QUrl::fromEncoded(leafletFallbackUrl(_address, _fallbackBase).toUtf8(), QUrl::StrictMode));
        return;
    }
    _loading = false;
    _body.clear();
    _error = tooLarge ? tooLargeText(_maxBytes()) + QLatin1Char('.')
                      : (noConnection ? kNoConnectionText : kFailedText);
    Q_EMIT changed();
    Q_EMIT finished(false);
}

// Every answer left unfinished is hung up on: a body that never ends must not go on filling memory, nor
// hold its connection.
void LeafletLoader::_drop() {
    if (!_reply)
        return;
    QNetworkReply* reply = _reply;
    _reply = nullptr;
    reply->disconnect(this);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

QString LeafletLoader::viewerErrorText(const QString& description) {
    static const std::pair<const char*, const char*> rows[] = {
        {"404", "File not found (404). Please check the file URL."},
        {"403", "Access denied (403). Please check your permissions."},
        {"Unsupported", "The file format is unsupported. Please use a valid Document file."},
        {"SocketException", "No internet connection. Please check your network settings and try again."},
        {"TimeoutException",
         "The connection timed out. Please ensure you have a stable internet connection."},
        {"500", "Server error (500). Please try again later."},
        {"NetworkException", "A network error occurred. Ensure your device is connected to the internet."},
        {"FileFormatException", "The file format is invalid or corrupted. Please check the file."},
        {"Parsing error", "An error occurred while parsing the document. Please verify the file content."},
        {"Permission denied",
         "Permission denied. Please ensure the app has necessary file access permissions."},
        {"Invalid PDF structure", "The PDF file is invalid or corrupted. Please check the file."},
        {"Out of memory", "The document is too large to load. Please try a smaller file."},
        {"Encrypted document",
         "The document is encrypted and cannot be opened. Please provide the password."},
        {"Invalid password", "The provided password is incorrect. Please try again."},
        {"QPdfDocument::Error", "Error"},
    };
    for (const auto& [needle, text] : rows)
        if (description.contains(QLatin1String(needle), Qt::CaseSensitive))
            return QString::fromUtf8(text);
    return QStringLiteral("An unexpected error occurred: ") + description +
           QStringLiteral(". Please try again. ");
}

} // namespace tolvanex
