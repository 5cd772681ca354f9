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

const QString kRemote = QStringLiteral("/refs/heads/main/questions.json");

} // namespace

void TestQuestionFileManager::opensWithTheStoredFileOnly() {
    TestEnv env;
    {
        QuestionFileManager m;
        QCOMPARE(m.statusText(), QString());
        QVERIFY(!m.showsDeleteButton());
    }
    // Another file listed first in the folder does not count as the bank.
    writeFile(questionFolder() + "/aaa.tmp", "x");
    {
        QuestionFileManager m;
        QVERIFY(!m.showsDeleteButton());
    }
    writeFile(questionFilePath(), encipher("[]"));
    QuestionFileManager m;
    QCOMPARE(m.statusText(), QStringLiteral("File already exists."));
    QVERIFY(m.showsDeleteButton());
    QCOMPARE(m.texts().title, QStringLiteral("Download Manager"));
}

void TestQuestionFileManager::downloads_data() {
    QTest::addColumn<int>("status");      // what the server answers
    QTest::addColumn<QByteArray>("body"); // "bank" for a good question bank
    QTest::addColumn<QString>("failure"); // empty: the bank is replaced
    const QByteArray bank = "bank";
    QTest::newRow("whole bank") << 0 << bank << "";
    QTest::newRow("not found") << 404 << bank << "HTTP status 404";
    QTest::newRow("server error") << 500 << bank << "HTTP status 500";
    QTest::newRow("a page, not a bank")
        << 0 << QByteArray("<html>moved</html>") << "The downloaded file is not a question bank: ";
    QTest::newRow("a list of texts") << 0 << encipher(R"(["Q1","Q2"])")
                                     << "The downloaded file is not a question bank: ";
}

void TestQuestionFileManager::downloads() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    TestHttpServer server;
    QVERIFY(server.listen());
    TestEnv env(server.baseUrl());
    const QByteArray good = encipher(R"([{"question_text":"New","choices":{"A":"a"},"correct_answer":"A"}])");
    server.setBody(kRemote, body == "bank" ? good : body);
    if (status) {
        TestHttpServer::Behaviour b;
        b.status = status;
        server.setBehaviour(kRemote, b);
    }
    const QByteArray old = encipher("[]");
    writeFile(questionFilePath(), old);

    QuestionFileManager m;
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    m.download();
    QVERIFY(m.isBusy() && m.isDownloading());
    QCOMPARE(m.statusText(), QStringLiteral("Downloading..."));
    QTRY_VERIFY(!m.isBusy());
    QVERIFY(!m.isDownloading());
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
        QVERIFY2(m.statusText().startsWith("Download failed: " + failure), qPrintable(m.statusText()));
        QCOMPARE(firstArgumentTexts(snack).size(), 1);
        QVERIFY(firstArgumentTexts(snack).first().startsWith("Error: " + failure));
    }
}

void TestQuestionFileManager::deletes() {
    TestEnv env;
    writeFile(questionFilePath(), encipher("[]"));
    QuestionFileManager m;
    QSignalSpy snack(&m, &DataFileManager::snackBar);
    QVERIFY(QFile::remove(questionFilePath())); // removed by other means
    m.deleteFiles();
    QCOMPARE(m.statusText(), QStringLiteral("No file found to delete."));
    QVERIFY(m.showsDeleteButton());
    writeFile(questionFilePath(), encipher("[]"));
    m.deleteFiles();
    QCOMPARE(m.statusText(), QStringLiteral("File deleted successfully."));
    QVERIFY(!QFileInfo::exists(questionFilePath()));
    QVERIFY(!m.showsDeleteButton());
    QCOMPARE(firstArgumentTexts(snack),
             (QStringList{"No file found to delete.", "File deleted successfully."}));
}
