#pragma once

// A real HTTP/1.1 server on 127.0.0.1 for tests and the sample repository: serves bodies and folders by
// path, answers HEAD and GET with "Range", and can be told per path to answer a status, cut the body
// short, drop the connection, redirect, or send slowly. One request per connection (Connection: close).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace tolvanex {

class TestHttpServer : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestHttpServer)
public:
    struct Behaviour {
        int status = 0;              // 0: answer normally; else answer this status with a short text body
        qint64 cutAfterBytes = -1;   // send this much of the body, then close (the full length is announced)
        bool dropBeforeBody = false; // close the connection without answering at all
        int chunkBytes = 0;          // > 0: send the body in chunks of this size ...
        int chunkDelayMs = 0;        // ... one every this many milliseconds (slow body)
        bool ignoreRange = false;    // answer 200 with the whole body even when a range is asked for
        bool omitContentLength = false; // GET answers without Content-Length (the close ends the body)
        bool headWithoutLength = false; // HEAD answers without Content-Length
        // Non-empty: answers carry "ETag: <etag>", and a range asked with an If-Range other than it is
        // answered whole (200), as for a file that changed.
        QByteArray etag = {};
        // Non-empty, with a 3xx status: answers carry "Location: <location>" (a redirect).
        QByteArray location = {};
        // GET answers with a chunked body that never ends: the body repeated for as long as the client
        // reads, each repetition one chunk, as fast as the connection takes it.
        bool endless = false;
    };

    struct Request {
        QByteArray method;
        QString path;                         // decoded, without the query
        QMap<QByteArray, QByteArray> headers; // lower-case names
    };

    explicit TestHttpServer(QObject* parent = nullptr);
    ~TestHttpServer() override;

    bool listen(quint16 port = 0);
    quint16 port() const;
    QUrl url(const QString& path) const; // path with or without a leading "/"
    QString baseUrl() const;             // "http://127.0.0.1:<port>/"

    void setBody(const QString& path, const QByteArray& body,
                 const QByteArray& contentType = "application/octet-stream");
    void removeBody(const QString& path);
    // Serves the files below folder under urlPrefix ("/main/" serves folder/set.json as /main/set.json).
    // The longest matching prefix wins; paths that leave the folder are not found. A folder's address
    // ("/", "/docs/") serves its index.html.
    void serveDirectory(const QString& urlPrefix, const QString& folder);

    void setBehaviour(const QString& path, const Behaviour& behaviour);
    void clearBehaviours();

    QList<Request> requests() const { return _requests; }
    int requestCount(const QString& path) const;
    // Connections whose client has not hung up yet.
    int openConnections() const { return _open; }
    void clearRequests() { _requests.clear(); }

Q_SIGNALS:
    void requestReceived(const QString& path);

private:
    struct Resource {
        QByteArray body;
        QByteArray contentType;
    };

    void _onNewConnection();
    void _onReadyRead(QTcpSocket* socket);
    void _answer(QTcpSocket* socket, const Request& request);
    std::optional<Resource> _find(const QString& path) const;
    void _sendBody(QTcpSocket* socket, const QByteArray& body, const Behaviour& behaviour);
    void _sendNextChunk(QTcpSocket* socket, QByteArray rest, Behaviour behaviour);
    void _sendEndless(QTcpSocket* socket, const QByteArray& body);

    QTcpServer* _server;
    QHash<QString, Resource> _bodies;
    QList<QPair<QString, QString>> _directories; // prefix, folder
    QHash<QString, Behaviour> _behaviours;
    QList<Request> _requests;
    QHash<QTcpSocket*, QByteArray> _pending; // request bytes read so far
    int _open = 0;
};

} // namespace tolvanex
