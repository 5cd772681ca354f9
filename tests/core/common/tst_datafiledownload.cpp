#include "core/common/singlefilemanager.h"
#include "core/drugs/drugdatasetmanager.h"
#include "core/drugs/drugrecords.h"
#include "core/exam/questionbank.h"
#include "core/guides/prescriptions.h"
#include "core/mindmaps/mindmappackage.h"
#include "core/storage/paths.h"
#include "nestedjson.h"
#include "testcipher.h"
#include "testenv.h"
#include "testhttpserver.h"
#include "tst_corecommon.h"

#include <QFile>
#include <QTest>

using namespace tolvanex;

namespace {

// A manager of one file that takes any body that is not empty.
class AnyFileManager : public SingleFileManager {
public:
    AnyFileManager(QUrl remote, QNetworkAccessManager& network)
        : SingleFileManager(
              [](const QByteArray& bytes, QString* error) {
                  *error = QStringLiteral("empty");
                  return !bytes.isEmpty();
              },
              WhenStored::Replace, network, nullptr)
        , _remote(std::move(remote)) {}
    DataFileManagerTexts texts() const override { return {}; }

protected:
    StoredFile _file() const override {
        const QString folder = Paths::inDocuments(QStringLiteral("any"));
        return {folder, folder + QStringLiteral("/file.json"), _remote};
    }
    QString _deleteFailedText(const QFile& file) const override { return file.errorString(); }
    qint64 _maxBytes() const override { return 0; }

private:
    QUrl _remote;
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// What a check or a load said: empty when it took the file.
template <typename Read> QString verdictOf(const Read& read) {
    try {
        return read();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

// A page that joined a running download and retries it: the download begins again for every page that
// shows it, so the page that started it reports how the new transfer ended, never a cancel.
void TestDataFileDownload::retryOnAJoinedDownloadReachesEveryPage() {
    TestHttpServer server;
    QVERIFY(server.listen());
    TestEnv env(server.baseUrl());
    const QByteArray body = "the whole file";
    server.setBody(QStringLiteral("/any.json"), body);
    TestHttpServer::Behaviour stalled;
    stalled.chunkBytes = 4;
    stalled.chunkDelayMs = 10 * 60 * 1000; // the second chunk never comes during the test
    server.setBehaviour(QStringLiteral("/any.json"), stalled);

    AnyFileManager first(server.url(QStringLiteral("/any.json")), env.services().network());
    QStringList firstSaid;
    connect(&first, &DataFileManager::changed, this, [&] { firstSaid << first.statusText(); });
    first.download();
    QTRY_VERIFY(first.progress() > 0);
    AnyFileManager second(server.url(QStringLiteral("/any.json")), env.services().network());
    second.download(); // joins the stalled download
    QVERIFY(second.canRestart());
    server.clearBehaviours();
    second.retryDownload();

    QTRY_VERIFY(!first.isBusy() && !second.isBusy());
    for (const AnyFileManager* page : {&first, &second}) {
        QVERIFY(!page->downloadFailed());
        QCOMPARE(page->statusText(), SingleFileManager::kSavedText);
    }
    QVERIFY2(!firstSaid.join('\n').contains("cancelled"), qPrintable(firstSaid.join('\n')));
    QCOMPARE(server.requestCount(QStringLiteral("/any.json")), 2);
    QCOMPARE(fileBytes(Paths::inDocuments(QStringLiteral("any/file.json"))), body);
}

void TestDataFileDownload::kindChecksAndLoadersAgreeOnTheNestingLimit_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("valueAtBottom");
    for (const char* kind : {"drug data set", "question bank", "prescriptions", "mind-map package"})
        for (const int depth : {255, 256, 257})
            for (const bool value : {false, true})
                QTest::addRow("%s, %d deep, %s at the bottom", kind, depth, value ? "a value" : "nothing")
                    << QString::fromLatin1(kind) << depth << value;
}

// The check a download runs draws the nesting line where the file's loader does: a file that passes
// the check loads, and one nested too deep is refused by both in the same words.
void TestDataFileDownload::kindChecksAndLoadersAgreeOnTheNestingLimit() {
    QFETCH(QString, kind);
    QFETCH(int, depth);
    QFETCH(bool, valueAtBottom);
    TestEnv env;
    // Each document is depth levels deep in all: its own list or object, its record, the deep value.
    QByteArray plain;
    if (kind == "drug data set")
        plain = QByteArray::fromStdString(R"([{"Name":"Panadol","Deep":)" +
                                          testdata::nestedJson(depth - 2, valueAtBottom) + "}]");
    else if (kind == "question bank")
        plain = QByteArray::fromStdString(
            R"([{"question_text":"Q","choices":{"A":"a"},"correct_answer":"A","Deep":)" +
            testdata::nestedJson(depth - 2, valueAtBottom) + "}]");
    else
        plain = QByteArray::fromStdString(R"({"Deep":)" + testdata::nestedJson(depth - 1, valueAtBottom) +
                                          R"(,"Flu":"Rest and fluids"})");
    const QByteArray file = testcipher::encipher(plain);

    QString check, load;
    if (kind == "drug data set") {
        check = verdictOf([&] {
            QString error;
            return isCompleteDrugDataSet(file, &error) ? QString() : error;
        });
        load = verdictOf([&] {
            DrugRecords::parse(std::string_view(plain.constData(), size_t(plain.size())));
            return QString();
        });
    } else if (kind == "question bank") {
        check = verdictOf([&] { return checkQuestionFile(file).value_or(QString()); });
        load = verdictOf([&] {
            decodeQuestionFile(file);
            return QString();
        });
    } else if (kind == "prescriptions") {
        check = verdictOf([&] {
            const Status s = checkPrescriptionsFile(file);
            return s ? QString() : s.error();
        });
        load = verdictOf([&] {
            Prescriptions::fromFileText(file);
            return QString();
        });
    } else {
        check = verdictOf([&] {
            QString error;
            return isMindmapPackageFile(file, &error) ? QString() : error;
        });
        load = verdictOf([&] {
            mindmaps::readPackage(plain);
            return QString();
        });
    }

    if (check.isEmpty())
        QVERIFY2(load.isEmpty(), qPrintable(load));
    const QString tooDeep = QStringLiteral("nested deeper than 256 levels");
    if (depth > json::maxDepth) {
        QVERIFY2(check.contains(tooDeep), qPrintable(check));
        QVERIFY2(load.contains(tooDeep), qPrintable(load));
    } else {
        QVERIFY2(!check.contains(tooDeep) && !load.contains(tooDeep), qPrintable(check + " / " + load));
    }
    // The kinds whose records may hold any value take such a file whole.
    if (depth <= json::maxDepth && (kind == "drug data set" || kind == "question bank"))
        QVERIFY2(check.isEmpty() && load.isEmpty(), qPrintable(check + " / " + load));
}
