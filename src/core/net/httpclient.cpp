/*
 * Builds and sends the network requests and turns each reply into a plain response of status,
 * headers, length, error and body. Small documents and header queries go through one shared
 * watcher, which delivers the result to a callback once and frees the reply. Streamed requests
 * instead hand the raw reply to the caller, who reads the body, reads the headers through the same
 * conversion and must free the reply.
 */
#include "core/net/httpclient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tolvanex {

namespace {

// Errors Qt derives from an HTTP status of 400 or more; those answers are reported by their status.
bool isStatusError(QNetworkReply::NetworkError error) {
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

} // namespace

// The first match wins, and an absent header gives the same empty array as an empty one.
QByteArray HttpResponse::header(const QByteArray& lowerName) const {
    for (const auto& [name, value] : headers) {
        if (name.compare(lowerName, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

HttpClient::HttpClient(QNetworkAccessManager* manager, QObject* parent)
    : QObject(parent)
    , _manager(manager ? manager : new QNetworkAccessManager(this)) {}

HttpClient::~HttpClient() = default;

QNetworkRequest HttpClient::request(const QUrl& url) {
    QNetworkRequest request(url);
    // Redirects are followed, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

void HttpClient::get(const QUrl& url, QObject* context, std::function<void(const HttpResponse&)> done) {
    QNetworkReply* reply = _manager->get(request(url));
    // Shared, because both handlers outlive this call.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64 total) {
        if (!*tooLarge && (received > kMaxDocumentBytes || total > kMaxDocumentBytes)) {
            *tooLarge = true;
            // Abort emits finished at once, so the flag must already be set for the delivery to
            // report the size limit.
            reply->abort();
        }
    });
    _watch(reply, context, std::move(done), std::move(tooLarge));
}

void HttpClient::head(const QUrl& url, QObject* context, std::function<void(const HttpResponse&)> done) {
    _watch(_manager->head(request(url)), context, std::move(done));
}

QNetworkReply* HttpClient::sendStreamed(const QNetworkRequest& request) {
    QNetworkReply* reply = _manager->get(request);
    // Once the buffer is full Qt stops reading from the network until the caller reads, so a slow
    // disk doesn't pile the body up in memory.
    reply->setReadBufferSize(kStreamBufferBytes);
    return reply;
}

HttpResponse HttpClient::responseOf(QNetworkReply* reply) {
    HttpResponse response;
    // Without an HTTP answer the attribute is missing and the status becomes 0.
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto& pair : reply->rawHeaderPairs())
        response.headers.append(pair);
    bool ok = false;
    const qint64 length = response.header("content-length").trimmed().toLongLong(&ok);
    // "1024" gives 1024; a missing, malformed or negative length gives -1.
    response.contentLength = ok && length >= 0 ? length : -1;
    const auto error = reply->error();
    // A 404 leaves the error empty, while a connection lost after a 200 sets it.
    if (error != QNetworkReply::NoError && !(response.status >= 400 && isStatusError(error)))
        response.error = reply->errorString();
    return response;
}

void HttpClient::_watch(QNetworkReply* reply, QObject* context, std::function<void(const HttpResponse&)> done,
                        std::shared_ptr<bool> tooLarge) {
    // The reply is freed whatever becomes of the context; a context that goes first abandons the request
    // without hearing of it.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // The deletion is deferred to the event loop, so the reply is still readable here.
    const auto delivery =
        connect(reply, &QNetworkReply::finished, context ? context : this,
                [reply, done = std::move(done), tooLarge = std::move(tooLarge)] {
                    HttpResponse response = responseOf(reply);
                    if (tooLarge && *tooLarge)
                        response.error =
                            QStringLiteral("The answer is larger than %1 bytes").arg(kMaxDocumentBytes);
                    else
                        response.body = reply->readAll();
                    done(response);
                });
    if (context) {
        connect(context, &QObject::destroyed, reply, [reply, delivery] {
            // Disconnected first, since abort emits finished and would call back into a context
            // being destroyed.
            QObject::disconnect(delivery);
            reply->abort();
        });
    }
}

} // namespace tolvanex
