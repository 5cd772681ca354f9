#include "core/config/appconfig.h"
#include "core/json/jsonutil.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>
#include <csignal>
#include <sys/resource.h>

using namespace tolvanex;

class TestStorage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pathsAreRedirected();
    void writeCreatesFoldersAndReplaces();
    void failedWriteKeepsOldFile();
    void shortWriteKeepsOldFile();
    void leftoverTemporaryFilesAreCleared();
    void concurrentWritesNeverTear();
    void jsonKeepsMemberOrder();
    void jsonErrorsAreClear_data();
    void jsonErrorsAreClear();
    void configAddresses();

private:
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestStorage::init() {
    _dir = std::make_unique<QTemporaryDir>();
    Paths::redirectForTests(_dir->path());
}

void TestStorage::cleanup() {
    Paths::redirectForTests(QString());
    _dir.reset();
}

void TestStorage::pathsAreRedirected() {
    QCOMPARE(Paths::documents(), _dir->path() + "/Documents");
    QCOMPARE(Paths::inApplicationSupport("updates"), _dir->path() + "/Support/updates");
    QVERIFY(QDir(Paths::documents()).exists());
}

void TestStorage::writeCreatesFoldersAndReplaces() {
    const QString path = Paths::inDocuments("favorites/drugs.json");
    QVERIFY(statefile::write(path, "{\"a\":\"a\"}"));
    QVERIFY(statefile::write(path, "{\"b\":\"b\"}"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("{\"b\":\"b\"}"));
    // Nothing but the target is left in the folder.
    QCOMPARE(QDir(Paths::inDocuments("favorites")).entryList(QDir::Files), QStringList{"drugs.json"});
}

void TestStorage::failedWriteKeepsOldFile() {
    const QString path = Paths::inDocuments("state.json");
    QVERIFY(statefile::write(path, "old"));
    // A folder where the temporary file would go cannot be written: make the folder read-only.
    QFile::setPermissions(Paths::documents(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    const bool ok = statefile::write(path, "new", &error);
    QFile::setPermissions(Paths::documents(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (ok)
        QSKIP("running as a user that ignores folder permissions");
    QVERIFY(!error.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
}

// The file-size limit makes the write fail part-way, as a full disk would: the old file stays whole and
// no temporary file is left.
void TestStorage::shortWriteKeepsOldFile() {
    const QString path = Paths::inDocuments("state.json");
    QVERIFY(statefile::write(path, "old"));
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = statefile::write(path, QByteArray(200, 'x'), &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
    QCOMPARE(QDir(Paths::documents()).entryList(QDir::Files), QStringList{"state.json"});
}

// A writer killed mid-write leaves "<name>.XXXXXX"; the next write of that file clears them, and
// only them.
void TestStorage::leftoverTemporaryFilesAreCleared() {
    const QString dir = Paths::documents();
    QDir().mkpath(dir);
    for (const char* name : {"state.json.a1B2c3", "state.json.Zz9yX8", "state.json.unreadable",
                             "state.json.abc", "other.json.a1B2c3"}) {
        QFile f(dir + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(statefile::write(dir + "/state.json", "new"));
    QCOMPARE(QDir(dir).entryList(QDir::Files),
             (QStringList{"other.json.a1B2c3", "state.json", "state.json.abc", "state.json.unreadable"}));
}

void TestStorage::concurrentWritesNeverTear() {
    const QString path = Paths::inDocuments("race.json");
    QList<int> writers;
    for (int i = 0; i < 16; ++i)
        writers << i;
    QtConcurrent::blockingMap(writers, [&](int i) {
        const QByteArray body(100000, char('a' + i));
        for (int k = 0; k < 5; ++k)
            QVERIFY(statefile::write(path, body));
    });
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    QCOMPARE(got.size(), 100000);
    QCOMPARE(got.count(got.at(0)), got.size());
}

void TestStorage::jsonKeepsMemberOrder() {
    const Json doc = json::parse(QByteArray(R"({"zeta":1,"alpha":"x","mid":[1,2]})"));
    QCOMPARE(json::dump(doc), QByteArray(R"({"zeta":1,"alpha":"x","mid":[1,2]})"));
    QCOMPARE(json::text(doc, "alpha"), QString("x"));
    QCOMPARE(json::displayText(doc["zeta"]), QString("1"));
    QVERIFY(statefile::writeJson(Paths::inDocuments("o.json"), doc));
    QCOMPARE(json::readFile(Paths::inDocuments("o.json")), doc);
}

void TestStorage::jsonErrorsAreClear_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("not json") << QByteArray("{oops") << "a"
                              << "Invalid JSON";
    QTest::newRow("not an object") << QByteArray("[1]") << "a"
                                   << "must be a JSON object";
    QTest::newRow("missing key") << QByteArray("{}") << "a"
                                 << "missing key \"a\"";
    QTest::newRow("wrong type") << QByteArray("{\"a\":12}") << "a"
                                << "\"a\" must be a text";
}

void TestStorage::jsonErrorsAreClear() {
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, messagePart);
    try {
        json::text(json::parse(text), key.toStdString());
        QFAIL("no error");
    } catch (const JsonError& e) {
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
    }
}

void TestStorage::configAddresses() {
    AppConfig c;
    c.dataRawBase = "http://127.0.0.1:1/";
    QCOMPARE(c.remoteConfigUrl(), QString("http://127.0.0.1:1/main/set.json"));
    QCOMPARE(c.dataFileUrl("ds/ds_3.json"), QString("http://127.0.0.1:1/refs/heads/main/ds/ds_3.json"));
    QCOMPARE(QByteArray::fromBase64(AppConfig::fromBuild().dataKey.toLatin1()).size(), 32);
    QCOMPARE(QByteArray::fromBase64(AppConfig::fromBuild().dataIv.toLatin1()).size(), 16);
}

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
