#pragma once

// Fetches a leaflet PDF into memory for the leaflet viewer: one attempt at the leaflet address and, when
// that fails, one at the second leaflet repository. Progress is the received length over the announced
// one, kept within 0..1; an answer without a length (or a length of 0) shows no fraction at all. Nothing
// is written to disk, and the bytes are handed to the viewer as they came, so nothing is fetched twice.
//
// An attempt succeeds only with a whole PDF document: status 200, no more than the leaflet size limit
// (a build setting), the announced length when there is one, and a body that opens with the PDF header
// and ends with its end-of-file marker. Anything else (an HTML page, a cut or empty body, a PDF with
// something after its end) is a failed attempt, so the second repository is tried. So is a transfer
// that stalls: one that brings neither its answer nor kStallBytes of body in kStallMs (timed by the
// program's Clock).
//
// The UI thread only takes the body from the connection, a share per turn of the event loop, and hands
// it on: a worker puts it together and checks it, so a large or endless body never holds the window.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkReply;
class QTimer;

namespace tolvanex {

class Clock;
class HttpClient;

class LeafletLoader : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeafletLoader)
public:
    static inline const QString kConnectingText = QStringLiteral("Connecting...");
    static inline const QString kLoadingText = QStringLiteral("Loading Document...");
    static inline const QString kNoConnectionText =
        QStringLiteral("No internet connection. Please check your network settings.");
    static inline const QString kFailedText = QStringLiteral("Failed to load the file. Please try again.");

    // An attempt that receives less than this much in this long has stalled, and fails.
    static constexpr int kStallMs = 20000;
    static constexpr qint64 kStallBytes = 4096;

    LeafletLoader(HttpClient& http, Clock& clock, QString fallbackBase, QObject* parent = nullptr);
    ~LeafletLoader() override; // a running attempt is abandoned

    // Starts afresh from the leaflet address (a running attempt is dropped).
    void load(const QString& leafletAddress);

    bool isLoading() const { return _loading; }
    QString status() const { return _status; }
    qint64 received() const { return _received; }
    qint64 announced() const { return _announced; }
    // received / announced within [0, 1]; 0 while the length is unknown.
    double progress() const;
    bool lengthKnown() const { return _announced > 0; }
    // The whole percentage the ring shows, 0..100.
    int percent() const { return percentOf(_received, _announced); }
    // received over announced as a whole percentage within 0..100: 0 while nothing is announced, and a
    // body longer than announced (a compressed answer counts its packed length) stops at 100.
    static int percentOf(qint64 received, qint64 announced);

    // After a success: the document's bytes and the address they came from.
    const QByteArray& document() const { return _body; }
    QUrl documentUrl() const { return _url; }
    // After both attempts failed: the text the page shows.
    QString errorText() const { return _error; }

    // The viewer's failure description mapped to the text the page shows.
    static QString viewerErrorText(const QString& description);

    // Whether bytes are a whole PDF document as far as its frame shows: "%PDF-" within the first
    // kilobyte, and the last "%%EOF" at the end, followed by nothing but white space.
    static bool isPdfDocument(const QByteArray& bytes);

    class Body; // the body as a worker puts it together

Q_SIGNALS:
    void changed();         // status or progress moved
    void finished(bool ok); // the load has ended, well or badly

private:
    void _attempt(const QUrl& url);
    void _onMetaData();
    void _onReadyRead();
    void _onFinished();
    void _drain();
    void _complete();
    void _onChecked(const QByteArray& document);
    void _watchStall(int attempt);
    void _attemptFailed(bool noConnection, bool tooLarge = false);
    void _drop();
    bool _take();
    static qint64 _maxBytes();

    HttpClient& _http;
    Clock& _clock;
    QString _fallbackBase;
    QString _address;
    bool _onFallback = false;
    QPointer<QNetworkReply> _reply;
    bool _accepted = false;
    bool _refused = false;       // an answer other than 200, let go on the next turn
    bool _replyFinished = false; // the reply holds the rest of the body; what it holds is still to take
    QTimer* _nextTurn;           // the rest of what has arrived, on a later turn of the event loop
    std::shared_ptr<Body> _assembly;
    int _attemptId = 0; // the running attempt; a stall check or a check's answer of another is dropped
    qint64 _lastProgressMs = 0;
    qint64 _bytesSinceProgress = 0;
    bool _loading = false;
    QString _status = kConnectingText;
    qint64 _received = 0;
    qint64 _announced = 0;
    QByteArray _body;
    QUrl _url;
    QString _error;
};

} // namespace tolvanex
