/*
 * Drives QuestionFileManager through opening, downloading, deleting and retrying, with a local
 * TestHttpServer as the remote side and a TestEnv around the stored bank. The tests compare the
 * bytes on disk with the status text and the snackBar signals, so that a message cannot claim
 * something the disk does not show. Where a server is used it must be listening before the TestEnv
 * is made, because the environment is built with the server's base URL. Downloads finish in the
 * event loop, so their results are awaited with QTRY_VERIFY.
 */
#include "core/config/downloadlimits.h"
#include "core/exam/questionfilemanager.h"
#include "examtestdata.h"
#include "spytexts.h"
#include "testenv.h"
#include "testhttpserver.h"
#include "tst_exam.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace tolvanex;
using namespace tolvanex::examtest;

namespace {

// The server's body, behaviour and request count are all looked up by this path, so it has to
// equal the path the manager asks for.
const QString kRemote = QStringLiteral("/refs/heads/main/questions.json");

} // namespace

// The manager settles its status and delete button on construction, so each state of the folder is
// checked with a newly made one.
void TestQuestionFileManager::opensWithTheStoredFileOnly() {
    TestEnv env;
    {
        QuestionFileManager m(env.services().network());
        QCOMPARE(m.statusText(), QString());
        QVERIFY(!m.showsDeleteButton());
    }
    // Another file listed first in the folder does not count as the bank.
    writeFile(questionFolder() + "/aaa.tmp", "x");
    {
        QuestionFileManager m(env.services().network());
        QVERIFY(!m.showsDeleteButton());
    }
    // An empty list is enough here, although the same content is refused as a download: for a
    // stored file, being there is what counts.
    writeFile(questionFilePath(), encipher("[]"));
    QuestionFileManager m(env.services().network());
    QCOMPARE(m.statusText(), QStringLiteral("File already exists."));
    QVERIFY(m.showsDeleteButton());
    QCOMPARE(m.texts().title, QStringLiteral("Download Manager"));
}

void TestQuestionFileManager::downloads_data() {
    QTest::addColumn<int>("status");      // what the server answers
    QTest::addColumn<QByteArray>("body"); // "bank" for a good question bank
    // Only the start of the message is given, since the test compares with startsWith; rows that
    // stop at notABank leave the detail after it open.
    QTest::addColumn<QString>("failure"); // empty: the bank is replaced
    QTest::addColumn<qint64>("limit");    // the size limit, 0 for the build's
    const QByteArray bank = "bank";
    const QString notABank = "The downloaded file is not a question bank: ";
    QTest::newRow("whole bank") << 0 << bank << "" << qint64(0);
    // The two HTTP error rows serve the good bank as their body, so the status alone has to cause
    // the refusal.
    QTest::newRow("not found") << 404 << bank << "HTTP status 404" << qint64(0);
    QTest::newRow("server error") << 500 << bank << "HTTP status 500" << qint64(0);
    QTest::newRow("a page, not a bank") << 0 << QByteArray("<html>moved</html>") << notABank << qint64(0);
    QTest::newRow("a list of texts") << 0 << encipher(R"(["Q1","Q2"])") << notABank << qint64(0);
    // Files of another kind, though each is a list of objects.
    QTest::newRow("an empty bank") << 0 << encipher("[]")
                                   << notABank + "The questions file holds no questions" << qint64(0);
    QTest::newRow("a drug data set")
        << 0 << encipher(R"([{"Name":"Panadol","Active_Ingredient":"paracetamol","Price":"20"}])")
        << notABank + "The questions file holds no question records" << qint64(0);
    // The good bank is 66 bytes of JSON even before it is enciphered, so it exceeds a limit of 64.
    QTest::newRow("larger than the limit")
        << 0 << bank << "The file is larger than the limit of 64 bytes" << qint64(64);
}

void TestQuestionFileManager::downloads() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    QFETCH(qint64, limit);
    TestHttpServer server;
    QVERIFY(server.listen());
    TestEnv env(server.baseUrl());
    DownloadLimits limits = DownloadLimits::current();
    if (limit > 0)
        limits.questionBank = limit;
    // This must be a named object: a temporary would be destroyed at the semicolon, before the
    // download starts.
    const DownloadLimitsOverride limited(limits);
    const QByteArray good = encipher(R"([{"question_text":"New","choices":{"A":"a"},"correct_answer":"A"}])");
    server.setBody(kRemote, body == "bank" ? good : body);
    if (status) {
        TestHttpServer::Behaviour b;
        b.status = status;
        server.setBehaviour(kRemote, b);
    }
    // The old bank differs from the good one, so the bytes on disk tell afterwards whether the
    // file was replaced.
    const QByteArray old = encipher("[]");
    writeFile(questionFilePath(), old);

    QuestionFileManager m(env.services().network());
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    m.download();
    // Checked before the event loop runs again: download() itself must set the busy state, not the
    // first answer from the server.
    QVERIFY(m.isBusy() && m.isDownloading());
    QCOMPARE(m.statusText(), QStringLiteral("Downloading..."));
    QTRY_VERIFY(!m.isBusy());
    QVERIFY(!m.isDownloading());
    // Holds for both outcomes: neither a finished nor a refused download may leave its partial
    // file behind.
    QVERIFY(!QFileInfo::exists(questionFilePath() + ".part"));
    if (failure.isEmpty()) {
        QCOMPARE(readFile(questionFilePath()), good);
        QCOMPARE(m.statusText(), QStringLiteral("File successfully downloaded and saved."));
        QVERIFY(m.isWritten() && !m.downloadFailed());
        QCOMPARE(m.writingText(), QStringLiteral("Writing to storage: 100.00%"));
        QVERIFY(snack.isEmpty());
    } else {
        // Never reported as success, and the good bank stays as it was.
        QCOMPARE(readFile(questionFilePath()), old);
        QVERIFY(m.downloadFailed() && !m.isWritten());
        // One failure text appears behind two prefixes: a 404 gives "Download failed: HTTP status
        // 404" as the status and "Error: HTTP status 404" in the snack bar.
        QVERIFY2(m.statusText().startsWith("Download failed: " + failure), qPrintable(m.statusText()));
        QCOMPARE(firstArgumentTexts(snack).size(), 1);
        QVERIFY(firstArgumentTexts(snack).first().startsWith("Error: " + failure));
    }
}

void TestQuestionFileManager::deletes() {
    TestEnv env;
    writeFile(questionFilePath(), encipher("[]"));
    QuestionFileManager m(env.services().network());
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    QVERIFY(QFile::remove(questionFilePath())); // removed by other means
    m.deleteFiles();
    QCOMPARE(m.statusText(), QStringLiteral("No file found to delete."));
    // A deletion that finds nothing leaves the button as it was, and only the successful one below
    // hides it.
    QVERIFY(m.showsDeleteButton());
    writeFile(questionFilePath(), encipher("[]"));
    m.deleteFiles();
    QCOMPARE(m.statusText(), QStringLiteral("File deleted successfully."));
    QVERIFY(!QFileInfo::exists(questionFilePath()));
    QVERIFY(!m.showsDeleteButton());
    QCOMPARE(firstArgumentTexts(snack),
             (QStringList{"No file found to delete.", "File deleted successfully."}));
}

// A page that joined a download started by a page since closed: "Retry Download" cancels the stalled
// body and begins again, instead of doing nothing while the manager is busy.
void TestQuestionFileManager::retryRestartsAJoinedDownload() {
    TestHttpServer server;
    QVERIFY(server.listen());
    TestEnv env(server.baseUrl());
    const QByteArray good = encipher(R"([{"question_text":"New","choices":{"A":"a"},"correct_answer":"A"}])");
    server.setBody(kRemote, good);
    TestHttpServer::Behaviour stalled;
    // The first 16 bytes still arrive, which lets progress() rise above 0 before the body stalls.
    stalled.chunkBytes = 16;
    stalled.chunkDelayMs = 10 * 60 * 1000; // the second chunk never comes during the test
    server.setBehaviour(kRemote, stalled);
    auto* first = new QuestionFileManager(env.services().network());
    first->download();
    // Without this wait the first page could be deleted before any of the body had arrived, and
    // there would be no stalled download to join.
    QTRY_VERIFY(first->progress() > 0);
    delete first;

    QuestionFileManager second(env.services().network());
    second.download(); // joins the stalled download
    QVERIFY(second.canRestart());
    // Has to come before the retry, or the new request would stall just like the first.
    server.clearBehaviours();
    second.retryDownload();
    QTRY_VERIFY(!second.isBusy());
    QVERIFY(!second.downloadFailed());
    // One request came from the first page and one from the retry; joining must not have sent its
    // own.
    QCOMPARE(server.requestCount(kRemote), 2);
    QCOMPARE(readFile(questionFilePath()), good);
    QCOMPARE(second.statusText(), QStringLiteral("File successfully downloaded and saved."));
}
