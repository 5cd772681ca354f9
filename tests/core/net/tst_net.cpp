/*
 * Exercises a file downloader and its HTTP client against a local HTTP server whose bodies, status
 * codes, delays and cuts are scripted per path. init() builds a fresh server, environment, network
 * manager, client and downloader for each test or data row, and cleanup() takes them down again. A
 * typical download test sets a body and a behaviour, puts an older file at the target, runs one
 * transfer through _download(), then compares the outcome, the target's bytes and the files left
 * in its folder. The partial file lies beside the target with ".part" appended, so that listing
 * also shows leftovers. The last tests check the server's own answers, which the others rest on.
 */
#include "core/net/filedownloader.h"
#include "core/net/httpclient.h"
#include "localhttp.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tolvanex;
using Status = DownloadOutcome::Status;
using Behaviour = TestHttpServer::Behaviour;

namespace {

// Gives the same bytes for the same index every time, so a shorter body is a prefix of a longer
// one. The i / 7 term breaks the 256-byte cycle that i * 131 alone would have: index 0 gives 0,
// but index 256 gives 0 + 36 = 36, so a block that is lost, doubled or shifted shows up in a
// comparison. The int product stays in range up to about 16 million bytes, and the largest body
// here has about 12.6 million.
QByteArray sampleBody(int size) {
    QByteArray body(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        body[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    return body;
}

// A file that cannot be opened reads as "<missing>" and not as an empty array, so a comparison can
// tell an absent target from an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, because opening a file for writing does not. A failed check in
// here marks the running test as failed but returns from this helper only, so the caller goes on
// with its next line.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without the suffix, which then runs once per row.
class TestNet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void downloadReplacesTarget();
    void failureKeepsTarget_data();
    void failureKeepsTarget();
    void bodyWithoutLength();
    void emptyBodyWhenAllowed();
    void cancelSlowDownload_data();
    void cancelSlowDownload();
    void resumeContinuesPartialFile();
    void resumeAnsweredWholeRestarts();
    void resumeWithShortPartialStartsAfresh();
    void failedResumeKeepsPartialFile();
    void secondStartIsRefused();
    void sizeLimitStopsTheTransfer_data();
    void sizeLimitStopsTheTransfer();
    void largeBodyArrivesWhole_data();
    void largeBodyArrivesWhole();
    void folderInThePartialFilesPlace_data();
    void folderInThePartialFilesPlace();
    void partialFileIsAlwaysOurOwn_data();
    void partialFileIsAlwaysOurOwn();
    void progressFraction_data();
    void progressFraction();

    void requestOfGoneContextIsDropped();
    void redirectsNeverLessSafe();
    void serverAnswers_data();
    void serverAnswers();
    void serverKeepsToItsFolder();
    void serverAnswersAFolderWithItsIndex();

private:
    // Runs one transfer to its end and hands back what the finished signal carried.
    DownloadOutcome _download(const DownloadRequest& request);
    DownloadRequest _request(const QString& path) const;
    QStringList _targetFolderFiles() const;

    // The order of these members matters too: they are destroyed from the last to the first, so a
    // user goes before what it uses even if cleanup() did not run.
    std::unique_ptr<TestHttpServer> _server;
    std::unique_ptr<TestEnv> _env;
    std::unique_ptr<QNetworkAccessManager> _manager;
    std::unique_ptr<HttpClient> _http;
    std::unique_ptr<FileDownloader> _downloader;
    QString _target;
};

// The downloader takes the client as a raw pointer, so the client must exist first. If the server
// does not start, the failed check here keeps the test function from running on null pointers.
void TestNet::init() {
    QVERIFY(startLocalHttp(_server, _env, _manager, _http));
    _downloader = std::make_unique<FileDownloader>(_http.get());
    _target = Paths::inDocuments("ds/ds_12.json");
}

// The downloader goes first because it holds a raw pointer to the client; the server goes last,
// after everything that may still have a connection to it.
void TestNet::cleanup() {
    _downloader.reset();
    _http.reset();
    _manager.reset();
    _env.reset();
    _server.reset();
}

// Fills in just the address and the target. Limits, the resume point, the expected size and the
// flags keep their defaults until a test sets them on the returned copy.
DownloadRequest TestNet::_request(const QString& path) const {
    DownloadRequest request;
    request.url = _server->url(path);
    request.targetPath = _target;
    return request;
}

// The spy is connected before start(), so a finish signalled from within start() is caught as
// well. A refused start and ten seconds without a signal both return a default-constructed
// outcome, leaving it to the caller's checks to fail the test.
DownloadOutcome TestNet::_download(const DownloadRequest& request) {
    QSignalSpy finished(_downloader.get(), &FileDownloader::finished);
    if (!_downloader->start(request))
        return DownloadOutcome{};
    // wait() answers to signals that arrive after it is called. Without the isEmpty() test, a
    // transfer that had already finished would be waited for until the timeout.
    if (finished.isEmpty() && !finished.wait(10000))
        return DownloadOutcome{};
    return finished.takeFirst().at(0).value<DownloadOutcome>();
}

// Hidden files are listed so that a leftover with a leading dot would be noticed. Folders are not
// listed, and the names come sorted, so "ds_12.json" stands before "ds_12.json.part".
QStringList TestNet::_targetFolderFiles() const {
    return QDir(QFileInfo(_target).absolutePath()).entryList(QDir::Files | QDir::Hidden);
}

void TestNet::downloadReplacesTarget() {
    const QByteArray body = sampleBody(300 * 1024);
    _server->setBody("/ds/ds_12.json", body);
    writeFile(_target, "previous data set");

    // These spies have to be connected before _download(), which returns only after the transfer
    // has ended and the signals have gone out.
    QSignalSpy started(_downloader.get(), &FileDownloader::responseStarted);
    QSignalSpy chunks(_downloader.get(), &FileDownloader::chunkWritten);
    QSignalSpy progress(_downloader.get(), &FileDownloader::progress);
    const DownloadOutcome outcome = _download(_request("/ds/ds_12.json"));

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(outcome.httpStatus, 200);
    QCOMPARE(outcome.bytesReceived, body.size());
    QCOMPARE(outcome.totalBytes, body.size());
    QCOMPARE(readAll(_target), body);
    QCOMPARE(_targetFolderFiles(), QStringList{"ds_12.json"});
    QCOMPARE(started.size(), 1);
    // The arguments are the HTTP status, the full size and whether the transfer was resumed. The
    // size needs the qint64 cast because the variants are compared together with their types.
    QCOMPARE(started[0], (QList<QVariant>{200, qint64(body.size()), false}));
    QVERIFY(!chunks.isEmpty());
    // chunkWritten carries the running total and not the size of one chunk, so its last value is
    // the whole body, 307200 bytes.
    QCOMPARE(chunks.last().at(0).toLongLong(), body.size());
    QCOMPARE(progress.last().at(0).toDouble(), 1.0);
    QVERIFY(!_downloader->isRunning());
}

// Each row is one way to fail. An expectedTotal of -1 means that the request states no size of its
// own, so the failure has to come from the answer.
void TestNet::failureKeepsTarget_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<qint64>("expectedTotal");
    QTest::addColumn<int>("status");

    const QByteArray body = sampleBody(100 * 1024);
    QTest::newRow("404") << body << Behaviour{.status = 404} << qint64(-1) << int(Status::HttpError);
    QTest::newRow("500") << body << Behaviour{.status = 500} << qint64(-1) << int(Status::HttpError);
    // The body has 102400 bytes and the connection ends after 40000. That counts as a network
    // error; Incomplete is for transfers that end in order but with the wrong size.
    QTest::newRow("cut short") << body << Behaviour{.cutAfterBytes = 40000} << qint64(-1)
                               << int(Status::NetworkError);
    QTest::newRow("cut short, slow") << body << Behaviour{.cutAfterBytes = 5000, .chunkBytes = 1000}
                                     << qint64(-1) << int(Status::NetworkError);
    QTest::newRow("dropped") << body << Behaviour{.dropBeforeBody = true} << qint64(-1)
                             << int(Status::NetworkError);
    // An empty body is a failure by default, even with status 200, unless the request sets
    // allowEmpty.
    QTest::newRow("empty body") << QByteArray() << Behaviour{} << qint64(-1) << int(Status::Incomplete);
    QTest::newRow("empty body, no length")
        << QByteArray() << Behaviour{.omitContentLength = true} << qint64(-1) << int(Status::Incomplete);
    // The server sends all 102400 bytes and announces them correctly, but the request expects
    // 102401. The next row expects 102399, so a difference of one byte in either direction is
    // refused.
    QTest::newRow("shorter than expected")
        << body << Behaviour{} << qint64(body.size() + 1) << int(Status::Incomplete);
    QTest::newRow("longer than expected")
        << body << Behaviour{} << qint64(body.size() - 1) << int(Status::Incomplete);
    // With no announced length, the request's own expectation of 1000 is all there is to compare
    // the 102400 bytes with.
    QTest::newRow("no length, longer than expected")
        << body << Behaviour{.omitContentLength = true} << qint64(1000) << int(Status::Incomplete);
}

// Whatever the failure, the old target must stay byte for byte and no partial file may remain,
// since keepPartialOnFailure is left unset.
void TestNet::failureKeepsTarget() {
    QFETCH(QByteArray, body);
    QFETCH(Behaviour, behaviour);
    QFETCH(qint64, expectedTotal);
    QFETCH(int, status);
    _server->setBody("/ds/ds_12.json", body);
    _server->setBehaviour("/ds/ds_12.json", behaviour);
    const QByteArray previous = sampleBody(777);
    writeFile(_target, previous);

    DownloadRequest request = _request("/ds/ds_12.json");
    request.expectedTotal = expectedTotal;
    const DownloadOutcome outcome = _download(request);

    // The status travels through the data table as an int, so both sides are compared as int.
    QCOMPARE(int(outcome.status), status);
    QVERIFY(!outcome.error.isEmpty());
    QCOMPARE(readAll(_target), previous);
    QCOMPARE(_targetFolderFiles(), QStringList{"ds_12.json"});
    QVERIFY(!_downloader->isRunning());
}

void TestNet::bodyWithoutLength() {
    const QByteArray body = sampleBody(50 * 1024);
    _server->setBody("/f.bin", body);
    _server->setBehaviour("/f.bin", Behaviour{.omitContentLength = true});
    QSignalSpy progress(_downloader.get(), &FileDownloader::progress);

    const DownloadOutcome outcome = _download(_request("/f.bin"));

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    // An unknown size stays -1 even after a successful transfer; it is not filled in from the
    // bytes that arrived.
    QCOMPARE(outcome.totalBytes, -1);
    QCOMPARE(readAll(_target), body);
    // Without a length there is nothing to divide by: the fraction stays 0.
    QVERIFY(!progress.isEmpty());
    for (const auto& args : progress)
        QCOMPARE(args.at(0).toDouble(), 0.0);
}

// With allowEmpty an empty answer is a valid file and replaces "old". Had the target merely been
// deleted, readAll() would give "<missing>" and the comparison would fail.
void TestNet::emptyBodyWhenAllowed() {
    _server->setBody("/empty.json", QByteArray());
    writeFile(_target, "old");
    DownloadRequest request = _request("/empty.json");
    request.allowEmpty = true;

    const DownloadOutcome outcome = _download(request);

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(readAll(_target), QByteArray());
    QCOMPARE(_targetFolderFiles(), QStringList{"ds_12.json"});
}

void TestNet::cancelSlowDownload_data() {
    QTest::addColumn<bool>("keepPartial");
    QTest::newRow("partial removed") << false;
    QTest::newRow("partial kept") << true;
}

void TestNet::cancelSlowDownload() {
    QFETCH(bool, keepPartial);
    _server->setBody("/slow.bin", sampleBody(64 * 1024));
    // The 64 KiB go out as 64 chunks with 20 ms between them, over a second in all, so a cancel
    // after the first written chunk lands in the middle of the transfer.
    _server->setBehaviour("/slow.bin", Behaviour{.chunkBytes = 1024, .chunkDelayMs = 20});
    writeFile(_target, "old");
    DownloadRequest request = _request("/slow.bin");
    request.keepPartialOnFailure = keepPartial;

    QSignalSpy chunks(_downloader.get(), &FileDownloader::chunkWritten);
    QSignalSpy finished(_downloader.get(), &FileDownloader::finished);
    QVERIFY(_downloader->start(request));
    QVERIFY(chunks.wait(10000));
    _downloader->cancel();

    // No event loop runs between cancel() and this check, so finished must be emitted from within
    // cancel(), and exactly once.
    QCOMPARE(finished.size(), 1);
    const auto outcome = finished.first().at(0).value<DownloadOutcome>();
    QCOMPARE(outcome.status, Status::Cancelled);
    QVERIFY(!_downloader->isRunning());
    QCOMPARE(readAll(_target), QByteArray("old"));
    const QStringList expected =
        keepPartial ? QStringList{"ds_12.json", "ds_12.json.part"} : QStringList{"ds_12.json"};
    // A cancel leaves the old target alone in both rows; keepPartialOnFailure decides whether the
    // partial file stays. A kept one must be exactly as long as the reported bytesReceived,
    // because a later resume starts from that number.
    QCOMPARE(_targetFolderFiles(), expected);
    if (keepPartial)
        QCOMPARE(QFileInfo(_target + ".part").size(), outcome.bytesReceived);
}

void TestNet::resumeContinuesPartialFile() {
    const QByteArray body = sampleBody(200 * 1024);
    _server->setBody("/installer.exe", body);
    // Bytes past the resume point (an unsaved tail) must not end up in the file.
    writeFile(_target + ".part", body.left(70000) + "stale tail");
    DownloadRequest request = _request("/installer.exe");
    // The partial file has 70010 bytes, the last ten of them stale. The transfer must cut it back
    // to 70000 before appending, or "stale tail" would sit between the two halves.
    request.resumeFrom = 70000;
    request.keepPartialOnFailure = true;
    QSignalSpy started(_downloader.get(), &FileDownloader::responseStarted);

    const DownloadOutcome outcome = _download(request);

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(_server->requests().last().headers.value("range"), QByteArray("bytes=70000-"));
    QCOMPARE(outcome.httpStatus, 206);
    QVERIFY(outcome.resumed);
    // The count includes the bytes already on disk: 70000 kept and 134800 fetched make 204800. The
    // total is likewise that of the whole file and not of the 206 answer's part.
    QCOMPARE(outcome.bytesReceived, body.size());
    QCOMPARE(outcome.totalBytes, body.size());
    QCOMPARE(started[0], (QList<QVariant>{206, qint64(body.size()), true}));
    QCOMPARE(readAll(_target), body);
    QCOMPARE(_targetFolderFiles(), QStringList{"ds_12.json"});
}

// The server answers the range request with 200 and the whole body. The 30000 old bytes must then
// be discarded; appending would give a file of 122160 bytes that starts with a run of "x".
void TestNet::resumeAnsweredWholeRestarts() {
    const QByteArray body = sampleBody(90 * 1024);
    _server->setBody("/installer.exe", body);
    _server->setBehaviour("/installer.exe", Behaviour{.ignoreRange = true});
    writeFile(_target + ".part", QByteArray(30000, 'x'));
    DownloadRequest request = _request("/installer.exe");
    request.resumeFrom = 30000;
    request.keepPartialOnFailure = true;

    const DownloadOutcome outcome = _download(request);

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(outcome.httpStatus, 200);
    QVERIFY(!outcome.resumed);
    QCOMPARE(readAll(_target), body);
}

// The partial file holds 100 bytes but the request wants to continue at 5000. Continuing would
// leave a gap, so the downloader must send no Range header and fetch everything from the start.
void TestNet::resumeWithShortPartialStartsAfresh() {
    const QByteArray body = sampleBody(90 * 1024);
    _server->setBody("/installer.exe", body);
    writeFile(_target + ".part", body.left(100));
    DownloadRequest request = _request("/installer.exe");
    request.resumeFrom = 5000; // more than the partial file holds
    request.keepPartialOnFailure = true;

    const DownloadOutcome outcome = _download(request);

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QVERIFY(!_server->requests().last().headers.contains("range"));
    QCOMPARE(readAll(_target), body);
}

// An error answer to a resume must leave the partial file as it was, and the error page's body
// must not be appended to it, so that the 4000 bytes can serve another try.
void TestNet::failedResumeKeepsPartialFile() {
    _server->setBody("/installer.exe", sampleBody(90 * 1024));
    _server->setBehaviour("/installer.exe", Behaviour{.status = 500});
    const QByteArray partial = sampleBody(90 * 1024).left(4000);
    writeFile(_target + ".part", partial);
    DownloadRequest request = _request("/installer.exe");
    request.resumeFrom = partial.size();
    request.keepPartialOnFailure = true;

    const DownloadOutcome outcome = _download(request);

    QCOMPARE(outcome.status, Status::HttpError);
    QCOMPARE(outcome.httpStatus, 500);
    QCOMPARE(readAll(_target + ".part"), partial);
    // No target was written beforehand, so one found here could come only from the failed
    // transfer.
    QVERIFY(!QFile::exists(_target));
}

void TestNet::secondStartIsRefused() {
    _server->setBody("/slow.bin", sampleBody(8 * 1024));
    _server->setBehaviour("/slow.bin", Behaviour{.chunkBytes = 1024, .chunkDelayMs = 10});
    QSignalSpy finished(_downloader.get(), &FileDownloader::finished);
    QVERIFY(_downloader->start(_request("/slow.bin")));
    // The first transfer is still under way, as no event loop has run since it started. The
    // refusal must not disturb it: below, one finish arrives, it is a success, and the second path
    // was never asked for.
    QVERIFY(!_downloader->start(_request("/other.bin")));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QVERIFY(finished.first().at(0).value<DownloadOutcome>().ok());
    QCOMPARE(_server->requestCount("/other.bin"), 0);
}

void TestNet::sizeLimitStopsTheTransfer_data() {
    QTest::addColumn<bool>("announced");
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<bool>("endless");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("accepted");
    // The announced 204800 bytes already exceed the limit of 65536. The next row has the same
    // sizes but no announcement, so there the limit has to act on the bytes as they arrive.
    QTest::newRow("announced length over the limit")
        << true << 200 * 1024 << false << qint64(64 * 1024) << false;
    QTest::newRow("long body without a length") << false << 200 * 1024 << false << qint64(64 * 1024) << false;
    // The limit is inclusive: 65536 bytes against a limit of 65536 are accepted.
    QTest::newRow("exactly the limit") << false << 64 * 1024 << false << qint64(64 * 1024) << true;
    // Many turns' worth: the body is written a share at a time, and the limit still stops it.
    QTest::newRow("endless chunked body") << false << 64 * 1024 << true << qint64(24 * 1024 * 1024) << false;
}

void TestNet::sizeLimitStopsTheTransfer() {
    QFETCH(bool, announced);
    QFETCH(int, bodyBytes);
    QFETCH(bool, endless);
    QFETCH(qint64, limit);
    QFETCH(bool, accepted);
    const QByteArray body = sampleBody(bodyBytes);
    _server->setBody("/big.bin", body);
    _server->setBehaviour(
        "/big.bin", Behaviour{.chunkBytes = 16 * 1024, .omitContentLength = !announced, .endless = endless});
    writeFile(_target, "previous data set");
    DownloadRequest request = _request("/big.bin");
    request.maxBytes = limit;

    const DownloadOutcome outcome = _download(request);

    if (accepted) {
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QCOMPARE(readAll(_target), body);
        return;
    }
    QCOMPARE(outcome.status, DownloadOutcome::Status::TooLarge);
    // The text names the limit in MiB when it is 64 MiB, but in bytes when it is 65536.
    QCOMPARE(outcome.error, tooLargeText(limit));
    QCOMPARE(tooLargeText(64 * 1024), QString("The file is larger than the limit of 65536 bytes"));
    QCOMPARE(tooLargeText(64 * 1024 * 1024), QString("The file is larger than the limit of 64 MiB"));
    // Bytes past the limit must not be counted as received, even when the chunk that crosses it
    // has already arrived.
    QVERIFY(outcome.bytesReceived <= request.maxBytes);
    QCOMPARE(readAll(_target), QByteArray("previous data set"));
    QCOMPARE(_targetFolderFiles(), QStringList{"ds_12.json"});
    // The server notices the closed connection some time after the outcome is known, so this is
    // polled. The endless body would never let the connection end by itself.
    QTRY_COMPARE_WITH_TIMEOUT(_server->openConnections(), 0, 60000); // hung up on, not read to its end
}

void TestNet::largeBodyArrivesWhole_data() {
    QTest::addColumn<bool>("announced");
    QTest::newRow("with a length") << true;
    QTest::newRow("without a length") << false;
}

// A body that is there faster than a turn writes it is written over several turns, and the download
// ends only once all of it is on disk.
void TestNet::largeBodyArrivesWhole() {
    QFETCH(bool, announced);
    // The 17 extra bytes keep the size off any round block boundary, so a last, partly filled
    // block has to be written as well.
    const QByteArray body = sampleBody(12 * 1024 * 1024 + 17);
    _server->setBody("/ds/ds_12.json", body);
    _server->setBehaviour("/ds/ds_12.json", Behaviour{.omitContentLength = !announced});
    QSignalSpy chunks(_downloader.get(), &FileDownloader::chunkWritten);
    const DownloadOutcome outcome = _download(_request("/ds/ds_12.json"));
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(outcome.bytesReceived, body.size());
    QCOMPARE(chunks.last().at(0).toLongLong(), body.size());
    QVERIFY(readAll(_target) == body);
    QCOMPARE(_targetFolderFiles(), QStringList{"ds_12.json"});
}

void TestNet::folderInThePartialFilesPlace_data() {
    QTest::addColumn<bool>("holdsAFile");
    QTest::newRow("an empty folder") << false;
    QTest::newRow("a folder holding a file") << true;
}

// A folder where the partial file goes: an empty one is removed and the download goes ahead; one that
// holds anything is left as it is and the download says what is in the way, every time it is tried.
void TestNet::folderInThePartialFilesPlace() {
    // The folder listing leaves out folders, so the rows are told apart by the outcome and by the
    // contents of notes.txt.
    QFETCH(bool, holdsAFile);
    const QByteArray body = sampleBody(50 * 1024);
    _server->setBody("/f.bin", body);
    writeFile(_target, "previous data set");
    const QString partial = _target + ".part";
    QVERIFY(QDir().mkpath(partial));
    if (holdsAFile)
        writeFile(partial + "/notes.txt", "kept");

    // The second attempt shows that the first left a usable state: after a success a plain
    // download works again, and after a refusal the same error comes back with nothing removed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DownloadOutcome outcome = _download(_request("/f.bin"));
        if (!holdsAFile) {
            QVERIFY2(outcome.ok(), qPrintable(outcome.error));
            QCOMPARE(readAll(_target), body);
            QCOMPARE(_targetFolderFiles(), QStringList{"ds_12.json"});
            continue;
        }
        QCOMPARE(outcome.status, Status::FileError);
        QCOMPARE(outcome.error, "Cannot write " + partial + ": a folder of that name is in the way");
        QCOMPARE(readAll(_target), QByteArray("previous data set"));
        QCOMPARE(readAll(partial + "/notes.txt"), QByteArray("kept"));
    }
}

void TestNet::partialFileIsAlwaysOurOwn_data() {
    QTest::addColumn<qint64>("resumeFrom");
    QTest::newRow("fresh download") << qint64(0);
    QTest::newRow("resume") << qint64(1000);
}

// Opening the link for writing would change the file it points to, and renaming it would turn the
// target into a link. The downloader must therefore replace the link by a file of its own.
void TestNet::partialFileIsAlwaysOurOwn() {
    QFETCH(qint64, resumeFrom);
    // A link planted where the partial file goes names a file outside the documents folder.
    const QByteArray body = sampleBody(100 * 1024);
    _server->setBody("/f.bin", body);
    QTemporaryDir outside;
    const QString victim = outside.filePath("victim.txt");
    writeFile(victim, sampleBody(4000));
    const QByteArray victimBefore = readAll(victim);
    QDir().mkpath(QFileInfo(_target).absolutePath());
    QVERIFY(QFile::link(victim, _target + ".part"));
    DownloadRequest request = _request("/f.bin");
    // The linked file has 4000 bytes, enough for a resume at 1000. Its size is thus no reason to
    // start afresh, and just its being a link can rule out the resume.
    request.resumeFrom = resumeFrom;
    request.keepPartialOnFailure = resumeFrom > 0;

    const DownloadOutcome outcome = _download(request);

    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QVERIFY(!outcome.resumed); // a link is never continued
    QVERIFY(!_server->requests().last().headers.contains("range"));
    QCOMPARE(readAll(victim), victimBefore);
    QCOMPARE(readAll(_target), body);
    // The bytes alone would read the same through a link, so the target's own kind is checked as
    // well.
    QVERIFY(!QFileInfo(_target).isSymLink());
    QCOMPARE(_targetFolderFiles(), QStringList{"ds_12.json"});
}

void TestNet::progressFraction_data() {
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("fraction");
    QTest::newRow("half") << qint64(5) << qint64(10) << 0.5;
    QTest::newRow("none yet") << qint64(0) << qint64(10) << 0.0;
    QTest::newRow("complete") << qint64(10) << qint64(10) << 1.0;
    // 15 of 10 would be 1.5, but the fraction is capped at 1.0.
    QTest::newRow("more than announced") << qint64(15) << qint64(10) << 1.0;
    // A total of 0 or -1 gives 0.0, so there is no division by zero and no negative fraction.
    QTest::newRow("length 0") << qint64(5) << qint64(0) << 0.0;
    QTest::newRow("no length") << qint64(5) << qint64(-1) << 0.0;
    // 2^40 of 2^41 bytes gives 0.5 only if the sizes are not narrowed to 32 bits on the way.
    QTest::newRow("large") << (qint64(1) << 40) << (qint64(1) << 41) << 0.5;
}

void TestNet::progressFraction() {
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(double, fraction);
    QCOMPARE(FileDownloader::progressFraction(received, total), fraction);
}

void TestNet::redirectsNeverLessSafe() {
    // Every request of the program, whole or streamed, follows a redirect only when it is no less safe:
    // an https address never continues over plain http.
    for (const char* address : {"https://example.org/set.json", "http://127.0.0.1:1/ds/ds_3.json"}) {
        // The request is built but not sent, so neither address has to answer; the policy is read
        // back from its attribute.
        const QNetworkRequest request = HttpClient::request(QUrl(address));
        QCOMPARE(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
                 int(QNetworkRequest::NoLessSafeRedirectPolicy));
    }
}

void TestNet::requestOfGoneContextIsDropped() {
    _server->setBody("/slow.json", QByteArray(4096, ' '));
    _server->setBehaviour("/slow.json", Behaviour{.chunkBytes = 512, .chunkDelayMs = 10});
    bool called = false;
    auto context = std::make_unique<QObject>();
    _http->get(_server->url("/slow.json"), context.get(), [&](const HttpResponse&) { called = true; });
    // Waiting until the server has seen the request makes sure that the context goes away during
    // the exchange. The answer takes eight chunks with 10 ms between them, so it is still on its
    // way.
    QTRY_COMPARE_WITH_TIMEOUT(_server->requestCount("/slow.json"), 1, 10000);
    context.reset();
    // A fresh request on the same client still answers, and the abandoned one never does.
    bool answered = false;
    // This later request is just as slow as the abandoned one, so by the time it is answered the
    // first callback would have had its chance to run.
    _http->get(_server->url("/slow.json"), this, [&](const HttpResponse&) { answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QVERIFY(!called);
}

void TestNet::serverAnswers_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<qint64>("contentLength");

    QTest::newRow("GET") << QByteArray("GET") << "/main/set.json" << QByteArray() << 200
                         << QByteArray("0123456789") << QByteArray() << qint64(10);
    // HEAD announces the length that GET would have, 10, but sends no body.
    QTest::newRow("HEAD") << QByteArray("HEAD") << "/main/set.json" << QByteArray() << 200 << QByteArray()
                          << QByteArray() << qint64(10);
    // Offsets count from 0 and the end is inclusive: "bytes=4-" on ten bytes gives offsets 4 to 9,
    // which is six bytes.
    QTest::newRow("open range") << QByteArray("GET") << "/main/set.json" << QByteArray("bytes=4-") << 206
                                << QByteArray("456789") << QByteArray("bytes 4-9/10") << qint64(6);
    QTest::newRow("closed range") << QByteArray("GET") << "/main/set.json" << QByteArray("bytes=2-3") << 206
                                  << QByteArray("23") << QByteArray("bytes 2-3/10") << qint64(2);
    // The last valid offset is 9, so a start at 10 gets 416, with the full size in Content-Range
    // and no body.
    QTest::newRow("past the end") << QByteArray("GET") << "/main/set.json" << QByteArray("bytes=10-") << 416
                                  << QByteArray() << QByteArray("bytes */10") << qint64(0);
    QTest::newRow("unknown") << QByteArray("GET") << "/main/none.json" << QByteArray() << 404
                             << QByteArray("Not Found") << QByteArray() << qint64(9);
    // The path prefix is mapped to the served folder, so the rest, ds/ds_12.json, is looked up
    // below repo.
    QTest::newRow("folder") << QByteArray("GET") << "/refs/heads/main/ds/ds_12.json" << QByteArray() << 200
                            << QByteArray("[]") << QByteArray() << qint64(2);
}

void TestNet::serverAnswers() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentRange);
    QFETCH(qint64, contentLength);
    _server->setBody("/main/set.json", "0123456789");
    writeFile(_env->root() + "/repo/ds/ds_12.json", "[]");
    _server->serveDirectory("/refs/heads/main/", _env->root() + "/repo");

    QNetworkRequest request = HttpClient::request(_server->url(path));
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    // The reply belongs to the test and is deleted on return, before cleanup() removes the manager
    // that made it.
    std::unique_ptr<QNetworkReply> reply(method == "HEAD" ? _manager->head(request) : _manager->get(request));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    QVERIFY(done.wait(10000));
    const HttpResponse response = HttpClient::responseOf(reply.get());
    QCOMPARE(response.status, status);
    // The body is read after responseOf(), so this also requires that responseOf() leaves it in
    // the reply.
    QCOMPARE(reply->readAll(), body);
    QCOMPARE(response.header("content-range"), contentRange);
    QCOMPARE(response.contentLength, contentLength);
    QCOMPARE(_server->requests().last().method, method);
}

void TestNet::serverKeepsToItsFolder() {
    writeFile(_env->root() + "/repo/ds_12.json", "[]");
    // This file lies beside the served folder, one step up, exactly where both targets point once
    // their dots are resolved.
    writeFile(_env->root() + "/secret.txt", "secret");
    _server->serveDirectory("/main/", _env->root() + "/repo");
    // A raw request: a client would resolve the dots itself.
    for (const QByteArray& target :
         {QByteArray("/main/../secret.txt"), QByteArray("/main/%2e%2e/secret.txt")}) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, _server->port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray answer;
        // Each retry appends what has come in since, so headers arriving in pieces are put
        // together. The wait ends at the blank line that closes them.
        QTRY_VERIFY_WITH_TIMEOUT((answer += socket.readAll()).contains("\r\n\r\n"), 10000);
        QVERIFY2(answer.startsWith("HTTP/1.1 404"), answer.constData());
        QVERIFY(!answer.contains("secret"));
    }
}

// A path that ends in a slash is answered with the index.html of that folder, at the root and one
// level down alike, and with an HTML content type.
void TestNet::serverAnswersAFolderWithItsIndex() {
    writeFile(_env->root() + "/repo/index.html", "<p>start</p>");
    writeFile(_env->root() + "/repo/docs/index.html", "<p>docs</p>");
    _server->serveDirectory("/", _env->root() + "/repo");
    for (const auto& [path, body] : {std::pair<QString, QByteArray>{"/", "<p>start</p>"},
                                     std::pair<QString, QByteArray>{"/docs/", "<p>docs</p>"}}) {
        std::unique_ptr<QNetworkReply> reply(_manager->get(HttpClient::request(_server->url(path))));
        QSignalSpy done(reply.get(), &QNetworkReply::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(HttpClient::responseOf(reply.get()).status, 200);
        QCOMPARE(reply->readAll(), body);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
                 QString("text/html; charset=utf-8"));
    }
}

// The tests need an event loop for sockets and signals but no windows, so a core application is
// enough. The moc output is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestNet)
#include "tst_net.moc"
