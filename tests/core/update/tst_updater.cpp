// The update flow end to end: remote version, size probe, resumable download against a real HTTP server
// on 127.0.0.1, the start-up offer and the installation steps, with the platform seams replaced by
// recording fakes.

#include "core/config/appconfig.h"
#include "core/json/jsonutil.h"
#include "core/net/httpclient.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "core/update/downloadinfo.h"
#include "core/update/installscripts.h"
#include "core/update/updatelog.h"
#include "core/update/updateservice.h"
#include "fakes/updatefakes.h"
#include "testenv.h"
#include "testhttpserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace tolvanex;

namespace {

// The static is local to the function, so the list is built on first use, and the message handler
// and the tests share that one list.
QStringList& console() {
    static QStringList lines;
    return lines;
}

// Installed for the whole process in initTestCase(). Debug, critical and fatal messages are
// dropped rather than passed on, so the list holds just the info and warning text the tests
// compare.
void captureConsole(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtInfoMsg || type == QtWarningMsg)
        console() << message;
}

// Fills the buffer with a pattern that repeats after 251 bytes: 3, 10, 17 and so on up to 248 at i
// = 35, then 255 % 251 = 4 at i = 36. A piece written at a wrong offset therefore differs from the
// original unless the shift is a multiple of 251, which is how the resume tests notice a badly
// joined file. The buffer may start uninitialized because the loop writes each byte.
QByteArray installerBody(int size) {
    QByteArray body(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        body[i] = char((i * 7 + 3) % 251);
    return body;
}

// A file that cannot be opened reads as empty, so comparing it with a non-empty expected body
// fails just as a wrong content would.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The support folder is asked for on each call, so the result follows Paths::redirectForTests().
// An empty name gives the folder itself, which the tests use to list what is left in it.
QString updates(const QString& name) {
    return Paths::applicationSupport() + "/updates/" + name;
}

// Creates the folder first, since a new environment need not have it yet. The data reaches the
// disk when the QFile is destroyed on return, before the service looks at it. A failing QVERIFY
// leaves just this helper; the calling test is marked failed but runs on.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// The one key for the installer on the test server: init() builds the configured URL from it, and
// bodies, behaviours and request counts are looked up under it.
const QString installerPath = "/installer/tolvanex.exe";

} // namespace

// The server lives for the whole run, while the environment, the fakes and the service are renewed
// for each test and data row. The service works on the fake members themselves, so a test can
// change a flag such as _signature.verified after init() and read the recorded calls afterwards.
class TestUpdater : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void consoleLinesOnlyInTheVerboseMode();

    void noUpdateCleansUp_data();
    void noUpdateCleansUp();
    void freshDownloadAnnouncesInstaller();
    void droppedConnectionIsResumedNextTime();
    void progressCountsTheWholeFileAcrossAResume();
    void serverIgnoringRangeRewritesFromStart();
    void serverValidatorDecidesResume_data();
    void serverValidatorDecidesResume();
    void trackedSizeMismatchStartsFresh_data();
    void trackedSizeMismatchStartsFresh();
    void nothingDownloadedThatCannotInstall_data();
    void nothingDownloadedThatCannotInstall();
    void otherVersionRecordStartsFresh();
    void sizeProbeFailures_data();
    void sizeProbeFailures();
    void bodyShorterThanProbeIsNotComplete();
    void alreadyDownloadedSendsNoRequest();
    void downloadIsCheckedAsSoonAsComplete();
    void checksRunOneAfterAnother();
    void startupOffer_data();
    void startupOffer();
    void installNowStartsVerifiedInstaller();
    void installNowRefusals_data();
    void installNowRefusals();
    void supportFolderTheScriptsCannotName_data();
    void supportFolderTheScriptsCannotName();
    void installLaterStartsOneWaitingScript();
    void installLaterReportsFailure();
    void installLaterRefusesUnsignedInstaller();
    void exitForInstallationEndsWithZero();

private:
    // Runs one whole check, including any download it starts, and hands back the result.
    UpdateResult _check();
    // Matches a complete console line, not a part of one, so an expected text must carry the exact
    // numbers and punctuation.
    bool _printed(const QString& line) const { return console().contains(line); }
    // Puts a finished download on disk without going through the service.
    void _offerCompleted(const QString& version);

    TestHttpServer _server;
    // Must outlive _service, which uses the HTTP client this environment owns.
    std::unique_ptr<TestEnv> _env;
    FakeCommandProcessor _commands;
    FakeCodeSignature _signature;
    FakeAppExit _exit;
    FakeUpdateClock _clock;
    std::unique_ptr<UpdateService> _service;
    // What the server sends as the installer and what the finished file must equal. A test that
    // needs another size has to change both this and the server's body.
    QByteArray _body;
};

// The server must listen before init() runs, because the configured addresses are built from its
// base URL.
void TestUpdater::initTestCase() {
    QVERIFY(_server.listen());
    qInstallMessageHandler(captureConsole);
    // The tests read the console lines: the verbose mode is on.
    QLoggingCategory::setFilterRules(QStringLiteral("tolvanex.updater.info=true"));
}

void TestUpdater::consoleLinesOnlyInTheVerboseMode() {
    // A failing QVERIFY or QCOMPARE returns from the test at once. Without the guard the category
    // would then stay off, and later tests that look for console lines would fail for no reason of
    // their own.
    const auto restore =
        qScopeGuard([] { QLoggingCategory::setFilterRules(QStringLiteral("tolvanex.updater.info=true")); });
    console().clear();
    QLoggingCategory::setFilterRules(QString()); // an ordinary run
    printUpdaterLine(QStringLiteral("Checking for updates"));
    QVERIFY(console().isEmpty());
    QLoggingCategory::setFilterRules(QStringLiteral("tolvanex.updater.info=true"));
    printUpdaterLine(QStringLiteral("Checking for updates"));
    // Comparing the whole list also shows that the line printed in the ordinary run was not kept
    // back and delivered later.
    QCOMPARE(console(), QStringList{QStringLiteral("Checking for updates")});
}

// Order matters: the environment comes first because the service takes its HTTP client, and the
// fakes are reset before a service is built on them. The console is cleared last, so a test sees
// no lines from the set-up or from the test before.
void TestUpdater::init() {
    _env = std::make_unique<TestEnv>(_server.baseUrl(), [this](AppConfig& c) {
        c.installerUrl = _server.url(installerPath).toString();
        c.installerPublisher = "Tolvanex Test Publisher";
        c.programVersion = "1";
    });
    QVERIFY(_env->isValid());
    _server.clearBehaviours();
    _server.clearRequests();
    // The program is version 1 and the server offers 1.5, so an update is available by default;
    // tests that need something else replace this answer.
    _server.setBody("/main/set.json", R"({"ds_ver":"3","win_ver":"1.5"})", "application/json");
    _body = installerBody(300000);
    _server.setBody(installerPath, _body);
    // Assigning new fakes drops the recorded calls and the changed flags of the previous test
    // while the objects stay in place.
    _commands = FakeCommandProcessor();
    _signature = FakeCodeSignature();
    _exit = FakeAppExit();
    _clock = FakeUpdateClock();
    _service = std::make_unique<UpdateService>(_env->services().http(), _commands, _signature, _exit, _clock);
    console().clear();
}

// The reverse of init(): the service goes before the environment whose HTTP client it uses.
void TestUpdater::cleanup() {
    _service.reset();
    _env.reset();
}

// The optional tells "no answer yet" from an answer, and works whether the callback runs at once
// or later from the event loop.
UpdateResult TestUpdater::_check() {
    std::optional<UpdateResult> result;
    _service->checkAndStartDownload([&result](const UpdateResult& r) { result = r; });
    // QTRY_VERIFY_WITH_TIMEOUT contains a plain "return;" for the failing case, which does not
    // compile in a function that returns a value. The lambda returns void and gives it a place to
    // return from.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 15000);
    }();
    // After a timeout the test is already marked failed; the default result merely lets the caller
    // go on to its own checks.
    return result.value_or(UpdateResult{});
}

// Writes both halves of a finished download, the installer and a record marked completed with the
// same size. As the service takes no part, the recorded signature checks, waits and starts are
// still empty afterwards.
void TestUpdater::_offerCompleted(const QString& version) {
    writeFile(updates("tolvanex.exe"), _body);
    QVERIFY(
        statefile::writeJson(updates("download_info.json"),
                             DownloadInfo::complete(version, _body.size(), QDateTime::currentDateTime())));
}

// The "remote" column is the text expected in the console line, not a parsed number: "1.0" counts
// as equal to 1 yet is printed as it came. A missing or null win_ver is printed as 1 and ends as
// "no update", not as an error.
void TestUpdater::noUpdateCleansUp_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("remote");
    QTest::newRow("same") << QByteArray(R"({"win_ver":"1"})") << "1";
    QTest::newRow("1.0") << QByteArray(R"({"win_ver":"1.0"})") << "1.0";
    QTest::newRow("older") << QByteArray(R"({"win_ver":"0.9"})") << "0.9";
    QTest::newRow("absent") << QByteArray(R"({"ds_ver":"3"})") << "1";
    QTest::newRow("null") << QByteArray(R"({"win_ver":null})") << "1";
}

// Leaves an old installer and an old script in the folder first. Finding no update must remove
// both, not just the file the download would replace.
void TestUpdater::noUpdateCleansUp() {
    QFETCH(QByteArray, config);
    QFETCH(QString, remote);
    _server.setBody("/main/set.json", config, "application/json");
    writeFile(updates("tolvanex.exe"), "old");
    writeFile(updates("install_now.bat"), "old");

    const UpdateResult r = _check();
    QVERIFY(!r.updateAvailable);
    QVERIFY(!r.updateDownloaded);
    QVERIFY(!r.error);
    QVERIFY(_printed("No update needed. Current Windows: 1, Remote: " + remote));
    QVERIFY(QDir(updates("")).entryList(QDir::Files).isEmpty());
    QCOMPARE(_server.requestCount(installerPath), 0);
    // The check must have given up its lock by the time its result is in, or the next check would
    // be held up.
    QVERIFY(!_service->isLocked());
}

// The plain path: a size probe with HEAD, one GET without a range, then the final file, the record
// and the announcement.
void TestUpdater::freshDownloadAnnouncesInstaller() {
    QSignalSpy completions(_service.get(), &Updater::completion);
    QSignalSpy progress(_service.get(), &UpdateService::progressChanged);

    // updateDownloaded is false although the installer is complete afterwards: the flag says that
    // it was already there when the check began. Compare alreadyDownloadedSendsNoRequest(), where
    // it is true.
    const UpdateResult r = _check();
    QCOMPARE(r.toString(),
             QString("UpdateResult(updateAvailable: true, updateDownloaded: false, remoteVersion: 1.5, "
                     "fileName: tolvanex.exe, error: null)"));
    QCOMPARE(readAll(updates("tolvanex.exe")), _body);
    // The bytes are collected under the .part name, and none of that file may remain once the
    // installer has its final name.
    QVERIFY(!QFile::exists(updates("tolvanex.exe.part")));
    QCOMPARE(completions.count(), 1);
    QCOMPARE(completions.at(0).at(0).toString(), QString("tolvanex.exe"));
    QCOMPARE(completions.at(0).at(1).toString(), QString("1.5"));
    QVERIFY(!progress.isEmpty());
    const auto last = progress.last().at(0).value<DownloadProgress>();
    QVERIFY(last.completed);
    QCOMPARE(last.percentage, 100);

    const Json record = json::readFile(updates("download_info.json"));
    QCOMPARE(record.value("status", ""), std::string("completed"));
    QCOMPARE(record.value("fileSize", 0), _body.size());

    const auto requests = _server.requests();
    // The server also records the request for set.json, so the requests are filtered by path
    // before their order is compared.
    QStringList methods;
    for (const auto& q : requests)
        if (q.path == installerPath) {
            methods << QString::fromLatin1(q.method);
            QVERIFY(!q.headers.contains("range"));
        }
    QCOMPARE(methods, QStringList({"HEAD", "GET"}));
    QVERIFY(_printed("Starting fresh download from byte 0 of 300000"));
    QVERIFY(_printed("Download completed successfully"));
    QVERIFY(!_service->isDownloading());
}

// Two checks in a row: the first loses its connection, the second has to go on from the bytes the
// first one kept.
void TestUpdater::droppedConnectionIsResumedNextTime() {
    TestHttpServer::Behaviour cut;
    cut.cutAfterBytes = 120000;
    _server.setBehaviour(installerPath, cut);
    QSignalSpy completions(_service.get(), &Updater::completion);

    const UpdateResult first = _check();
    QCOMPARE(first.error.value_or(""), QString("Failed to start download"));
    QCOMPARE(completions.count(), 0);
    // How much arrives before the connection drops is not fixed, so the test requires some but not
    // all of the 300000 bytes and uses the measured size from here on.
    const qint64 kept = QFileInfo(updates("tolvanex.exe.part")).size();
    QVERIFY(kept > 0 && kept < _body.size());
    // The record and the partial file must agree to the byte, since the next run resumes from
    // them. The default of -1 makes a missing field fail, as it can equal no file size.
    const Json record = json::readFile(updates("download_info.json"));
    QCOMPARE(record.value("status", ""), std::string("downloading"));
    QCOMPARE(record.value("lastByteReceived", qint64(-1)), kept);

    // The next check keeps the partial file of the same version and continues it.
    _server.clearBehaviours();
    // Without this the loop below would also see the requests of the first check.
    _server.clearRequests();
    const UpdateResult second = _check();
    QVERIFY(!second.error);
    QCOMPARE(completions.count(), 1);
    QCOMPARE(readAll(updates("tolvanex.exe")), _body);
    QVERIFY(_printed(QString("Can resume download from byte %1").arg(kept)));
    QVERIFY(_printed(QString("Starting resume download from byte %1 of 300000").arg(kept)));
    // The range is open-ended. With 120000 bytes kept it reads "bytes=120000-", because the count
    // of bytes held is also the offset of the first missing one.
    bool ranged = false;
    for (const auto& q : _server.requests())
        if (q.method == "GET" && q.path == installerPath)
            ranged = q.headers.value("range") == "bytes=" + QByteArray::number(kept) + "-";
    QVERIFY(ranged);
}

void TestUpdater::progressCountsTheWholeFileAcrossAResume() {
    // The fake clock stands still, so running records come only every MiB: the file spans several.
    _body = installerBody(4 * 1048576);
    _server.setBody(installerPath, _body);
    TestHttpServer::Behaviour cut;
    // 1.5 MiB of 4 MiB: the first run passes one full MiB before the cut and the second has 2.5
    // MiB left, so each run has room for a running record.
    cut.cutAfterBytes = 1536 * 1024;
    _server.setBehaviour(installerPath, cut);
    // The spy stays connected over both checks, so the records of the broken run and of the resume
    // end up in one list.
    QSignalSpy progress(_service.get(), &UpdateService::progressChanged);
    QVERIFY(_check().error);
    const qint64 kept = QFileInfo(updates("tolvanex.exe.part")).size();
    _server.clearBehaviours();
    QVERIFY(!_check().error);

    // These flags keep the loop from passing without having seen a running record on each side of
    // the cut. After a resume at 1572864, a record at 2097152 of 4194304 bytes must say 50 %;
    // counting just the new 524288 bytes would give 12 %.
    bool beforeCut = false, afterCut = false;
    for (const auto& signal : progress) {
        const auto p = signal.at(0).value<DownloadProgress>();
        QCOMPARE(p.totalBytes, qint64(_body.size()));
        if (p.completed) {
            QCOMPARE(p.percentage, 100);
            continue;
        }
        // Whole-file bytes after a resume, rounded down: 100 % only once every byte is in, which
        // depends on how the last chunks arrive.
        QVERIFY2(p.percentage == int(p.bytesReceived * 100 / _body.size()) &&
                     (p.percentage < 100 || p.bytesReceived == _body.size()),
                 qPrintable(p.toString()));
        (p.bytesReceived <= kept ? beforeCut : afterCut) = true;
    }
    QVERIFY(beforeCut);
    QVERIFY(afterCut);
}

void TestUpdater::serverIgnoringRangeRewritesFromStart() {
    // A partial of the same version, but the server answers the range with the whole file.
    writeFile(updates("tolvanex.exe.part"), QByteArray(1000, 'x'));
    // The record matches the partial file and the served size, so the service has every reason to
    // ask for a range. The 'x' bytes do not come from the real body, so keeping them would show in
    // the final comparison.
    QVERIFY(statefile::writeJson(
        updates("download_info.json"),
        DownloadInfo::inProgress("1.5", 1000, _body.size(), QDateTime::currentDateTime())));
    TestHttpServer::Behaviour ignore;
    ignore.ignoreRange = true;
    _server.setBehaviour(installerPath, ignore);

    const UpdateResult r = _check();
    QVERIFY(!r.error);
    QCOMPARE(readAll(updates("tolvanex.exe")), _body);
    // Status 200 instead of 206 means that the body starts at byte 0. Appending it to the 1000
    // bytes held would ruin the file, so the partial is dropped and the same check still succeeds.
    QVERIFY(_printed("Resume failed with status: 200. Starting fresh download."));
}

void TestUpdater::serverValidatorDecidesResume_data() {
    QTest::addColumn<QByteArray>("firstTag");  // the server's ETag while the first run downloads
    QTest::addColumn<QByteArray>("secondTag"); // and when the next run resumes
    QTest::addColumn<bool>("resumes");
    QTest::addColumn<QByteArray>("ifRange");
    QTest::newRow("same file") << QByteArray("\"v1\"") << QByteArray("\"v1\"") << true
                               << QByteArray("\"v1\"");
    // Both files have 300000 bytes, so the size cannot tell them apart; the changed tag alone has
    // to stop the resume.
    QTest::newRow("replaced by a file of the same size")
        << QByteArray("\"v1\"") << QByteArray("\"v2\"") << false << QByteArray();
    QTest::newRow("no validator") << QByteArray() << QByteArray() << true << QByteArray();
    // HTTP allows only a strong tag in If-Range. A weak one is therefore not sent, but as it is
    // unchanged the resume itself still goes ahead.
    QTest::newRow("weak tag only") << QByteArray("W/\"v1\"") << QByteArray("W/\"v1\"") << true
                                   << QByteArray();
}

// The record keeps the validator the server gave; a resume continues only a file the server still
// describes the same way, and asks with If-Range so that a change between the probe and the body comes
// back whole.
void TestUpdater::serverValidatorDecidesResume() {
    QFETCH(QByteArray, firstTag);
    QFETCH(QByteArray, secondTag);
    QFETCH(bool, resumes);
    QFETCH(QByteArray, ifRange);
    TestHttpServer::Behaviour first;
    first.cutAfterBytes = 120000;
    first.etag = firstTag;
    _server.setBehaviour(installerPath, first);
    // The cut run fails, but leaves the partial file and the record with the first tag that the
    // next check compares against.
    QVERIFY(_check().error);
    const qint64 kept = QFileInfo(updates("tolvanex.exe.part")).size();
    QVERIFY(kept > 0);

    TestHttpServer::Behaviour second;
    second.etag = secondTag;
    _server.setBehaviour(installerPath, second);
    _server.clearRequests();
    QVERIFY(!_check().error);
    QCOMPARE(readAll(updates("tolvanex.exe")), _body);
    // The last GET wins. That is the installer's, since the version has to be read before the
    // download can start.
    QByteArray range, sentIfRange;
    for (const auto& q : _server.requests())
        if (q.method == "GET") {
            range = q.headers.value("range");
            sentIfRange = q.headers.value("if-range");
        }
    // A header that was not sent reads as an empty value, so the rows that start fresh expect
    // exactly that.
    QCOMPARE(range, resumes ? "bytes=" + QByteArray::number(kept) + "-" : QByteArray());
    QCOMPARE(sentIfRange, ifRange);
}

// Each row gives the real length of the partial file, the bytes and the total its record claims,
// and the offset at which the download must go on.
void TestUpdater::trackedSizeMismatchStartsFresh_data() {
    QTest::addColumn<qint64>("fileLength");
    QTest::addColumn<qint64>("tracked");
    QTest::addColumn<qint64>("trackedTotal");
    QTest::addColumn<qint64>("resumeAt"); // 0: starts fresh
    // A run killed between two saves of the record: the file holds more than the record vouches for.
    QTest::newRow("record lags the file") << qint64(1000) << qint64(900) << qint64(300000) << qint64(900);
    QTest::newRow("file shorter than the record")
        << qint64(900) << qint64(1000) << qint64(300000) << qint64(0);
    QTest::newRow("another total: another file")
        << qint64(1000) << qint64(1000) << qint64(299999) << qint64(0);
}

// A resume continues only the bytes the record vouches for, and only of a file of the same size:
// never a file with a hole, never the tail of one installer glued to the head of another.
void TestUpdater::trackedSizeMismatchStartsFresh() {
    QFETCH(qint64, fileLength);
    QFETCH(qint64, tracked);
    QFETCH(qint64, trackedTotal);
    QFETCH(qint64, resumeAt);
    // Builds a file with real bytes only as far as the record vouches. For 1000 long and 900
    // tracked it is 900 real bytes and 100 'x'; for 900 long and 1000 tracked the last argument
    // cuts it to 900 real bytes. In the first case a resume that kept the whole file would leave
    // the 'x' bytes in the installer.
    writeFile(updates("tolvanex.exe.part"), _body.left(tracked).leftJustified(fileLength, 'x', true));
    QVERIFY(statefile::writeJson(
        updates("download_info.json"),
        DownloadInfo::inProgress("1.5", tracked, trackedTotal, QDateTime::currentDateTime())));
    const UpdateResult r = _check();
    QVERIFY(!r.error);
    QCOMPARE(readAll(updates("tolvanex.exe")), _body);
    QByteArray range;
    for (const auto& q : _server.requests())
        if (q.method == "GET")
            range = q.headers.value("range");
    // For the first row this is "bytes=900-", not "bytes=1000-": the untracked tail is fetched
    // again.
    QCOMPARE(range, resumeAt ? "bytes=" + QByteArray::number(resumeAt) + "-" : QByteArray());
}

// Where the installer cannot run, and for a version text that no installer could carry, nothing is
// downloaded at all.
void TestUpdater::nothingDownloadedThatCannotInstall_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("canInstall");
    // Version 2 is valid and newer, so the platform flag is the sole reason for the refusal.
    QTest::newRow("platform cannot install") << QByteArray(R"({"win_ver":"2"})") << false;
    // Here the platform can install, so the text itself must be refused. The version is passed on
    // to the install script, and in a batch file %PATH% would be expanded.
    for (const char* v : {"2.x", "2.0-beta", "2 ", "2.%PATH%", ""})
        QTest::newRow(v) << QByteArray(R"({"win_ver":")" + QByteArray(v) + R"("})") << true;
}

void TestUpdater::nothingDownloadedThatCannotInstall() {
    QFETCH(QByteArray, config);
    QFETCH(bool, canInstall);
    _server.setBody("/main/set.json", config, "application/json");
    // Set after the service was built, so the service has to ask when it checks and not only on
    // construction.
    _commands.installable = canInstall;
    const UpdateResult r = _check();
    QVERIFY(r.error);
    QVERIFY(!r.updateDownloaded);
    QCOMPARE(_server.requestCount(installerPath), 0);
    QVERIFY(!QFile::exists(updates("tolvanex.exe")) && !QFile::exists(updates("tolvanex.exe.part")));
}

void TestUpdater::otherVersionRecordStartsFresh() {
    // A partial of 1.4 and a finished installer of 1.4: both go, 1.5 is fetched whole.
    writeFile(updates("tolvanex.exe"), "installer 1.4");
    writeFile(updates("tolvanex.exe.part"), QByteArray(1000, 'x'));
    // The total equals that of the 1.5 installer, so the size gives no hint; the different version
    // is what rules the resume out.
    QVERIFY(statefile::writeJson(
        updates("download_info.json"),
        DownloadInfo::inProgress("1.4", 1000, _body.size(), QDateTime::currentDateTime())));
    const UpdateResult r = _check();
    QVERIFY(!r.error);
    QCOMPARE(readAll(updates("tolvanex.exe")), _body);
    QVERIFY(!_printed("Can resume download from byte 1000"));
    for (const auto& q : _server.requests())
        QVERIFY(!q.headers.contains("range"));
}

// Status 0 forces no failure status: those two rows fail on the length instead, and each expects
// its own console line.
void TestUpdater::sizeProbeFailures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("headWithoutLength");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("line");
    QTest::newRow("HEAD 404") << 404 << false << false << "HEAD request failed with status: 404";
    QTest::newRow("no content-length") << 0 << true << false << "No content-length header found";
    QTest::newRow("content-length 0") << 0 << false << true << "Invalid content-length: 0";
}

void TestUpdater::sizeProbeFailures() {
    QFETCH(int, status);
    QFETCH(bool, headWithoutLength);
    QFETCH(bool, empty);
    QFETCH(QString, line);
    TestHttpServer::Behaviour b;
    b.status = status;
    b.headWithoutLength = headWithoutLength;
    _server.setBehaviour(installerPath, b);
    // An empty body makes the server itself announce a length of 0.
    if (empty)
        _server.setBody(installerPath, QByteArray());
    QSignalSpy completions(_service.get(), &Updater::completion);

    const UpdateResult r = _check();
    // The newer version was already found when the probe failed, so the result carries both the
    // update and the error.
    QVERIFY(r.updateAvailable);
    QCOMPARE(r.error.value_or(""), QString("Failed to start download"));
    QVERIFY2(_printed(line), qPrintable(console().join('\n')));
    QVERIFY(!_service->isDownloading());
    QCOMPARE(completions.count(), 0);
    QVERIFY(!QFile::exists(updates("tolvanex.exe")));
    // Adds each comparison as 0 or 1. Without a usable size there is nothing to check a download
    // against, so no GET may follow the probe.
    int gets = 0;
    for (const auto& q : _server.requests())
        gets += q.method == "GET" && q.path == installerPath;
    QCOMPARE(gets, 0);
}

void TestUpdater::bodyShorterThanProbeIsNotComplete() {
    // The GET announces and sends fewer bytes than the probe said: never complete.
    TestHttpServer::Behaviour shortBody;
    shortBody.cutAfterBytes = 5000;
    // Without a Content-Length the end of the connection is a regular end of the body. Only the
    // 300000 from the probe shows that 5000 bytes are too few.
    shortBody.omitContentLength = true;
    _server.setBehaviour(installerPath, shortBody);
    QSignalSpy completions(_service.get(), &Updater::completion);

    const UpdateResult r = _check();
    QCOMPARE(r.error.value_or(""), QString("Failed to start download"));
    QVERIFY(_printed("Download incomplete: 5000 vs 300000"));
    QCOMPARE(completions.count(), 0);
    QVERIFY(!QFile::exists(updates("tolvanex.exe")));
    const Json record = json::readFile(updates("download_info.json"));
    QCOMPARE(record.value("status", ""), std::string("downloading"));
    // The short download is kept as a partial one. The field is a count, so 5000 is also the
    // offset at which a later check would go on.
    QCOMPARE(record.value("lastByteReceived", 0), 5000);
    QVERIFY(!_service->getDownloadedUpdateInfo());
}

// A completed record of the offered version with its installer beside it ends the check without
// asking for the installer, and leaves the file in place.
void TestUpdater::alreadyDownloadedSendsNoRequest() {
    _offerCompleted("1.5");
    const UpdateResult r = _check();
    QVERIFY(r.updateAvailable);
    QVERIFY(r.updateDownloaded);
    QVERIFY(_printed("Update already downloaded: 1.5"));
    QCOMPARE(_server.requestCount(installerPath), 0);
    QVERIFY(QFile::exists(updates("tolvanex.exe")));
}

// A captive portal answers the installer's address with its own small page: the download is checked
// the moment it is whole, removed, never marked complete, announced or offered, and fetched again at
// the next check instead of "Update already downloaded".
void TestUpdater::downloadIsCheckedAsSoonAsComplete() {
    // Probe and GET agree on 570 bytes, so the size check passes and only the signature can turn
    // the page away.
    const QByteArray portal(570, 'h');
    _server.setBody(installerPath, portal);
    _signature.verified = false;
    QSignalSpy completions(_service.get(), &Updater::completion);

    const UpdateResult r = _check();
    QVERIFY(!r.updateDownloaded);
    QCOMPARE(r.error, std::optional<QString>("Failed to start download"));
    // The signature is checked once, on the file under its final name, and before anything is
    // announced.
    QCOMPARE(_signature.checked, QStringList{updates("tolvanex.exe")});
    QCOMPARE(completions.count(), 0);
    QVERIFY(QDir(updates("")).entryList(QDir::Files).isEmpty());
    QVERIFY(!_printed("Download completed successfully"));

    // The folder is empty by now, so the start-up path has nothing to offer.
    QSignalSpy offers(_service.get(), &Updater::installOffered);
    _service->checkForDownloadedUpdate([] {});
    QCOMPARE(offers.count(), 0);
    const UpdateResult again = _check();
    QVERIFY(!again.updateDownloaded);
    // The console is not cleared between the two checks, so this covers both of them.
    QVERIFY(!_printed("Update already downloaded: 1.5"));
    // The requests are not cleared either: two GETs mean one for each check.
    int gets = 0;
    for (const auto& q : _server.requests())
        gets += q.method == "GET" && q.path == installerPath;
    QCOMPARE(gets, 2);

    // A complete record left by an earlier build over an unsigned file is not trusted either.
    _offerCompleted("1.5");
    _service->checkForDownloadedUpdate([] {});
    QCOMPARE(offers.count(), 0);
    QVERIFY(!QFile::exists(updates("tolvanex.exe")));
}

// Both checks are requested before the event loop gets to run, so the second arrives while the
// first is still busy.
void TestUpdater::checksRunOneAfterAnother() {
    std::optional<UpdateResult> first, second;
    // The QVERIFY checks the order of the answers. If it fails it leaves the callback before first
    // is set, and the test fails on that below as well.
    _service->checkAndStartDownload([&](const UpdateResult& r) {
        QVERIFY(!second);
        first = r;
    });
    _service->checkAndStartDownload([&](const UpdateResult& r) { second = r; });
    QTRY_VERIFY_WITH_TIMEOUT(second.has_value(), 15000);
    QVERIFY(first && !first->updateDownloaded && !first->error);
    // The second check waited for the first download and finds it done.
    QVERIFY(second->updateDownloaded);
    // The wait shows on the fake clock as steps of 100 while the first check holds the lock.
    QVERIFY(_clock.waits.contains(100));
    int gets = 0;
    for (const auto& q : _server.requests())
        gets += q.method == "GET" && q.path == installerPath;
    QCOMPARE(gets, 1);
}

// Only the first row may lead to an offer; each of the others breaks one condition.
void TestUpdater::startupOffer_data() {
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("offered"); // empty: nothing offered
    QTest::newRow("completed 1.5")
        << QByteArray(R"({"fileName":"tolvanex.exe","version":"1.5","status":"completed"})") << "1.5";
    QTest::newRow("still downloading")
        << QByteArray(R"({"fileName":"tolvanex.exe","version":"1.5","status":"downloading"})") << "";
    // Version 1 is the running version, so a finished download of it is no update.
    QTest::newRow("not newer") << QByteArray(
                                      R"({"fileName":"tolvanex.exe","version":"1","status":"completed"})")
                               << "";
    // In the raw string the two backslashes are a JSON escape, so the name read from the record is
    // ..\evil.exe, which would lead out of the updates folder.
    QTest::newRow("foreign file name")
        << QByteArray(R"({"fileName":"..\\evil.exe","version":"1.5","status":"completed"})") << "";
    // In a batch file & starts another command, so such a version must not get as far as an offer.
    QTest::newRow("version that would reach a script")
        << QByteArray(R"({"fileName":"tolvanex.exe","version":"2.0&calc","status":"completed"})") << "";
    QTest::newRow("not JSON") << QByteArray("{broken") << "";
    QTest::newRow("no record") << QByteArray() << "";
}

// Writes just the record and no installer, so the rows differ in the record alone. An empty record
// column means that no file is written.
void TestUpdater::startupOffer() {
    QFETCH(QByteArray, record);
    QFETCH(QString, offered);
    if (!record.isEmpty())
        writeFile(updates("download_info.json"), record);
    QSignalSpy offers(_service.get(), &Updater::installOffered);
    bool done = false;
    _service->checkForDownloadedUpdate([&done] { done = true; });
    // There is no waiting here: the callback has to run before the call returns, whether or not
    // there was an offer.
    QVERIFY(done);
    if (offered.isEmpty()) {
        QCOMPARE(offers.count(), 0);
        return;
    }
    QCOMPARE(offers.count(), 1);
    QCOMPARE(offers.at(0).at(0).toString(), QString("tolvanex.exe"));
    QCOMPARE(offers.at(0).at(1).toString(), offered);
}

void TestUpdater::installNowStartsVerifiedInstaller() {
    _offerCompleted("1.5");
    std::optional<bool> started;
    _service->installNow("tolvanex.exe", "1.5", [&started](bool ok) { started = ok; });
    QTRY_VERIFY(started.has_value());
    QVERIFY(*started);

    // The signature is checked again at the moment of installing, against the publisher from the
    // configuration, and not taken over from the download.
    QCOMPARE(_signature.checked, QStringList{updates("tolvanex.exe")});
    QCOMPARE(_signature.publishers, QStringList{"Tolvanex Test Publisher"});
    const QString support = Paths::applicationSupport();
    const QString program = QCoreApplication::applicationFilePath();
    // The expected text comes from the same generator, so this proves which values are passed in
    // and where the script is saved, not what the script says.
    QCOMPARE(readAll(updates("install_now.bat")),
             InstallScripts::installNow(support, "tolvanex.exe", "1.5", program));
    QCOMPARE(readAll(updates("launcher.bat")), InstallScripts::launcher(support));
    // Only the launcher is started, not install_now.bat directly. The quoted text after /B is
    // there because the start command takes its first quoted argument as a window title.
    QCOMPARE(_commands.starts.size(), 1);
    QCOMPARE(_commands.starts.at(0),
             QStringList({"/c", "start", "/B", "\"Tolvanex Updater\"", support + "/updates/launcher.bat"}));
    // The fake clock records the pauses, so their lengths and order are compared exactly.
    QCOMPARE(_clock.waits, QList<int>({500, 300, 2000}));
    QVERIFY(_printed("Silent launcher batch executed with PID: 4242"));
}

// Just the bad signature removes the update files. The other refusals concern a wrong argument or
// a missing file and leave the record alone.
void TestUpdater::installNowRefusals_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<bool>("filesRemain");
    QTest::newRow("missing installer") << "tolvanex.exe"
                                       << "1.5" << false << true << true;
    QTest::newRow("bad signature") << "tolvanex.exe"
                                   << "1.5" << true << false << false;
    // In this row and the next the installer is present and signed, so the argument alone must
    // cause the refusal.
    QTest::newRow("version with commands") << "tolvanex.exe"
                                           << "1.5 & calc" << true << true << true;
    QTest::newRow("other file") << "../tolvanex.exe"
                                << "1.5" << true << true << true;
}

void TestUpdater::installNowRefusals() {
    QFETCH(QString, fileName);
    QFETCH(QString, version);
    QFETCH(bool, present);
    QFETCH(bool, isSigned);
    QFETCH(bool, filesRemain);
    QVERIFY(statefile::writeJson(updates("download_info.json"),
                                 DownloadInfo::complete("1.5", 10, QDateTime::currentDateTime())));
    if (present)
        writeFile(updates("tolvanex.exe"), _body);
    _signature.verified = isSigned;

    std::optional<bool> started;
    _service->installNow(fileName, version, [&started](bool ok) { started = ok; });
    QTRY_VERIFY(started.has_value());
    QVERIFY(!*started);
    QVERIFY(_commands.starts.isEmpty());
    // The refusal has to come before the script is written, so no half-prepared installation stays
    // behind.
    QVERIFY(!QFile::exists(updates("install_now.bat")));
    QCOMPARE(QFile::exists(updates("download_info.json")), filesRemain);
    if (!present)
        QVERIFY(_printed("Install file not found: tolvanex.exe"));
}

void TestUpdater::supportFolderTheScriptsCannotName_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("installs");
    QTest::newRow("Arabic user name") << QString::fromUtf8("أحمد محمود") << true;
    QTest::newRow("line break in the name") << QString("bad\nname") << false;
    // Nine names of 250 characters and eight slashes make 2258 characters. Each name stays below
    // the usual limit of 255, so the folder can be created although its path is too long for the
    // scripts.
    QTest::newRow("path longer than a command line")
        << QStringList(9, QString(250, QLatin1Char('a'))).join(QLatin1Char('/')) << false;
}

// "Install Now" closes the program: it may only when the scripts can name the folder they install from.
// A folder they cannot name is refused with a sentence for the user, and nothing is written or started.
void TestUpdater::supportFolderTheScriptsCannotName() {
    QFETCH(QString, folder);
    QFETCH(bool, installs);
    const QString root = _env->root() + "/" + folder;
    QVERIFY(QDir().mkpath(root));
    // Must come before _offerCompleted(), which writes to wherever the support folder points at
    // that moment.
    Paths::redirectForTests(root);
    _offerCompleted("1.5");

    // The blocker text is empty exactly when an installation is possible; otherwise it is the
    // sentence for the user.
    QCOMPARE(_service->installBlocker().isEmpty(), installs);
    std::optional<bool> now, later;
    // The two ways to install run one after the other, each awaited, and must agree on the folder.
    _service->installNow("tolvanex.exe", "1.5", [&now](bool ok) { now = ok; });
    QTRY_VERIFY(now.has_value());
    _service->scheduleInstallOnClose("tolvanex.exe", [&later](bool ok) { later = ok; });
    QTRY_VERIFY(later.has_value());
    QCOMPARE(*now, installs);
    QCOMPARE(*later, installs);
    // Two starts when the folder is usable: one by installNow() and one by
    // scheduleInstallOnClose().
    QCOMPARE(_commands.starts.size(), installs ? 2 : 0);
    QCOMPARE(QFile::exists(updates("install_now.bat")), installs);
    if (!installs) {
        QVERIFY(_service->installBlocker().startsWith("The update cannot be installed from this folder: "));
        QVERIFY(_printed("Install now error: " + _service->installBlocker()));
    }
    Paths::redirectForTests(_env->root());
}

void TestUpdater::installLaterStartsOneWaitingScript() {
    _offerCompleted("1.5");
    QList<bool> results;
    _service->scheduleInstallOnClose("tolvanex.exe", [&results](bool ok) { results << ok; });
    // Asked for again before the first request is awaited. It must report success too, without
    // starting a second script that waits for the same installer.
    _service->scheduleInstallOnClose("tolvanex.exe", [&results](bool ok) { results << ok; });
    QTRY_COMPARE(results.size(), 2);
    QCOMPARE(results, QList<bool>({true, true}));
    QCOMPARE(_commands.starts.size(), 1);
    const QString support = Paths::applicationSupport();
    QCOMPARE(_commands.starts.at(0), QStringList({"/c", "start", "/B", "\"Tolvanex Auto-Update\"",
                                                  support + "/updates/auto_install.bat"}));
    // Unlike the script for installing now, this one is built without a version.
    QCOMPARE(readAll(updates("auto_install.bat")),
             InstallScripts::autoInstall(support, "tolvanex.exe", QCoreApplication::applicationFilePath()));
    QVERIFY(_printed("Auto-install on close created and launched silently"));
}

void TestUpdater::installLaterReportsFailure() {
    _offerCompleted("1.5");
    _commands.succeed = false;
    std::optional<bool> first;
    _service->scheduleInstallOnClose("tolvanex.exe", [&first](bool ok) { first = ok; });
    QTRY_VERIFY(first.has_value());
    QVERIFY(!*first);

    // A failed start does not count as scheduled: the next choice tries again.
    _commands.succeed = true;
    std::optional<bool> second;
    _service->scheduleInstallOnClose("tolvanex.exe", [&second](bool ok) { second = ok; });
    QTRY_VERIFY(second.has_value());
    QVERIFY(*second);
    // The fake records the failed start as well, so two entries mean one attempt for each choice.
    QCOMPARE(_commands.starts.size(), 2);
}

// A user who chooses "later" gets the same signature check as with installNow(), and it takes
// place before the script is written.
void TestUpdater::installLaterRefusesUnsignedInstaller() {
    _offerCompleted("1.5");
    _signature.verified = false;
    std::optional<bool> result;
    _service->scheduleInstallOnClose("tolvanex.exe", [&result](bool ok) { result = ok; });
    QTRY_VERIFY(result.has_value());
    QVERIFY(!*result);
    QVERIFY(_commands.starts.isEmpty());
    // It goes with the other update files, so the next check fetches it again.
    QVERIFY(!QFile::exists(updates("tolvanex.exe")));
    QVERIFY(!QFile::exists(updates("auto_install.bat")));
}

void TestUpdater::exitForInstallationEndsWithZero() {
    _service->exitForInstallation();
    // The fake records the exit code instead of ending the test process. Comparing the whole list
    // also shows that the exit is asked for once.
    QTRY_COMPARE(_exit.codes, QList<int>{0});
    QCOMPARE(_clock.waits, QList<int>{3000});
    QVERIFY(_printed("Exiting application for update..."));
}

// Gives the test a QCoreApplication, so it needs no display but has the event loop for the network
// traffic and the program path the scripts are built with. The .moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestUpdater)
#include "tst_updater.moc"
