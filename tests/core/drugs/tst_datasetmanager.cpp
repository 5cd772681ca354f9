/*
 * Runs the drug data download against a local HTTP server and checks the status texts, the signals
 * and above all the files left in the folder. Each test gets a new server and environment. It
 * usually puts an older set on disk, shapes how the server answers, starts the manager and waits
 * until it is no longer busy. The behaviour set on the server stays until it is cleared, so tests
 * that retry clear it first. Throughout, an old set may disappear only once a whole new one has
 * replaced it or a delete was asked for.
 */
#include "core/drugs/drugdatasetmanager.h"
#include "drugtestdata.h"
#include "spytexts.h"
#include "testhttpserver.h"
#include "tst_drugdata.h"

#include <QSignalSpy>
#include <QTest>

using namespace tolvanex;
using namespace tolvanex::testdata;

namespace {

// Only the shared texts matter here: the progress is set directly.
class FixedProgressManager : public DataFileManager {
public:
    // The manager gets an empty first argument and a preset progress. The overrides below exist
    // only to make the abstract class usable and do nothing.
    FixedProgressManager(double progress, QNetworkAccessManager& network)
        : DataFileManager({}, network) {
        _progress = progress;
    }
    DataFileManagerTexts texts() const override { return {}; }
    void download() override {}
    void deleteFiles() override {}
    void _retry() override {}
    qint64 _maxBytes() const override { return 0; }
};

} // namespace

void TestDataSetManager::progressTexts_data() {
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("percent");
    QTest::newRow("none") << 0.0 << "0.00%";
    QTest::newRow("a third") << 1.0 / 3 << "33.33%";
    QTest::newRow("two thirds rounds up") << 2.0 / 3 << "66.67%";
    // 0.00125 is 0.125 percent, which must become 0.13 and not 0.12.
    QTest::newRow("exact half of a hundredth rounds away from zero") << 0.00125 << "0.13%";
    // 99.999 percent rounds to 100.00 at two decimals, so the text can show the full figure
    // shortly before the progress reaches 1.
    QTest::newRow("just short of whole") << 0.99999 << "100.00%";
    QTest::newRow("whole") << 1.0 << "100.00%";
}

void TestDataSetManager::progressTexts() {
    QFETCH(double, progress);
    QFETCH(QString, percent);
    const FixedProgressManager m(progress, _env->services().network());
    QCOMPARE(m.downloadingText(), "Downloading: " + percent);
    QCOMPARE(m.writingText(), "Writing to storage: " + percent);
}

// QTest runs this before each test function and each data row. The server has to listen before its
// base URL is handed to the environment, and the folder is looked up once the environment exists.
void TestDataSetManager::init() {
    _server = std::make_unique<TestHttpServer>();
    QVERIFY(_server->listen());
    _env = std::make_unique<TestEnv>(_server->baseUrl());
    _body = serveLargeDataSet(*_server);
    _folder = drugDataSetFolder(DrugCountry::Egypt);
}

// The environment goes first, because it was built on the address of the server and holds the
// network access that talks to it.
void TestDataSetManager::cleanup() {
    _env.reset();
    _server.reset();
}

void TestDataSetManager::freshDownload() {
    DrugDataSetManager m(DrugCountry::Egypt, _env->services().network());
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    m.download();
    // The download goes on in the event loop, so the manager must be busy as soon as the call
    // returns. Otherwise the wait on the next line could pass before anything had started.
    QVERIFY(m.isBusy());
    QTRY_VERIFY(!m.isBusy());
    QCOMPARE(m.statusText(), QString("Successfully written to storage"));
    QVERIFY(m.isWritten() && !m.isDownloading() && !m.downloadFailed());
    QCOMPARE(m.writingText(), QString("Writing to storage: 100.00%"));
    QCOMPARE(filesIn(_folder), QStringList{"ds_12.json"});
    QCOMPARE(readFile(_folder + "/ds_12.json"), _body);
    QVERIFY(firstArgumentTexts(snack).isEmpty()); // nothing old to delete
}

void TestDataSetManager::replacesOlderSet() {
    putFile(_folder, "ds_11.json", encipher(kEgyptPlain), 100);
    // A file that is not a data set shows how far the clean-up goes: after the download it is gone
    // together with the older set.
    putFile(_folder, "notes.txt", "x", 100);
    DrugDataSetManager m(DrugCountry::Egypt, _env->services().network());
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    m.download();
    QTRY_VERIFY(!m.isBusy());
    QCOMPARE(filesIn(_folder), QStringList{"ds_12.json"});
    QCOMPARE(firstArgumentTexts(snack), QStringList{"Old files have been deleted."});
    QCOMPARE(currentDrugDataSetFile(DrugCountry::Egypt), _folder + "/ds_12.json");
}

void TestDataSetManager::upToDateOnlyWhenWhole() {
    // The stored file is byte for byte what the server offers, so the data file itself must not be
    // requested.
    putFile(_folder, "ds_12.json", _body);
    DrugDataSetManager m(DrugCountry::Egypt, _env->services().network());
    m.download();
    QTRY_VERIFY(!m.isBusy());
    QCOMPARE(m.statusText(), QString("Data is up-to-date"));
    QCOMPARE(_server->requestCount(kDataSetPath), 0);

    // The same name cut short is fetched again, never called up to date.
    putFile(_folder, "ds_12.json", _body.left(_body.size() - 7));
    m.download();
    QTRY_VERIFY(!m.isBusy());
    // The file name still carries the current version, so only a check of the content can tell
    // that seven bytes are missing.
    QCOMPARE(m.statusText(), QString("Successfully written to storage"));
    QCOMPARE(_server->requestCount(kDataSetPath), 1);
    QCOMPARE(readFile(_folder + "/ds_12.json"), _body);
}

// A cutAfter of -1 marks the rows in which the body is not cut. The rows cover refusals by status
// as well as connections that end early.
void TestDataSetManager::failedDownloadKeepsOldSet_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("cutAfter");
    QTest::addColumn<bool>("drop");
    QTest::newRow("404") << 404 << qint64(-1) << false;
    QTest::newRow("500") << 500 << qint64(-1) << false;
    QTest::newRow("cut short") << 0 << qint64(100) << false;
    QTest::newRow("dropped before the body") << 0 << qint64(-1) << true;
}

void TestDataSetManager::failedDownloadKeepsOldSet() {
    QFETCH(int, status);
    QFETCH(qint64, cutAfter);
    QFETCH(bool, drop);
    const QByteArray old = encipher(kEgyptPlain);
    putFile(_folder, "ds_11.json", old, 100);
    TestHttpServer::Behaviour b;
    b.status = status;
    b.cutAfterBytes = cutAfter;
    b.dropBeforeBody = drop;
    _server->setBehaviour(kDataSetPath, b);

    DrugDataSetManager m(DrugCountry::Egypt, _env->services().network());
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    m.download();
    QTRY_VERIFY(!m.isBusy());
    QVERIFY(m.downloadFailed());
    QVERIFY(!m.isDownloading() && !m.isWritten());
    QCOMPARE(firstArgumentTexts(snack), QStringList{"Error"});
    // The list is compared in full, so a temporary or half-written file beside the old set would
    // fail the test.
    QCOMPARE(filesIn(_folder), QStringList{"ds_11.json"}); // no partial file either
    QCOMPARE(readFile(_folder + "/ds_11.json"), old);
    QCOMPARE(currentDrugDataSetFile(DrugCountry::Egypt), _folder + "/ds_11.json");

    // Without this the retry would meet the same failure again.
    _server->clearBehaviours();
    m.retryDownload();
    // Right after the call the failure must either be cleared or the retry must already be
    // running. The final state is checked after the wait.
    QVERIFY(!m.downloadFailed() || m.isBusy());
    QTRY_VERIFY(!m.isBusy());
    QVERIFY(!m.downloadFailed());
    QCOMPARE(filesIn(_folder), QStringList{"ds_12.json"});
}

void TestDataSetManager::slowDownloadCancelled() {
    const QByteArray old = encipher(kEgyptPlain);
    putFile(_folder, "ds_11.json", old, 100);
    TestHttpServer::Behaviour slow;
    // Small chunks with pauses stretch the transfer, so that the test can catch it between 0 and 1
    // and cancel it there.
    slow.chunkBytes = 512;
    slow.chunkDelayMs = 50;
    _server->setBehaviour(kDataSetPath, slow);

    DrugDataSetManager m(DrugCountry::Egypt, _env->services().network());
    QList<double> seen;
    connect(&m, &DataFileManager::changed, this, [&] { seen << m.progress(); });
    m.download();
    QTRY_VERIFY(m.progress() > 0);
    QVERIFY(m.progress() < 1);
    QVERIFY(m.downloadingText().startsWith("Downloading: "));
    m.cancelDownload();
    // There is no waiting here: cancelling must end the busy state before the call returns. It
    // counts as a failed download, which leaves the retry open.
    QVERIFY(!m.isBusy());
    QVERIFY(m.downloadFailed());
    QCOMPARE(filesIn(_folder), QStringList{"ds_11.json"});
    QCOMPARE(readFile(_folder + "/ds_11.json"), old);
    for (double p : seen)
        QVERIFY(p >= 0 && p <= 1);

    _server->clearBehaviours();
    m.retryDownload();
    QTRY_VERIFY(!m.isBusy());
    QCOMPARE(filesIn(_folder), QStringList{"ds_12.json"});
}

// Without a length there is no total to divide by. Each reported progress must still lie between 0
// and 1, and the text must not show the result of a division by zero.
void TestDataSetManager::noContentLength() {
    TestHttpServer::Behaviour b;
    b.omitContentLength = true;
    b.chunkBytes = 1024;
    b.chunkDelayMs = 1;
    _server->setBehaviour(kDataSetPath, b);
    DrugDataSetManager m(DrugCountry::Egypt, _env->services().network());
    QList<double> seen;
    connect(&m, &DataFileManager::changed, this, [&] { seen << m.progress(); });
    m.download();
    QTRY_VERIFY(!m.isBusy());
    for (double p : seen)
        QVERIFY2(p >= 0 && p <= 1, qPrintable(QString::number(p)));
    QVERIFY(!m.downloadingText().contains("nan") && !m.downloadingText().contains("inf"));
    QCOMPARE(m.statusText(), QString("Successfully written to storage"));
    // Once the file is stored the progress is exactly whole, even though the size was not
    // announced.
    QCOMPARE(m.progress(), 1.0);
}

void TestDataSetManager::badRemoteVersionChangesNothing_data() {
    QTest::addColumn<QByteArray>("setJson");
    // The version becomes part of the file name, so a text with path steps must be refused before
    // it is used.
    QTest::newRow("path in version") << QByteArray(R"({"ds_ver":"../../x"})");
    // The version has to be a JSON string; the bare number 12 is refused although the text "12"
    // would be usable.
    QTest::newRow("number") << QByteArray(R"({"ds_ver":12})");
    QTest::newRow("missing") << QByteArray(R"({"win_ver":"2"})");
    QTest::newRow("empty") << QByteArray(R"({"ds_ver":""})");
}

void TestDataSetManager::badRemoteVersionChangesNothing() {
    QFETCH(QByteArray, setJson);
    putFile(_folder, "ds_11.json", "old", 100);
    _server->setBody("/main/set.json", setJson, "application/json");
    DrugDataSetManager m(DrugCountry::Egypt, _env->services().network());
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    m.download();
    QTRY_VERIFY(!m.isBusy());
    QCOMPARE(_server->requestCount("/main/set.json"), 1);
    // The single request is the one for the version, so no data file was asked for under a name
    // made from a bad value.
    QCOMPARE(_server->requests().size(), 1); // nothing else was asked for
    QCOMPARE(filesIn(_folder), QStringList{"ds_11.json"});
    // The attempt ends silently: no status text, no failure flag and no snack bar.
    QVERIFY(m.statusText().isEmpty() && !m.downloadFailed() && snack.isEmpty());
}

void TestDataSetManager::busyRefusesSecondAction() {
    putFile(_folder, "ds_11.json", "old", 100);
    TestHttpServer::Behaviour slow;
    slow.chunkBytes = 1024;
    slow.chunkDelayMs = 20;
    _server->setBehaviour(kDataSetPath, slow);
    DrugDataSetManager m(DrugCountry::Egypt, _env->services().network());
    m.download();
    // These calls follow without returning to the event loop, so the first download is certain to
    // be still under way. Each of them must be ignored, not queued for later.
    m.download();
    m.retryDownload();
    m.deleteFiles();
    QTRY_VERIFY(!m.isBusy());
    // One request for the version and one for the data show that neither the second download nor
    // the retry started anything.
    QCOMPARE(_server->requestCount("/main/set.json"), 1);
    QCOMPARE(_server->requestCount(kDataSetPath), 1);
    QCOMPARE(filesIn(_folder), QStringList{"ds_12.json"});
}

void TestDataSetManager::deleteFiles() {
    putFile(_folder, "ds_11.json", "a");
    putFile(_folder, "ds_12.json", "b");
    QDir().mkpath(_folder + "/keep");
    {
        DrugDataSetManager m(DrugCountry::Egypt, _env->services().network());
        QSignalSpy snack(&m, &DataFileManager::snackBar);
        m.deleteFiles();
        // Deleting finishes within the call, so the result is checked at once without waiting.
        QCOMPARE(m.statusText(), QString("Old files deleted"));
        QCOMPARE(firstArgumentTexts(snack), QStringList{"Old files have been deleted."});
        QVERIFY(filesIn(_folder).isEmpty());
        QVERIFY(QDir(_folder + "/keep").exists()); // sub-folders stay

        // Only the sub-folder was left, so removing it makes the folder truly empty for the second
        // delete.
        QDir(_folder + "/keep").removeRecursively();
        snack.clear();
        m.deleteFiles(); // empty folder: no snack bar
        QCOMPARE(m.statusText(), QString("Old files deleted"));
        QVERIFY(snack.isEmpty());
    }
    // The Saudi manager shows "Downloading: 0.00%" while it deletes, and no snack bar.
    putFile(drugDataSetFolder(DrugCountry::Saudi), "sds_5.json", "a");
    DrugDataSetManager saudi(DrugCountry::Saudi, _env->services().network());
    QSignalSpy snack(&saudi, &DataFileManager::snackBar);
    QStringList lines;
    // The state during the delete is gone by the time the call returns, so it is recorded from the
    // signal while the downloading flag is set. Exactly one such line is expected.
    connect(&saudi, &DataFileManager::changed, this, [&] {
        if (saudi.isDownloading())
            lines << saudi.statusText() + "|" + saudi.downloadingText();
    });
    saudi.deleteFiles();
    QCOMPARE(lines, QStringList{"Deleting old files...|Downloading: 0.00%"});
    QVERIFY(!saudi.isDownloading());
    QVERIFY(snack.isEmpty());
    QVERIFY(filesIn(drugDataSetFolder(DrugCountry::Saudi)).isEmpty());
    QCOMPARE(saudi.texts().confirmTitle, QString("Delete drugs data file?"));
    QCOMPARE(saudi.texts().confirmQuestion, QString("Are you sure you want to delete the drugs data file?"));
}

// Closing the page does not stop its download: the new set still replaces the old one.
void TestDataSetManager::downloadOutlivesPage() {
    putFile(_folder, "ds_11.json", "old", 100);
    TestHttpServer::Behaviour slow;
    slow.chunkBytes = 1024;
    slow.chunkDelayMs = 20;
    _server->setBehaviour(kDataSetPath, slow);
    auto* m = new DrugDataSetManager(DrugCountry::Egypt, _env->services().network());
    m->download();
    // Waits until the data itself is being fetched, so that the manager is destroyed in the middle
    // of the transfer and not during the version request.
    QTRY_VERIFY(m->isDownloading());
    delete m;
    // No manager is left to ask, so the folder is polled until the new set is the only file.
    QTRY_COMPARE(filesIn(_folder), QStringList{"ds_12.json"});
    QCOMPARE(readFile(_folder + "/ds_12.json"), _body);
}

void TestDataSetManager::badBodyNeverReplacesSet_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("cutAfter");
    QTest::newRow("HTML page") << QByteArray("<html><body>Moved</body></html>") << qint64(-1);
    // The value -2 is a mark for the test, which turns it into a cut at half the size of the body.
    // The empty body in this row is not used.
    QTest::newRow("cut at half without a length") << QByteArray() << qint64(-2);
    // The leading plus sign is a mark too: the test strips it and appends the rest to a whole set.
    QTest::newRow("extra bytes after a whole set") << QByteArray("+trailing") << qint64(-1);
    QTest::newRow("junk") << QByteArray(256 * 1024, 'x') << qint64(-1);
    // Whole encrypted files of another kind.
    QTest::newRow("an empty list") << encipher("[]") << qint64(-1);
    QTest::newRow("the question bank")
        << encipher(R"([{"question_text":"Q","choices":{"A":"a"},"correct_answer":"A"}])") << qint64(-1);
}

// A 200 answer whose body is not a whole data set is an error: the old set stays, no partial file is
// left, and the status line says so.
void TestDataSetManager::badBodyNeverReplacesSet() {
    QFETCH(QByteArray, body);
    QFETCH(qint64, cutAfter);
    const QByteArray old = encipher(kEgyptPlain);
    putFile(_folder, "ds_11.json", old, 100);
    TestHttpServer::Behaviour b;
    // The server still holds the whole set from init and sends half of it. With no length
    // announced, the early end looks like a normal one, so only the content can reveal it.
    if (cutAfter == -2) {
        b.omitContentLength = true;
        b.cutAfterBytes = _body.size() / 2;
    } else if (body.startsWith('+')) {
        _server->setBody(kDataSetPath, _body + body.mid(1));
    } else {
        _server->setBody(kDataSetPath, body);
    }
    _server->setBehaviour(kDataSetPath, b);

    DrugDataSetManager m(DrugCountry::Egypt, _env->services().network());
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    m.download();
    QTRY_VERIFY(!m.isBusy());
    // The server answered without an error status, so the failure must come from checking the body
    // before it replaces anything.
    QVERIFY(m.downloadFailed() && !m.isWritten());
    QCOMPARE(firstArgumentTexts(snack), QStringList{"Error"});
    QVERIFY2(m.statusText().startsWith("Download failed: "), qPrintable(m.statusText()));
    QCOMPARE(filesIn(_folder), QStringList{"ds_11.json"});
    QCOMPARE(readFile(_folder + "/ds_11.json"), old);
}

// A page closed mid-download leaves its download running; a new page of the same data set joins it
// (its progress and its result) instead of writing the same file a second time.
void TestDataSetManager::secondPageJoinsRunningDownload() {
    putFile(_folder, "ds_11.json", encipher(kEgyptPlain), 100);
    TestHttpServer::Behaviour slow;
    slow.chunkBytes = 1024;
    slow.chunkDelayMs = 20;
    _server->setBehaviour(kDataSetPath, slow);
    auto* first = new DrugDataSetManager(DrugCountry::Egypt, _env->services().network());
    first->download();
    // Progress above zero means that part of the body has arrived, so the second manager meets a
    // transfer already in motion.
    QTRY_VERIFY(first->progress() > 0);
    delete first;

    DrugDataSetManager second(DrugCountry::Egypt, _env->services().network());
    // Joining is visible only while the transfer runs, so each change is watched and the flag
    // stays set once the new manager has been seen downloading and able to restart.
    bool joined = false;
    connect(&second, &DataFileManager::changed, this,
            [&] { joined = joined || (second.canRestart() && second.isDownloading()); });
    second.download();
    QTRY_VERIFY(!second.isBusy());
    QVERIFY(joined);
    QCOMPARE(second.statusText(), QString("Successfully written to storage"));
    // A single data request proves that the second manager used the running transfer and did not
    // start its own.
    QCOMPARE(_server->requestCount(kDataSetPath), 1);
    QCOMPARE(filesIn(_folder), QStringList{"ds_12.json"});
    QCOMPARE(readFile(_folder + "/ds_12.json"), _body);
}

// A body that stalls (the download keeps no time-out) is left by leaving the page: the new page's
// "Retry Download" cancels it and starts again.
void TestDataSetManager::stalledDownloadRestartsFromNewPage() {
    putFile(_folder, "ds_11.json", encipher(kEgyptPlain), 100);
    TestHttpServer::Behaviour stalled;
    stalled.chunkBytes = 1024;
    stalled.chunkDelayMs = 10 * 60 * 1000; // the second chunk never comes during the test
    _server->setBehaviour(kDataSetPath, stalled);
    auto* first = new DrugDataSetManager(DrugCountry::Egypt, _env->services().network());
    first->download();
    QTRY_VERIFY(first->progress() > 0);
    delete first;

    DrugDataSetManager second(DrugCountry::Egypt, _env->services().network());
    second.download();
    // The new manager can offer a restart only after it has joined the stalled transfer, so the
    // test waits for that before retrying.
    QTRY_VERIFY(second.canRestart());
    // The server must answer normally again before the retry, or the second request would stall as
    // well.
    _server->clearBehaviours();
    second.retryDownload();
    QTRY_VERIFY(!second.isBusy());
    QVERIFY(!second.downloadFailed());
    // Two requests: the stalled one and its replacement. Joining the old transfer again would have
    // left the count at one.
    QCOMPARE(_server->requestCount(kDataSetPath), 2);
    QCOMPARE(filesIn(_folder), QStringList{"ds_12.json"});
    QCOMPARE(readFile(_folder + "/ds_12.json"), _body);
}
