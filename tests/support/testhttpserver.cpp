/*
 * Answers HTTP requests on the loopback address from bodies held in memory or files in served
 * folders, and can misbehave on request, path by path. Bytes from a socket gather until the
 * request head is complete; the request is then recorded, announced by a signal and answered once,
 * after which the connection closes. Bodies, folders and behaviours are looked up when the answer
 * is made, so a change applies from the next request on. Everything is driven by socket signals
 * and timers, so a running event loop is needed.
 */
#include "testhttpserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tolvanex {

namespace {

// Applied only while the blank line that ends the head has not arrived; beyond it the connection
// is aborted without an answer.
constexpr qsizetype maxRequestHead = 64 * 1024;

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// The suffix is lowered first, so "SCAN.JPG" is served as image/jpeg.
QByteArray contentTypeFor(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"json")
        return "application/json";
    if (suffix == u"html" || suffix == u"htm")
        return "text/html; charset=utf-8";
    if (suffix == u"txt")
        return "text/plain; charset=utf-8";
    if (suffix == u"pdf")
        return "application/pdf";
    if (suffix == u"jpg" || suffix == u"jpeg" || suffix == u"jfif")
        return "image/jpeg";
    if (suffix == u"png")
        return "image/png";
    return "application/octet-stream";
}

// Stored paths and requested paths both pass through here, so "a.json" and "/a.json" name the same
// entry.
QString normalisedPath(QString path) {
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return path;
}

// Both ends are inclusive: first 0 and last 99 mean 100 bytes.
struct Range {
    qint64 first = 0;
    qint64 last = -1; // -1: to the end
};

// "bytes=N-" or "bytes=N-M"; anything else is ignored, as a server may.
std::optional<Range> parseRange(const QByteArray& value) {
    const QByteArray v = value.trimmed();
    if (!v.startsWith("bytes="))
        return std::nullopt;
    const QByteArray spec = v.mid(6);
    const qsizetype dash = spec.indexOf('-');
    // A dash in front ("bytes=-500", the last 500 bytes) and lists of ranges are not supported;
    // the caller then sends the whole body.
    if (dash <= 0 || spec.contains(','))
        return std::nullopt;
    Range range;
    bool ok = false;
    range.first = spec.left(dash).toLongLong(&ok);
    if (!ok || range.first < 0)
        return std::nullopt;
    const QByteArray last = spec.mid(dash + 1);
    if (!last.isEmpty()) {
        range.last = last.toLongLong(&ok);
        // As first is at least 0, a last given in the header can never be mistaken for the -1 that
        // means "to the end".
        if (!ok || range.last < range.first)
            return std::nullopt;
    }
    return range;
}

} // namespace

TestHttpServer::TestHttpServer(QObject* parent)
    : QObject(parent)
    , _server(new QTcpServer(this)) {
    connect(_server, &QTcpServer::newConnection, this, &TestHttpServer::_onNewConnection);
}

TestHttpServer::~TestHttpServer() = default;

bool TestHttpServer::listen(quint16 port) {
    // With port 0 the system picks a free port, so port() and baseUrl() are useful only after this
    // has succeeded.
    return _server->listen(QHostAddress::LocalHost, port);
}

quint16 TestHttpServer::port() const {
    return _server->serverPort();
}

QString TestHttpServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(port());
}

QUrl TestHttpServer::url(const QString& path) const {
    // baseUrl() ends in a slash, so a leading one is dropped here to avoid "//".
    return QUrl(baseUrl() + (path.startsWith(u'/') ? path.mid(1) : path));
}

void TestHttpServer::setBody(const QString& path, const QByteArray& body, const QByteArray& contentType) {
    _bodies.insert(normalisedPath(path), Resource{body, contentType});
}

void TestHttpServer::removeBody(const QString& path) {
    _bodies.remove(normalisedPath(path));
}

void TestHttpServer::serveDirectory(const QString& urlPrefix, const QString& folder) {
    QString prefix = normalisedPath(urlPrefix);
    // The closing slash keeps a prefix "/data" from also matching "/database/x".
    if (!prefix.endsWith(u'/'))
        prefix.append(u'/');
    _directories.append({prefix, QDir(folder).absolutePath()});
}

void TestHttpServer::setBehaviour(const QString& path, const Behaviour& behaviour) {
    _behaviours.insert(normalisedPath(path), behaviour);
}

void TestHttpServer::clearBehaviours() {
    _behaviours.clear();
}

int TestHttpServer::requestCount(const QString& path) const {
    // Requests are recorded before they are answered, so refused, dropped and HEAD requests count
    // too. Query strings play no part.
    const QString wanted = normalisedPath(path);
    int count = 0;
    for (const Request& r : _requests)
        count += r.path == wanted ? 1 : 0;
    return count;
}

// A body set for the exact path wins over any folder; among folders the longest matching prefix
// wins, and the one added first on a tie.
std::optional<TestHttpServer::Resource> TestHttpServer::_find(const QString& path) const {
    const auto body = _bodies.constFind(path);
    if (body != _bodies.constEnd())
        return *body;
    const QPair<QString, QString>* best = nullptr;
    for (const auto& dir : _directories) {
        if (path.startsWith(dir.first) && (!best || dir.first.size() > best->first.size()))
            best = &dir;
    }
    if (!best)
        return std::nullopt;
    QString relative = path.mid(best->first.size());
    // A folder's address serves its index page, as web servers do.
    if (relative.isEmpty() || relative.endsWith(u'/'))
        relative += QStringLiteral("index.html");
    // Nothing outside the served folder: no "..", no absolute paths, no back-slashes.
    if (relative.isEmpty() || relative.contains(u'\\') || relative.split(u'/').contains(QStringLiteral("..")))
        return std::nullopt;
    // The path is checked again once cleaned, and a folder does not pass as a file. The file is
    // read anew on each request, so changes on the disk show at once.
    const QString file = QDir::cleanPath(best->second + u'/' + relative);
    if (!file.startsWith(best->second + u'/') || !QFileInfo(file).isFile())
        return std::nullopt;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Resource{f.readAll(), contentTypeFor(file)};
}

void TestHttpServer::_onNewConnection() {
    // One newConnection signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        ++_open;
        connect(socket, &QTcpSocket::disconnected, this, [this] { --_open; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _onReadyRead(socket); });
        // Drops a half-received head along with its socket, as a later socket could get the same
        // address and inherit the bytes.
        connect(socket, &QObject::destroyed, this, [this, socket] { _pending.remove(socket); });
    }
}

void TestHttpServer::_onReadyRead(QTcpSocket* socket) {
    // Once answered, whatever else the client sends is ignored; each connection serves one
    // request.
    if (!_pending.contains(socket) && socket->property("answered").toBool())
        return;
    // A head may arrive in pieces, so they gather here. This reference is invalid once the entry
    // is removed below, which is why the lines are copied out first.
    QByteArray& head = _pending[socket];
    head.append(socket->readAll());
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (head.size() > maxRequestHead)
            socket->abort();
        return;
    }
    const QList<QByteArray> lines = head.left(end).split('\n');
    _pending.remove(socket);
    socket->setProperty("answered", true);

    // value() yields an empty array for a missing part, so a malformed request line gives an odd
    // or empty method, answered with 405, rather than an access out of range.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request;
    request.method = requestLine.value(0);
    const QUrl target = QUrl::fromEncoded(requestLine.value(1));
    // The query is left out and escapes are decoded: "/a%20b?x=1" becomes "/a b".
    request.path = normalisedPath(target.path(QUrl::FullyDecoded));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    _requests.append(request);
    // Emitted before the answer is worked out, so a directly connected slot can still change the
    // body or behaviour for this very request.
    Q_EMIT requestReceived(request.path);
    _answer(socket, request);
}

// The first case that applies decides: a drop, a method other than GET or HEAD, a forced status, a
// missing resource, then the resource itself, whole or in part.
void TestHttpServer::_answer(QTcpSocket* socket, const Request& request) {
    const Behaviour behaviour = _behaviours.value(request.path);
    // Not even a status line is sent.
    if (behaviour.dropBeforeBody) {
        socket->disconnectFromHost();
        return;
    }
    const bool isHead = request.method == "HEAD";
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray extraHeaders;
    std::optional<Resource> resource;
    if (request.method != "GET" && !isHead) {
        status = 405;
        body = "Method Not Allowed";
    } else if (behaviour.status != 0) {
        status = behaviour.status;
        body = "Status " + QByteArray::number(status);
        if (!behaviour.location.isEmpty())
            extraHeaders += "Location: " + behaviour.location + "\r\n";
    } else if (!(resource = _find(request.path))) {
        status = 404;
        body = "Not Found";
    } else {
        body = resource->body;
        contentType = resource->contentType;
        const qint64 size = body.size();
        const QByteArray ifRange = request.headers.value("if-range");
        // A client resuming with another ETag than the present one gets the whole body with 200,
        // so it cannot join parts of two versions.
        const bool rangeStale = !ifRange.isEmpty() && ifRange != behaviour.etag;
        const auto range =
            behaviour.ignoreRange || rangeStale ? std::nullopt : parseRange(request.headers.value("range"));
        // An empty body ends here for every valid range, since even first 0 is not below size 0.
        if (range && range->first >= size) {
            status = 416;
            body.clear();
            extraHeaders += "Content-Range: bytes */" + QByteArray::number(size) + "\r\n";
        } else if (range) {
            // An end past the body is clamped: "bytes=4-99" of 10 bytes sends 4 to 9, six bytes,
            // as "bytes 4-9/10".
            const qint64 last = range->last < 0 ? size - 1 : qMin(range->last, size - 1);
            status = 206;
            body = body.mid(range->first, last - range->first + 1);
            extraHeaders += "Content-Range: bytes " + QByteArray::number(range->first) + '-' +
                            QByteArray::number(last) + '/' + QByteArray::number(size) + "\r\n";
        }
    }

    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    const bool endless = behaviour.endless && !isHead;
    // A HEAD answer states the length a GET would have. A chunked answer must not carry a length
    // as well.
    const bool withLength = isHead ? !behaviour.headWithoutLength : !behaviour.omitContentLength && !endless;
    if (endless)
        head += "Transfer-Encoding: chunked\r\n";
    if (withLength)
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!behaviour.etag.isEmpty())
        head += "ETag: " + behaviour.etag + "\r\n";
    head += "Accept-Ranges: bytes\r\n" + extraHeaders + "Connection: close\r\n\r\n";
    socket->write(head);
    if (isHead) {
        socket->disconnectFromHost();
        return;
    }
    // An empty body is replaced, since a chunk of size zero would end the chunked answer.
    if (endless)
        return _sendEndless(socket, body.isEmpty() ? QByteArray(64 * 1024, 'x') : body);
    // Cut only after Content-Length was written from the full size, so the client is promised more
    // bytes than it gets before the connection closes.
    if (behaviour.cutAfterBytes >= 0)
        body.truncate(behaviour.cutAfterBytes);
    _sendBody(socket, body, behaviour);
}

void TestHttpServer::_sendBody(QTcpSocket* socket, const QByteArray& body, const Behaviour& behaviour) {
    if (behaviour.chunkBytes <= 0) {
        socket->write(body);
        socket->disconnectFromHost(); // after what is buffered has gone out
        return;
    }
    _sendNextChunk(socket, body, behaviour);
}

// The rest and the behaviour are taken by value because they must outlive this call until the
// timer fires. Ten bytes with chunkBytes 4 go out as 4, 4 and 2, with two delays between.
void TestHttpServer::_sendNextChunk(QTcpSocket* socket, QByteArray rest, Behaviour behaviour) {
    socket->write(rest.left(behaviour.chunkBytes));
    rest.remove(0, qMin<qsizetype>(behaviour.chunkBytes, rest.size()));
    if (rest.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    // The client may hang up between chunks; the socket then goes and the timer finds nothing.
    QPointer<QTcpSocket> alive(socket);
    QTimer::singleShot(behaviour.chunkDelayMs, this, [this, alive, rest, behaviour] {
        if (alive && alive->state() == QAbstractSocket::ConnectedState)
            _sendNextChunk(alive, rest, behaviour);
    });
}

void TestHttpServer::_sendEndless(QTcpSocket* socket, const QByteArray& body) {
    // Chunk sizes are written in hexadecimal: 65536 bytes are announced as "10000".
    const QByteArray chunk = QByteArray::number(body.size(), 16) + "\r\n" + body + "\r\n";
    // Kept a few chunks ahead of what the connection has taken, until the client hangs up.
    const auto refill = [socket, chunk] {
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 4 * chunk.size())
            socket->write(chunk);
    };
    // With the socket as context the connection ends when the socket does, so refill never runs on
    // a deleted one. No closing chunk is ever sent.
    connect(socket, &QTcpSocket::bytesWritten, socket, refill);
    refill();
}

} // namespace tolvanex
