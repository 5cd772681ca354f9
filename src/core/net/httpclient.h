#pragma once

// The program's HTTP access: plain GET and HEAD requests on the UI thread's network manager, and the
// streamed request the downloader reads chunk by chunk. Requests carry no header of ours and no time-out;
// redirects are followed only when they are no less safe (never from https to http).

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace tolvanex {

struct HttpResponse {
    int status = 0; // HTTP status; 0 when no answer arrived
    QByteArray body;
    QString error;             // network error text, empty on success
    qint64 contentLength = -1; // the announced Content-Length, -1 when absent
    QList<QPair<QByteArray, QByteArray>> headers;

    // The first header of that name; names compare case-insensitively. Empty when absent.
    QByteArray header(const QByteArray& lowerName) const;
    bool ok() const { return error.isEmpty() && status == 200; }
};

class HttpClient : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpClient)
public:
    // Uses the given manager (not owned), or owns one of its own when none is given.
    explicit HttpClient(QNetworkAccessManager* manager = nullptr, QObject* parent = nullptr);
    ~HttpClient() override;

    // done runs once on the UI thread with the whole answer, unless context is gone by then (the request
    // is then abandoned). An HTTP error status is not a network error: it comes back in status.
    // get is for small documents read whole on the UI thread (set.json, info.json): an answer announced
    // or grown past kMaxDocumentBytes is abandoned and comes back as an error, so no remote file can
    // stall the window. Data files go through the streaming downloader instead.
    void get(const QUrl& url, QObject* context, std::function<void(const HttpResponse&)> done);
    void head(const QUrl& url, QObject* context, std::function<void(const HttpResponse&)> done);
    static constexpr qint64 kMaxDocumentBytes = 1024 * 1024;

    // Sends a GET whose body the caller reads as it arrives. The caller owns the reply. A body that
    // comes faster than the caller takes it waits in the connection, not in memory: the reply holds at
    // most kStreamBufferBytes unread.
    QNetworkReply* sendStreamed(const QNetworkRequest& request);
    static constexpr qint64 kStreamBufferBytes = 4 * 1024 * 1024;

    // A request for url with the client's policies (redirects, no cache).
    static QNetworkRequest request(const QUrl& url);

    QNetworkAccessManager* manager() const { return _manager; }

    // Fills the status, headers and network error of a finished or started reply.
    static HttpResponse responseOf(QNetworkReply* reply);

private:
    void _watch(QNetworkReply* reply, QObject* context, std::function<void(const HttpResponse&)> done,
                std::shared_ptr<bool> tooLarge = {});

    QNetworkAccessManager* _manager;
};

} // namespace tolvanex
