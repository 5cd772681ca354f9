#include "core/common/favouritesfile.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "drugtestdata.h"
#include "tst_corecommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using namespace tolvanex;
using namespace tolvanex::testdata;

void TestFavourites::init() {
    _env = std::make_unique<TestEnv>();
}

void TestFavourites::cleanup() {
    _env.reset();
}

void TestFavourites::firstSaveCreatesFolderAndKeepsOrder() {
    FavouritesFile fav(kEgyptianFavouritesFile);
    QCOMPARE(fav.path(), Paths::documents() + "/favorites/favoritedrugs.json");
    QCOMPARE(fav.load().state, FavouritesFile::State::Missing);
    QVERIFY(fav.load().names().isEmpty());
    QVERIFY(!QDir(Paths::inDocuments("favorites")).exists()); // reading creates nothing

    auto r = fav.toggle("Panadol");
    QVERIFY(r.ok);
    QCOMPARE(r.change, FavouritesFile::Change::Added);
    QCOMPARE(readFile(fav.path()), QByteArray(R"({"Panadol":"Panadol"})"));

    QVERIFY(fav.toggle("Augmentin").ok);
    QVERIFY(fav.toggle("panadol").ok); // names compare exactly: a second favourite
    QVERIFY(fav.toggle("Panadol").ok); // removed ...
    QCOMPARE(fav.load().names(), (QStringList{"Augmentin", "panadol"}));
    QVERIFY(fav.toggle("Panadol").ok); // ... and added again goes last
    QCOMPARE(fav.load().names(), (QStringList{"Augmentin", "panadol", "Panadol"}));
    QVERIFY(fav.contains("Panadol"));

    QVERIFY(fav.remove("Augmentin").ok);
    QVERIFY(fav.remove("panadol").ok);
    QVERIFY(fav.remove("Panadol").ok);
    QCOMPARE(readFile(fav.path()), QByteArray("{}")); // the last removal leaves an empty object

    // The two drug families never mix; the mind maps store empty values.
    QVERIFY(fav.add("Concor").ok);
    QVERIFY(!FavouritesFile(kSaudiFavouritesFile).contains("Concor"));
    FavouritesFile maps("favoritemindmapsbs.json", FavouritesFile::Values::EmptyText);
    QVERIFY(maps.add("Heart failure").ok);
    QCOMPARE(readFile(maps.path()), QByteArray(R"({"Heart failure":""})"));
}

void TestFavourites::unreadableFileIsKept_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("holdsNames"); // false: nothing to keep, the file is simply replaced
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("white space") << QByteArray(" \n\t") << false;
    QTest::newRow("empty list") << QByteArray(" [] ") << false;
    QTest::newRow("null") << QByteArray("null") << false;
    QTest::newRow("list of names") << QByteArray(R"(["Panadol"])") << true;
    QTest::newRow("not json") << QByteArray("{\"Panadol\":") << true;
    QTest::newRow("text") << QByteArray("\"Panadol\"") << true;
    QTest::newRow("bad utf-8") << QByteArray("{\"\xff\":1}") << true;
}

// A file that cannot be read never blocks the family's favourites: the tap works, and what the
// file held is kept beside it.
void TestFavourites::unreadableFileIsKept() {
    QFETCH(QByteArray, content);
    QFETCH(bool, holdsNames);
    FavouritesFile fav(kEgyptianFavouritesFile);
    writeRaw(fav.path(), content);

    const auto c = fav.load();
    QCOMPARE(c.state, holdsNames ? FavouritesFile::State::Unreadable : FavouritesFile::State::Ok);
    QVERIFY(c.names().isEmpty());
    QCOMPARE(c.error.isEmpty(), !holdsNames);
    QVERIFY(!fav.contains("Panadol"));

    for (int round = 0; round < 2; ++round) { // a second unreadable file gets a name of its own
        const auto r = fav.toggle("Brufen");
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.change, FavouritesFile::Change::Added);
        QCOMPARE(readFile(fav.path()), QByteArray(R"({"Brufen":"Brufen"})"));
        QCOMPARE(r.movedAside.isEmpty(), !holdsNames);
        if (holdsNames)
            QCOMPARE(readFile(r.movedAside), content);
        writeRaw(fav.path(), content);
    }
    const QStringList files = QDir(Paths::inDocuments("favorites")).entryList(QDir::Files);
    const QStringList expected = holdsNames
                                     ? QStringList{"favoritedrugs.json", "favoritedrugs.json.unreadable",
                                                   "favoritedrugs.json.unreadable-2"}
                                     : QStringList{"favoritedrugs.json"};
    QCOMPARE(files, expected);
}

void TestFavourites::failedWriteKeepsOldFile() {
    FavouritesFile fav(kEgyptianFavouritesFile);
    QVERIFY(fav.add("Panadol").ok);
    const QByteArray before = readFile(fav.path());

    // The file-size limit makes the write of the longer file fail part-way, as a full disk would.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto r = fav.add(QString(200, QChar('x')));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(readFile(fav.path()), before);
    QCOMPARE(QDir(Paths::inDocuments("favorites")).entryList(QDir::Files), QStringList{"favoritedrugs.json"});
}

// A child process toggles names in a big favourites file without pause and is killed at arbitrary
// moments; the file must always decode as a whole object.
void TestFavourites::killedWriterNeverTearsFile() {
    FavouritesFile fav(kEgyptianFavouritesFile);
    Json big = Json::object();
    for (int i = 0; i < 2000; ++i) {
        const std::string n = "Amoxicillin 500 mg capsule no. " + std::to_string(i);
        big[n] = n;
    }
    QVERIFY(statefile::writeJson(fav.path(), big));
    for (int round = 0; round < 5; ++round) {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({"--favourites-writer", _env->root()});
        child.start();
        QVERIFY(child.waitForStarted());
        // Wait until it has written a few times, then kill it mid-stream.
        int lines = 0;
        while (lines < 3 + round * 2 && child.waitForReadyRead(10000))
            lines += child.readAll().count('\n');
        QVERIFY(lines > 0);
        child.kill();
        QVERIFY(child.waitForFinished());

        const auto c = fav.load();
        QCOMPARE(c.state, FavouritesFile::State::Ok);
        QVERIFY(c.object.size() >= 2000);
    }
}

int runFavouritesWriter(const QString& root) {
    Paths::redirectForTests(root);
    FavouritesFile fav(kEgyptianFavouritesFile);
    for (int i = 0;; ++i) {
        fav.toggle(QStringLiteral("Augmentin 1 g tablet no. %1").arg(i % 50));
        fprintf(stdout, "%d\n", i);
        fflush(stdout);
    }
}

void TestFavourites::namesRoundTripByteForByte() {
    // A name that starts with a byte-order mark, as a data set may hold one: read back as it was
    // stored, a tap on its heart removes it instead of adding a twin without the mark.
    FavouritesFile fav(kEgyptianFavouritesFile);
    const QByteArray stored = "{\"\xEF\xBB\xBFPanadol\":\"\xEF\xBB\xBFPanadol\",\"Concor\":\"Concor\"}";
    QVERIFY(testcipher::writeFile(fav.path(), stored));
    const QStringList names = fav.load().names();
    QCOMPARE(names, (QStringList{QString(QChar(0xFEFF)) + "Panadol", "Concor"}));
    QVERIFY(fav.contains(names.first()));
    const auto r = fav.toggle(names.first());
    QVERIFY(r.ok);
    QCOMPARE(r.change, FavouritesFile::Change::Removed);
    QCOMPARE(readFile(fav.path()), QByteArray(R"({"Concor":"Concor"})"));
    QVERIFY(fav.add(names.first()).ok);
    QCOMPARE(readFile(fav.path()), "{\"Concor\":\"Concor\",\"\xEF\xBB\xBFPanadol\":\"\xEF\xBB\xBFPanadol\"}");
}

// A family's file is read once and kept: what our own writes change is seen at once by every holder of
// the file, and a file rewritten by someone else is read again.
void TestFavourites::keptContentsFollowTheFile() {
    FavouritesFile heart(kEgyptianFavouritesFile);
    FavouritesFile dialog(kEgyptianFavouritesFile);
    QVERIFY(heart.add("Panadol").ok);
    QCOMPARE(dialog.load().names(), QStringList{"Panadol"});

    QVERIFY(testcipher::writeFile(heart.path(), R"({"Concor":"Concor","Brufen":"Brufen"})"));
    QCOMPARE(dialog.load().names(), (QStringList{"Concor", "Brufen"}));
    QVERIFY(dialog.remove("Concor").ok);
    QCOMPARE(heart.load().names(), QStringList{"Brufen"});
    QCOMPARE(readFile(heart.path()), QByteArray(R"({"Brufen":"Brufen"})"));

    QVERIFY(testcipher::writeFile(heart.path(), "not json at all"));
    QCOMPARE(heart.load().state, FavouritesFile::State::Unreadable);
    QVERIFY(QFile::remove(heart.path()));
    QCOMPARE(heart.load().state, FavouritesFile::State::Missing);
}

// Another program that rewrites the file in place with other names of the same length, and puts its
// modification time back, is seen on the very next load.
void TestFavourites::rewriteOfTheSameSizeAndTimesIsSeen() {
    FavouritesFile fav(kEgyptianFavouritesFile);
    QVERIFY(fav.add("Aaaa").ok);
    QCOMPARE(fav.load().names(), QStringList{"Aaaa"});
    const QDateTime modified = QFileInfo(fav.path()).lastModified();
    for (const char* name : {"Bbbb", "Cccc", "Aaaa", "Dddd"}) {
        QFile file(fav.path());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray text = QByteArray("{\"") + name + "\":\"" + name + "\"}";
        QCOMPARE(file.write(text), text.size());
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(QFileInfo(fav.path()).size(), text.size());
        QCOMPARE(fav.load().names(), QStringList{QString::fromLatin1(name)});
    }
}
