#include "core/base/workerpool.h"
#include "core/common/favouritesfile.h"
#include "core/config/appconfig.h"
#include "core/drugs/customsets.h"
#include "core/json/jsonutil.h"
#include "core/shell/settingsfile.h"
#include "core/storage/filereplace.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "core/storage/statelock.h"
#include "core/web/bookmarks.h"
#include "racepoint.h"
#include "setwrites.h"
#include "testenv.h"
#include "twoprograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>
#include <cerrno>
#include <csignal>
#include <future>
#include <sys/resource.h>

using namespace tolvanex;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// An edit that appends one line to what the file holds.
statefile::Edit appendLine(const QByteArray& line) {
    return [line](const std::optional<QByteArray>& current, QString*) -> std::optional<QByteArray> {
        return current.value_or(QByteArray()) + line + '\n';
    };
}

QByteArray readFile(const QString& path) {
    settleWrites();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestStorage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pathsAreRedirected();
    void writeCreatesFoldersAndReplaces();
    void writeTouchesOnlyItsOwnFiles_data();
    void writeTouchesOnlyItsOwnFiles();
    void writeKeepsLinksAndPermissions();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void fullDiskIsNamed();
    void concurrentWritesNeverTear();
    void twoWritersKeepBothChanges();
    void uiThreadHandsAHeldLockToAWorker();
    void changesInFlightLandInOrderOnce_data();
    void changesInFlightLandInOrderOnce();
    void aQueuedChangeMeetingADamagedFileIsRefused_data();
    void aQueuedChangeMeetingADamagedFileIsRefused();
    void workQueuedAfterWaitingSavesRunsAtOnce();
    void aNewSetClearsWhatDeadWritersLeft();
    void twoProgramsKeepEachOthersWork_data();
    void twoProgramsKeepEachOthersWork();
    void whateverStandsAtTheLockPathIsTakenOver_data();
    void whateverStandsAtTheLockPathIsTakenOver();
    void createIfMissingNeverReplaces_data();
    void createIfMissingNeverReplaces();
    void createRacingAWriteKeepsTheWrite();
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
    settleWrites();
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

// The writer's temporary files are its own shape ("<name>..tolvanex-XXXXXX.tmp"): a write clears
// what a cut-short write of the same target left, and never a file the user named, however alike.
void TestStorage::writeTouchesOnlyItsOwnFiles_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("beside");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("sets sharing a stem")
        << "Cough" << QStringList{"Cough", "Cough.winter", "Cough.a1B2c3", "Cough.json", "Cough.winter.txt"}
        << QStringList{"Cough", "Cough.a1B2c3", "Cough.json", "Cough.winter", "Cough.winter.txt"};
    QTest::newRow("a leftover of this target")
        << "state.json"
        << QStringList{"state.json", "state.json..tolvanex-a1B2c3.tmp", "state.json..tolvanex-Zz9yX8.tmp"}
        << QStringList{"state.json"};
    QTest::newRow("leftover-like names of others")
        << "state.json"
        << QStringList{"other.json..tolvanex-a1B2c3.tmp", "state.json.old..tolvanex-a1B2c3.tmp",
                       "state.json..tolvanex-abc.tmp",    "state.json..tolvanex-a1B2c3.tmp.txt",
                       "state.json..tolvanex-a1-2c3.tmp", "state.json.unreadable"}
        << QStringList{"other.json..tolvanex-a1B2c3.tmp",
                       "state.json",
                       "state.json..tolvanex-a1-2c3.tmp",
                       "state.json..tolvanex-a1B2c3.tmp.txt",
                       "state.json..tolvanex-abc.tmp",
                       "state.json.old..tolvanex-a1B2c3.tmp",
                       "state.json.unreadable"};
}

void TestStorage::writeTouchesOnlyItsOwnFiles() {
    QFETCH(QString, target);
    QFETCH(QStringList, beside);
    QFETCH(QStringList, after);
    const QString path = Paths::inDocuments(target);
    const QString dir = QFileInfo(path).absolutePath();
    for (const QString& name : beside)
        writeFile(dir + "/" + name, "user's " + name.toUtf8() + " and more besides");
    QVERIFY(statefile::write(path, "{\"b\":\"b\"}"));
    QCOMPARE(readFile(path), QByteArray("{\"b\":\"b\"}")); // replaced whole, nothing of the old tail
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), after);
    for (const QString& name : after) {
        if (name != QFileInfo(path).fileName())
            QCOMPARE(readFile(dir + "/" + name), "user's " + name.toUtf8() + " and more besides");
    }
}

// A write through a link replaces the file it names and keeps the link; the permissions stay.
void TestStorage::writeKeepsLinksAndPermissions() {
    const QString real = Paths::inDocuments("real.json");
    const QString link = Paths::inDocuments("state.json");
    writeFile(real, "old");
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QVERIFY(QFile::setPermissions(real, mode));
    QVERIFY(QFile::link(real, link));
    QVERIFY(statefile::write(link, "new"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(real), QByteArray("new"));
    QCOMPARE(QFileInfo(real).permissions(), mode);
}

// Whatever step fails, the old file stays whole, the caller learns why and no temporary file is left.
void TestStorage::failedWriteKeepsOldFile_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason"); // how the failure ends
    QTest::newRow("read-only folder") << "folder"
                                      << "Permission denied"; // the temporary file cannot be made
    // The write stops part-way, as on a full disk: the reason is the system's, not "Unknown error".
    QTest::newRow("file-size limit") << "size"
                                     << "File too large";
    QTest::newRow("rename refused") << "rename"
                                    << "Is a directory"; // the target is a folder that holds a file
}

void TestStorage::failedWriteKeepsOldFile() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    const QString path = Paths::inDocuments("state.json");
    if (fault == "rename")
        writeFile(path + "/inside", "old");
    else
        QVERIFY(statefile::write(path, "old"));

    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (fault == "folder")
        QFile::setPermissions(Paths::documents(), QFile::ReadOwner | QFile::ExeOwner);
    if (fault == "size") {
        struct rlimit small = old;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    QString error;
    const bool ok = statefile::write(path, QByteArray(200, 'x'), &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QFile::setPermissions(Paths::documents(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (ok && fault == "folder")
        QSKIP("running as a user that ignores folder permissions");

    QVERIFY(!ok);
    QVERIFY2(error.endsWith(reason), qPrintable(error));
    QCOMPARE(readFile(fault == "rename" ? path + "/inside" : path), QByteArray("old"));
    QCOMPARE(QDir(Paths::documents()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"state.json"});
}

// A write the disk has no room for says so in words the user reads, the same on every system.
void TestStorage::fullDiskIsNamed() {
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full on this system");
    QString error;
    QVERIFY(!writeWhole(full, QByteArray(100000, 'x'), &error));
    QCOMPARE(error, QString("There is not enough space on the disk"));
    QCOMPARE(systemErrorText(ENOSPC), error);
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

void TestStorage::twoWritersKeepBothChanges() {
    // The first writer is held with the lock taken, before it reads; the second meets the lock there,
    // and only then is the first let go. Each edit must land on the other's result.
    const QString path = Paths::inDocuments("favorites/two writers.json");
    writeFile(path, "old\n");
    const auto [first, second] = testdata::raceAtTheLock<statefile::Updated>(
        [&] { return statefile::update(path, appendLine("first")); },
        [&] { return statefile::update(path, appendLine("second")); });
    QCOMPARE(first.outcome, statefile::Updated::Outcome::Written);
    QCOMPARE(second.outcome, statefile::Updated::Outcome::Written);
    QCOMPARE(readFile(path), QByteArray("old\nfirst\nsecond\n"));
    // Only the target is left: no temporary file and no lock of either writer.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"two writers.json"});
}

void TestStorage::uiThreadHandsAHeldLockToAWorker() {
    // A worker holds the lock at the race point; the UI thread's change only queues on the store's
    // writer, and its answer comes back once the holder is done, with both changes in the file.
    const QString path = Paths::inDocuments("held.json");
    QSemaphore held, release;
    statefile::StateLock::setHeldHook([&](const QString&) {
        if (!statefile::onUiThread() && held.available() == 0 && release.available() == 0) {
            held.release();
            release.acquire();
        }
    });
    std::future<statefile::Updated> holder =
        std::async(std::launch::async, [&] { return statefile::update(path, appendLine("worker")); });
    held.acquire();
    statefile::StateLock::setHeldHook({});
    QObject context;
    std::optional<statefile::Updated> answer;
    statefile::submit(path, appendLine("ui"), &context, [&](const statefile::Updated& u) { answer = u; });
    release.release();
    QCOMPARE(holder.get().outcome, statefile::Updated::Outcome::Written);
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(answer->outcome, statefile::Updated::Outcome::Written);
    QCOMPARE(readFile(path), QByteArray("worker\nui\n"));
}

void TestStorage::changesInFlightLandInOrderOnce_data() {
    QTest::addColumn<QString>("store");
    for (const char* store : {"favourites", "bookmarks", "settings"})
        QTest::newRow(store) << QString::fromLatin1(store);
}

// Changes made while another program holds the store: each is queued in the order made and answers
// with the write's own outcome, in that order. Add then remove ends removed, the later theme is the one
// chosen, and nothing the window's thread did read or wrote the file.
void TestStorage::changesInFlightLandInOrderOnce() {
    QFETCH(QString, store);
    const FavouritesFile favourites(QStringLiteral("favoritedrugs.json"));
    const QString path = store == "favourites"  ? favourites.path()
                         : store == "bookmarks" ? bookmarks::path()
                                                : SettingsFile::path();
    writeFile(path, store == "settings" ? R"({"theme":"old.json"})" : "{}");
    testdata::HeldElsewhere other(statefile::lockPathOf(path));
    QVERIFY(other.held());
    QObject page;
    QStringList answers;
    if (store == "favourites") {
        for (const auto op : {FavouritesFile::Op::Add, FavouritesFile::Op::Remove})
            favourites.queue("Panadol", op, &page, [&](const FavouritesFile::SaveResult& r) {
                answers << (r.ok ? (r.change == FavouritesFile::Change::Added ? "added" : "removed")
                                 : r.error);
            });
    } else if (store == "bookmarks") {
        bookmarks::queueAdd("NICE", "https://www.nice.org.uk", &page,
                            [&](const bookmarks::SaveResult& r) { answers << r.message(); });
        bookmarks::queueRemove(
            "NICE", &page, [&](const Status& r) { answers << (r ? QStringLiteral("removed") : r.error()); });
    } else {
        for (const char* theme : {"first.json", "second.json"})
            SettingsFile::queueTheme(
                QString::fromLatin1(theme), &page, [&, theme](SettingsFile::StoreResult r, const QString&) {
                    answers << (r == SettingsFile::StoreResult::Written ? QString::fromLatin1(theme)
                                                                        : QStringLiteral("not written"));
                });
    }
    QVERIFY(answers.isEmpty()); // nothing is said before the write
    other.letGoOnceMet();
    QTRY_COMPARE(answers.size(), 2);
    if (store == "favourites") {
        QCOMPARE(answers, (QStringList{"added", "removed"}));
        QCOMPARE(readFile(path), QByteArray("{}"));
    } else if (store == "bookmarks") {
        QCOMPARE(answers, (QStringList{bookmarks::kSaved, "removed"}));
        QCOMPARE(readFile(path), QByteArray("{}"));
    } else {
        QCOMPARE(answers, (QStringList{"first.json", "second.json"}));
        QCOMPARE(readFile(path), QByteArray(R"({"theme":"second.json"})"));
    }
}

void TestStorage::aQueuedChangeMeetingADamagedFileIsRefused_data() {
    QTest::addColumn<QString>("store");
    for (const char* store : {"bookmarks", "settings"})
        QTest::newRow(store) << QString::fromLatin1(store);
}

// The file is damaged while the change waits for the lock: the change is refused with the reason, and
// the damaged file stays as it is.
void TestStorage::aQueuedChangeMeetingADamagedFileIsRefused() {
    QFETCH(QString, store);
    const QString path = store == "bookmarks" ? bookmarks::path() : SettingsFile::path();
    writeFile(path, "{}");
    testdata::HeldElsewhere other(statefile::lockPathOf(path));
    QObject page;
    std::optional<QString> refusal;
    if (store == "bookmarks")
        bookmarks::queueAdd("NICE", "https://www.nice.org.uk", &page, [&](const bookmarks::SaveResult& r) {
            refusal = r.outcome == bookmarks::Saved::Failed ? r.message() : QString();
        });
    else
        SettingsFile::queueTheme("first.json", &page, [&](SettingsFile::StoreResult r, const QString& error) {
            refusal = r == SettingsFile::StoreResult::Unreadable ? error : QString();
        });
    writeFile(path, "{ damaged");
    other.letGoOnceMet();
    QTRY_VERIFY(refusal.has_value());
    QVERIFY2(!refusal->isEmpty(), "the refusal was not said");
    QCOMPARE(readFile(path), QByteArray("{ damaged"));
}

// Six hearts tapped while another program holds the favourites: they wait on the store's own writer,
// so a load queued on the workers after them, and a change of another store, run at once.
void TestStorage::workQueuedAfterWaitingSavesRunsAtOnce() {
    const FavouritesFile favourites(QStringLiteral("favoritedrugs.json"));
    testdata::HeldElsewhere other(statefile::lockPathOf(favourites.path()));
    QObject page;
    int saved = 0;
    for (int i = 0; i < 6; ++i)
        favourites.queue(QStringLiteral("Drug %1").arg(i), FavouritesFile::Op::Add, &page,
                         [&](const FavouritesFile::SaveResult& r) { saved += r.ok ? 1 : 0; });
    std::atomic_bool loaded{false};
    startOnWorkers([&loaded] { loaded = true; });
    QTRY_VERIFY(loaded);
    std::optional<SettingsFile::StoreResult> theme;
    SettingsFile::queueTheme("first.json", &page,
                             [&](SettingsFile::StoreResult r, const QString&) { theme = r; });
    QTRY_VERIFY(theme.has_value());
    QCOMPARE(*theme, SettingsFile::StoreResult::Written);
    QCOMPARE(saved, 0);
    other.letGoOnceMet();
    QTRY_COMPARE(saved, 6);
    QCOMPARE(json::parse(readFile(favourites.path())).size(), std::size_t(6));
}

// What writers of new sets that were killed left (their temporary files and locks) goes with the next
// new set, each under its own lock; a set is never taken for one.
void TestStorage::aNewSetClearsWhatDeadWritersLeft() {
    const QString folder = customsets::setFolder(DrugCountry::Egypt);
    writeFile(folder + "/Kept.json", "kept");
    const QStringList leftovers{"Gone.json..tolvanex-a1B2c3.tmp", "Gone.json..tolvanex.lock",
                                "Kept.json..tolvanex-Zz9Yy8.tmp", "Other.json..tolvanex.lock"};
    for (const QString& name : leftovers)
        writeFile(folder + "/" + name, "4194303\n");
    // A writer that is alive keeps its files.
    const testdata::HeldElsewhere live(statefile::lockPathOf(folder + "/Live.json"));
    writeFile(folder + "/Live.json..tolvanex-Qq1Ww2.tmp", "being written");
    QVERIFY(testdata::saveSet(DrugCountry::Egypt, "New", false, "notes"));
    QCOMPARE(
        QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList{"Kept.json", "Live.json..tolvanex-Qq1Ww2.tmp", "Live.json..tolvanex.lock", "New.json"}));
    QCOMPARE(readFile(folder + "/Kept.json"), QByteArray("kept"));
}

namespace {

const QString kSharedSetText = QStringLiteral("Panadol\n\nBrufen");

QString sharedSetPath() {
    return customsets::setFolder(DrugCountry::Egypt) + QStringLiteral("/Shared.json");
}

// A custom set's answer as a report: "saved", or "refused " and the text shown.
QByteArray setReport(const Result<QString>& written) {
    return written ? QByteArray("saved") : "refused " + written.error().toUtf8();
}

} // namespace

// The child of the two-program test: one change of one store, held at the race point by its role.
int runStoreWriter(const QStringList& args) {
    const QString store = args.at(0);
    Paths::redirectForTests(args.at(1));
    twoprograms::holdAtRacePoint(twoprograms::roleNamed(args.at(2)));
    const QString item = args.at(3);
    QByteArray result = "unknown store";
    if (store == "favourites") {
        const FavouritesFile::SaveResult r = FavouritesFile(QStringLiteral("favoritedrugs.json")).add(item);
        result = r.ok ? "ok" : r.error.toUtf8();
    } else if (store == "bookmarks") {
        const bookmarks::SaveResult r = bookmarks::add(item, "https://example.org/" + item);
        result = r.outcome == bookmarks::Saved::Ok ? "ok" : r.message().toUtf8();
    } else if (store == "settings") {
        QString error;
        const auto r = SettingsFile::storeTheme(item, &error);
        result = r == SettingsFile::StoreResult::Written ? "ok" : error.toUtf8();
    } else if (store == "new set") {
        result = setReport(testdata::saveSet(DrugCountry::Egypt, QStringLiteral("Shared"), false, item));
    } else if (store == "set edit") {
        result = setReport(testdata::rewriteSet(sharedSetPath(), kSharedSetText, item));
    }
    return twoprograms::report(result);
}

void TestStorage::twoProgramsKeepEachOthersWork_data() {
    QTest::addColumn<QString>("store");
    for (const char* store : {"favourites", "bookmarks", "settings", "new set", "set edit"})
        QTest::newRow(store) << QString::fromLatin1(store);
}

// Two programs change one store at once: the first is held with the lock taken, before it reads; the
// second meets the lock and waits. Each change lands on the other's result, over a store that already
// holds a thousand entries; where two changes cannot both stand (one set name, one set's text), the
// second is refused and says so, and the first's work stays.
void TestStorage::twoProgramsKeepEachOthersWork() {
    QFETCH(QString, store);
    const QString root = _dir->path();
    Json older = Json::object();
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "Older " + std::to_string(i);
        older[name] = store == "bookmarks" ? "https://example.org/" + name : name;
    }
    const FavouritesFile favourites(QStringLiteral("favoritedrugs.json"));
    if (store == "favourites")
        QVERIFY(statefile::writeJson(favourites.path(), older));
    else if (store == "bookmarks")
        QVERIFY(statefile::writeJson(bookmarks::path(), older));
    else if (store == "settings")
        QVERIFY(statefile::write(SettingsFile::path(), R"({"theme":"old.json","window":{"width":900}})"));
    else if (store == "set edit")
        QVERIFY(statefile::write(sharedSetPath(), kSharedSetText.toUtf8()));

    const auto args = [&](const char* role, const QString& item) {
        return QStringList{QStringLiteral("--store-writer"), store, root, QString::fromLatin1(role), item};
    };
    const twoprograms::Outcome out =
        twoprograms::run(args("first", "First one"), args("second", "Second one"));
    QVERIFY2(out.ok(), qPrintable(out.failure));

    if (store == "favourites" || store == "bookmarks") {
        QCOMPARE(out.first, QByteArray("ok"));
        QCOMPARE(out.second, QByteArray("ok"));
        const Json after =
            json::parse(readFile(store == "favourites" ? favourites.path() : bookmarks::path()));
        QCOMPARE(after.size(), std::size_t(1002));
        for (const auto& [name, value] : older.items())
            QVERIFY2(after.contains(name), name.c_str());
        QVERIFY(after.contains("First one"));
        QVERIFY(after.contains("Second one"));
    } else if (store == "settings") {
        QCOMPARE(out.first, QByteArray("ok"));
        QCOMPARE(out.second, QByteArray("ok"));
        // The later choice is the theme; what else the file held stays.
        QCOMPARE(readFile(SettingsFile::path()),
                 QByteArray(R"({"theme":"Second one","window":{"width":900}})"));
    } else {
        QCOMPARE(out.first, QByteArray("saved"));
        const QString refusal = store == "new set" ? customsets::saveTexts(DrugCountry::Egypt).nameTaken
                                                   : customsets::kChangedSinceOpenedText;
        QCOMPARE(out.second, "refused " + refusal.toUtf8());
        QCOMPARE(readFile(sharedSetPath()), QByteArray("First one"));
    }
    // No program left a temporary file or a lock behind.
    for (const QString& folder :
         {QStringLiteral("favorites"), QStringLiteral("bookmarks"), QStringLiteral("custom")})
        for (const QString& name : QDir(Paths::inDocuments(folder)).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!statefile::isWriterFile(name), qPrintable(name));
}

void TestStorage::whateverStandsAtTheLockPathIsTakenOver_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind :
         {"empty file", "garbage", "folder", "dangling link", "unreadable file", "a dead program's lock"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestStorage::whateverStandsAtTheLockPathIsTakenOver() {
    // None of these is the lock of a running program: the UI thread's write goes through at once.
    QFETCH(QString, kind);
    const QString path = Paths::inDocuments("exam/marks.json");
    const QString lock = statefile::lockPathOf(path);
    QDir().mkpath(QFileInfo(path).path());
    if (kind == "empty file")
        writeFile(lock, QByteArray());
    else if (kind == "garbage")
        writeFile(lock, QByteArray("\x01\xff not a lock"));
    else if (kind == "folder")
        writeFile(lock + "/inside", "kept");
    else if (kind == "dangling link")
        QVERIFY(QFile::link(lock + ".nowhere", lock));
    else if (kind == "unreadable file") {
        writeFile(lock, "x");
        QVERIFY(QFile::setPermissions(lock, QFileDevice::Permissions()));
    } else {
        // What a program killed while holding the lock leaves: its file, no longer locked by anyone.
        writeFile(lock, "4194303\ntolvanex\nhost\n");
    }
    const statefile::Updated u = statefile::update(path, appendLine("saved"));
    QCOMPARE(u.outcome, statefile::Updated::Outcome::Written);
    QCOMPARE(readFile(path), QByteArray("saved\n"));
    if (kind == "folder") // moved aside with what it held, never deleted
        QCOMPARE(readFile(lock + ".unreadable/inside"), QByteArray("kept"));
    QVERIFY(!QFileInfo(lock).exists() || QFileInfo(lock).isFile());
}

// A file made only where none stands: whatever is there (a file, a link, even one that names nothing)
// stays as it was, and the folder is made when missing.
void TestStorage::createIfMissingNeverReplaces_data() {
    QTest::addColumn<QString>("before"); // "" nothing, "file", "link", "dangling"
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("created");
    QTest::newRow("nothing there") << "" << QByteArray("{}") << true;
    QTest::newRow("a file") << "file" << QByteArray("{\"a\":\"a\"}") << false;
    QTest::newRow("a link to a file") << "link" << QByteArray("{\"a\":\"a\"}") << false;
    QTest::newRow("a link to nothing") << "dangling" << QByteArray("<missing>") << false;
}

void TestStorage::createIfMissingNeverReplaces() {
    QFETCH(QString, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, created);
    const QString path = Paths::inDocuments("favorites/new/fav.json");
    const QString real = Paths::inDocuments("real.json");
    if (before == "file")
        writeFile(path, "{\"a\":\"a\"}");
    if (before == "link" || before == "dangling") {
        if (before == "link")
            writeFile(real, "{\"a\":\"a\"}");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(QFile::link(real, path));
    }
    QString error;
    bool made = !created;
    QVERIFY2(statefile::createIfMissing(path, "{}", &error, &made), qPrintable(error));
    QCOMPARE(made, created);
    QCOMPARE(readFile(path), after);
    QCOMPARE(QFileInfo(path).isSymLink(), before == "link" || before == "dangling");
    QCOMPARE(QDir(QFileInfo(path).absolutePath())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"fav.json"});
}

// Creates racing a write of the same path, in any order: the written content is what stays.
void TestStorage::createRacingAWriteKeepsTheWrite() {
    const QString path = Paths::inDocuments("favorites/fav.json");
    QList<int> tasks;
    for (int i = 0; i < 8; ++i)
        tasks << i;
    for (int round = 0; round < 20; ++round) {
        QFile::remove(path);
        QtConcurrent::blockingMap(tasks, [&](int i) {
            if (i == round % 8)
                QVERIFY(statefile::write(path, "{\"a\":\"a\"}"));
            else
                QVERIFY(statefile::createIfMissing(path, "{}"));
        });
        QCOMPARE(readFile(path), QByteArray("{\"a\":\"a\"}"));
    }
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

// "--store-writer <store> <root> <first|second> <item>" runs the two-program test's child.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args.at(1) == QLatin1String("--store-writer"))
        return runStoreWriter(args.mid(2));
    TestStorage storage;
    return QTest::qExec(&storage, argc, argv);
}
#include "tst_storage.moc"
