/*
 * Checks how SettingsFile reads and stores the theme choice, down to the exact bytes on disk. init
 * points Paths at a fresh temporary folder before each test and each data row, and cleanup undoes
 * this, so no case sees another's file. put and content access the file directly, so the code
 * under test is not used to check itself. Reading gives an empty text for whatever holds no usable
 * theme, while storing tells apart written, unchanged, unreadable and failed.
 */
#include "core/shell/settingsfile.h"
#include "core/storage/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvanex;

class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void themeChoice_data();
    void themeChoice();
    void firstChoiceCreatesTheFile();
    void sameChoiceWritesNothing();
    void otherKeysSurvive();
    void emptyFileReadsAsNoSettings();
    void unreadableFileIsLeftAlone_data();
    void unreadableFileIsLeftAlone();
    void failedWriteIsReported();

private:
    static void put(const QByteArray& content);
    static QByteArray content();
    // Owns the folder of the running test; resetting it deletes the folder with all it holds.
    std::unique_ptr<QTemporaryDir> _dir;
};

void TestSettingsFile::init() {
    _dir = std::make_unique<QTemporaryDir>();
    Paths::redirectForTests(_dir->path());
}

void TestSettingsFile::cleanup() {
    // The redirect is changed before the folder is deleted, so Paths is not left pointing at a
    // folder that is gone.
    Paths::redirectForTests(QString());
    _dir.reset();
}

// It returns void because QVERIFY leaves the function with a bare return on failure. The file is
// closed when f goes out of scope, so the bytes are on disk before the caller goes on.
void TestSettingsFile::put(const QByteArray& content) {
    QFile f(SettingsFile::path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray TestSettingsFile::content() {
    QFile f(SettingsFile::path());
    // The marker tells a file that cannot be opened from an empty one, which gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void TestSettingsFile::themeChoice_data() {
    QTest::addColumn<QByteArray>("file"); // "<missing>": no file at all
    QTest::addColumn<QString>("theme");
    QTest::newRow("no file") << QByteArray("<missing>") << QString();
    QTest::newRow("a theme") << QByteArray(R"({"theme":"assets/themes/cyan.json"})")
                             << "assets/themes/cyan.json";
    QTest::newRow("blanks in the name")
        << QByteArray(R"({"x":1,"theme":"assets/themes/blue grey.json"})") << "assets/themes/blue grey.json";
    QTest::newRow("other keys only") << QByteArray(R"({"font":"big"})") << QString();
    QTest::newRow("null theme") << QByteArray(R"({"theme":null})") << QString();
    // A number is not turned into the text "42"; it counts as no choice.
    QTest::newRow("theme not a text") << QByteArray(R"({"theme":42})") << QString();
    // This is valid JSON with a usable path in it, but only an object can hold the "theme" key.
    QTest::newRow("a list") << QByteArray(R"(["assets/themes/cyan.json"])") << QString();
    QTest::newRow("a bare text") << QByteArray(R"("assets/themes/cyan.json")") << QString();
    QTest::newRow("broken JSON") << QByteArray(R"({"theme":"assets/th)") << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
}

void TestSettingsFile::themeChoice() {
    QFETCH(QByteArray, file);
    if (file != "<missing>")
        put(file);
    // A null and an empty QString compare equal, so the rows expecting QString() accept either.
    QTEST(SettingsFile::themeChoice(), "theme");
}

void TestSettingsFile::firstChoiceCreatesTheFile() {
    QCOMPARE(SettingsFile::storeTheme("assets/themes/emerald.json"), SettingsFile::StoreResult::Written);
    QCOMPARE(content(), QByteArray(R"({"theme":"assets/themes/emerald.json"})"));
    // The list must match exactly, so a helper file left visible beside the settings would fail
    // here too.
    QCOMPARE(QDir(Paths::documents()).entryList(QDir::Files), QStringList{"settings.json"});
}

void TestSettingsFile::sameChoiceWritesNothing() {
    // Spacing no writer of ours produces shows that the file was not rewritten.
    put(R"({ "theme" : "assets/themes/emerald.json" })");
    QCOMPARE(SettingsFile::storeTheme("assets/themes/emerald.json"), SettingsFile::StoreResult::Unchanged);
    QCOMPARE(content(), QByteArray(R"({ "theme" : "assets/themes/emerald.json" })"));
}

void TestSettingsFile::otherKeysSurvive() {
    put(R"({"zoom":1.5,"theme":"assets/themes/cyan.json","recent":["a","b"]})");
    QCOMPARE(SettingsFile::storeTheme("assets/themes/Mauve.json"), SettingsFile::StoreResult::Written);
    // Comparing bytes also checks the order: the new theme stands in the old one's place between
    // "zoom" and "recent", not at the end.
    QCOMPARE(content(), QByteArray(R"({"zoom":1.5,"theme":"assets/themes/Mauve.json","recent":["a","b"]})"));
    // A non-text "theme" is simply replaced.
    put(R"({"theme":7,"keep":true})");
    QCOMPARE(SettingsFile::storeTheme("assets/themes/lime.json"), SettingsFile::StoreResult::Written);
    QCOMPARE(content(), QByteArray(R"({"theme":"assets/themes/lime.json","keep":true})"));
}

void TestSettingsFile::unreadableFileIsLeftAlone_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("broken JSON") << QByteArray(R"({"theme":"assets/themes/cy)");
    // The list parses, but has no place for a "theme" key, so storing would mean throwing its
    // content away.
    QTest::newRow("a list") << QByteArray(R"([1,2,3])");
}

void TestSettingsFile::emptyFileReadsAsNoSettings() {
    // A 0-byte file holds nothing to lose, as for every store: the choice is saved over it.
    put(QByteArray());
    QCOMPARE(SettingsFile::themeChoice(), QString());
    QCOMPARE(SettingsFile::storeTheme("assets/themes/emerald.json"), SettingsFile::StoreResult::Written);
    QCOMPARE(content(), QByteArray(R"({"theme":"assets/themes/emerald.json"})"));
}

void TestSettingsFile::unreadableFileIsLeftAlone() {
    QFETCH(QByteArray, file);
    put(file);
    QString error;
    QCOMPARE(SettingsFile::storeTheme("assets/themes/emerald.json", &error),
             SettingsFile::StoreResult::Unreadable);
    QVERIFY(!error.isEmpty());
    // Reporting Unreadable is not enough: the bytes must be the same as before, so that the user
    // can still repair the file.
    QCOMPARE(content(), file);
}

void TestSettingsFile::failedWriteIsReported() {
    // A plain file where the documents folder should be: nothing can be created inside it.
    QVERIFY(QDir(Paths::documents()).removeRecursively());
    // The folder had to go first, since a file cannot be created under a name that a folder holds.
    // Opening for writing is what creates the blocker.
    QFile blocker(Paths::documents());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    QCOMPARE(SettingsFile::storeTheme("assets/themes/emerald.json", &error),
             SettingsFile::StoreResult::WriteFailed);
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
