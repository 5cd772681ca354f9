#include "core/drugs/leafletloader.h"

#include "core/base/offthreadfree.h"
#include "core/base/workerpool.h"
#include "core/config/downloadlimits.h"
#include "core/drugs/drugcategories.h"
#include "core/net/filedownloader.h"
#include "core/net/httpclient.h"
#include "core/platform/clock.h"

#include <QFutureWatcher>
#include <QList>
#include <QMutex>
#include <QNetworkReply>
#include <QPromise>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace tolvanex {

namespace {

// One read from the reply, and the most that one turn of the event loop takes: a body that arrives
// faster than it is taken waits in the connection, and the window keeps painting.
constexpr qint64 kLeafletReadBytes = 256 * 1024;
constexpr qint64 kLeafletTurnBytes = 1024 * 1024;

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

// The body of one attempt as it arrives. The UI thread adds each chunk it takes from the connection; one
// worker job at a time appends what is queued, in order, so the growing buffer and the fresh memory it
// touches are the workers'. After the last chunk, finish() asks for the document: the job that then
// finds the queue empty checks the whole body and answers with it, or with nothing when it is no whole
// PDF (a refused body is freed there, not on the UI thread).
class LeafletLoader::Body {
public:
    explicit Body(qint64 expected)
        : _expected(expected) {
        _promise.start();
    }

    static void add(const std::shared_ptr<Body>& self, QByteArray chunk) {
        const QMutexLocker lock(&self->_mutex);
        self->_queue.append(std::move(chunk));
        if (!std::exchange(self->_draining, true))
            startOnWorkers([self] { drain(self); });
    }

    static QFuture<QByteArray> finish(const std::shared_ptr<Body>& self) {
        QFuture<QByteArray> future = self->_promise.future();
        const QMutexLocker lock(&self->_mutex);
        self->_finishing = true;
        if (!std::exchange(self->_draining, true))
            startOnWorkers([self] { drain(self); });
        return future;
    }

    // Nobody waits any more: what is still queued is dropped.
    void abandon() { _abandoned = true; }

private:
    static void drain(const std::shared_ptr<Body>& self) {
        for (;;) {
            QByteArray chunk;
            {
                const QMutexLocker lock(&self->_mutex);
                if (self->_queue.isEmpty() || self->_abandoned) {
                    self->_draining = false;
                    if (!self->_finishing || self->_abandoned)
                        return;
                    break;
                }
                chunk = self->_queue.takeFirst();
            }
            if (self->_body.isEmpty() && self->_expected > 0)
                self->_body.reserve(self->_expected);
            self->_body.append(chunk);
        }
        QByteArray document = std::move(self->_body);
        if (!isPdfDocument(document))
            document = QByteArray();
        self->_promise.addResult(std::move(document));
        self->_promise.finish();
    }

    const qint64 _expected; // the announced length, reserved at once; 0 when none was announced
    QMutex _mutex;
    QList<QByteArray> _queue;
    bool _draining = false;  // a job is appending; the next add leaves the chunk to it
    bool _finishing = false; // the last chunk is in
    std::atomic_bool _abandoned{false};
    QByteArray _body; // the jobs' alone
    QPromise<QByteArray> _promise;
};

LeafletLoader::LeafletLoader(HttpClient& http, Clock& clock, QString fallbackBase, QObject* parent)
    : QObject(parent)
    , _http(http)
    , _clock(clock)
    , _fallbackBase(std::move(fallbackBase))
    , _nextTurn(new QTimer(this)) {
    _nextTurn->setSingleShot(true);
    _nextTurn->setInterval(0);
    connect(_nextTurn, &QTimer::timeout, this, &LeafletLoader::_drain);
}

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
    _attempt(QUrl(leafletAddress, QUrl::TolerantMode)); // a name may stand unencoded
}

void LeafletLoader::_attempt(const QUrl& url) {
    const int attempt = ++_attemptId;
    _accepted = false;
    _refused = false;
    _replyFinished = false;
    _body.clear();
    _received = 0;
    _announced = 0;
    _url = url;
    if (!url.isValid()) {
        // Leave the call first, as a network answer would.
        QMetaObject::invokeMethod(
            this,
            [this, attempt] {
                if (attempt == _attemptId)
                    _attemptFailed(false);
            },
            Qt::QueuedConnection);
        return;
    }
    _reply = _http.sendStreamed(HttpClient::request(url));
    connect(_reply, &QNetworkReply::metaDataChanged, this, &LeafletLoader::_onMetaData);
    connect(_reply, &QNetworkReply::readyRead, this, &LeafletLoader::_onReadyRead);
    connect(_reply, &QNetworkReply::finished, this, &LeafletLoader::_onFinished);
    _lastProgressMs = _clock.nowMs();
    _bytesSinceProgress = 0;
    _watchStall(attempt);
}

// Checks, kStallMs after the last progress, whether the attempt has moved since; one that has not is
// hung up on and fails (before its answer as a connection that timed out would).
void LeafletLoader::_watchStall(int attempt) {
    const qint64 idle = _clock.nowMs() - _lastProgressMs;
    const int wait = int(std::clamp<qint64>(kStallMs - idle, 0, kStallMs));
    _clock.after(wait, this, [this, attempt] {
        if (attempt != _attemptId || !_reply)
            return; // another attempt, or this one is no longer on the network
        if (_clock.nowMs() - _lastProgressMs < kStallMs)
            return _watchStall(attempt);
        const bool answered = _accepted;
        _drop();
        _attemptFailed(!answered);
    });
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
    _assembly = makeSharedFreedOffUiThread<Body>(announced);
    _lastProgressMs = _clock.nowMs();
    _bytesSinceProgress = 0;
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
    // Taken on the timer's turn, however many deliveries Qt hands over in one pass of the event loop.
    if (!_nextTurn->isActive())
        _nextTurn->start();
}

// One turn's share of what has arrived, then the end of the body once the reply has finished and
// everything it holds is taken.
void LeafletLoader::_drain() {
    if (!_reply || !_accepted)
        return;
    if (!_take())
        return;
    Q_EMIT changed();
    if (!_reply)
        return;
    if (_reply->bytesAvailable() > 0)
        _nextTurn->start(); // the rest on a later turn, after the events that waited meanwhile
    else if (_replyFinished)
        _complete();
}

// Hands up to one turn's share of what has arrived to the body's worker; false when that made the
// attempt fail (past the size limit).
bool LeafletLoader::_take() {
    const qint64 limit = _maxBytes();
    qint64 taken = 0;
    while (taken < kLeafletTurnBytes && _reply->bytesAvailable() > 0) {
        QByteArray chunk = _reply->read(qMin(kLeafletReadBytes, kLeafletTurnBytes - taken));
        if (_received + chunk.size() > limit) {
            _drop();
            _attemptFailed(false, true);
            return false;
        }
        taken += chunk.size();
        _received += chunk.size();
        _bytesSinceProgress += chunk.size();
        Body::add(_assembly, std::move(chunk));
    }
    if (_bytesSinceProgress >= kStallBytes) {
        _lastProgressMs = _clock.nowMs();
        _bytesSinceProgress = 0;
    }
    return true;
}

qint64 LeafletLoader::_maxBytes() {
    const qint64 limit = DownloadLimits::current().leaflet;
    return limit > 0 ? limit : std::numeric_limits<qint64>::max();
}

bool LeafletLoader::isPdfDocument(const QByteArray& bytes) {
    constexpr qsizetype window = 1024;
    if (!bytes.left(window).contains("%PDF-"))
        return false;
    // A PDF ends at its last end-of-file marker: after it only the white space of the format (an end
    // of line, blanks, the NUL padding of some writers) may follow, never a page or other bytes.
    const QByteArray tail = bytes.right(window);
    const qsizetype marker = tail.lastIndexOf("%%EOF");
    if (marker < 0)
        return false;
    const auto isWhite = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0';
    };
    return std::all_of(tail.begin() + marker + 5, tail.end(), isWhite);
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
    _replyFinished = true;
    _drain();
}

// The whole body is with the worker: it checks it and answers with the document.
void LeafletLoader::_complete() {
    QNetworkReply* reply = _reply;
    _reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    // Only a whole PDF is the document: an error page served with 200, an empty or a cut body, or one
    // with something after its end, is a failed attempt like any other.
    if (_announced > 0 && _received != _announced) {
        _drop();
        return _attemptFailed(false);
    }
    auto* watcher = new QFutureWatcher<QByteArray>(this);
    connect(watcher, &QFutureWatcher<QByteArray>::finished, this, [this, watcher, attempt = _attemptId] {
        watcher->deleteLater();
        if (attempt != _attemptId || watcher->future().resultCount() == 0)
            return;
        _onChecked(watcher->future().result());
    });
    watcher->setFuture(Body::finish(_assembly));
}

void LeafletLoader::_onChecked(const QByteArray& document) {
    _assembly.reset();
    if (document.isEmpty())
        return _attemptFailed(false);
    _body = document;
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
// hold its connection. What a worker holds of its body is dropped there.
void LeafletLoader::_drop() {
    _nextTurn->stop();
    ++_attemptId; // a stall check or a check's answer still to come is of no attempt
    if (_assembly) {
        _assembly->abandon();
        _assembly.reset();
    }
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
