/*
 * Exercises mind map packages, JSON objects of titles and Base64 pictures, from the download
 * address to the decoded picture and the title search. Loader tests write a plain package to disk,
 * run a MindmapPackageLoader to its end and compare what it published. Manager tests build a Repo,
 * a local server with an address file and an enciphered package, then drive a
 * MindmapPackageManager through fetch, question, transfer and check. On a failure they also look
 * at the folder, where the old package must remain byte for byte. The signals arrive through the
 * event loop, so the waits have time limits.
 */
#include "core/config/downloadlimits.h"
#include "core/mindmaps/mindmaploader.h"
#include "core/mindmaps/mindmappackage.h"
#include "core/mindmaps/mindmapsearch.h"
#include "core/mindmaps/mindmapsmanager.h"
#include "core/net/httpclient.h"
#include "testcipher.h"
#include "testenv.h"
#include "testhttpserver.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace tolvanex;
using testcipher::encipher;
using testcipher::readFile;
using testcipher::writeFile;

namespace {

// A package of n mind maps titled "Map 1" ... whose pictures are a few bytes each; bad (1-based) gets a
// value that is not Base64.
QByteArray packageOf(int n, int bad = 0) {
    // Starts as an object so that packageOf(0) is written as {} and not as null.
    Json package = Json::object();
    for (int i = 1; i <= n; ++i) {
        // Each picture has its own bytes, so packages of different sizes differ in content and a
        // byte comparison tells the old one from the new. The bad value holds a blank and an
        // exclamation mark, which lie outside the Base64 alphabet.
        const std::string picture = QByteArray("picture " + QByteArray::number(i)).toBase64().toStdString();
        package["Map " + std::to_string(i)] = i == bad ? std::string("not base64!") : picture;
    }
    return json::dump(package);
}

// The bytes stay empty because the search results are compared by title alone.
ImageFileList imagesTitled(const QStringList& titles) {
    ImageFileList out;
    for (const QString& t : titles)
        out.append({t, QByteArray()});
    return out;
}

// What one loading reported. The signals are kept as lists, in order of arrival, so a count
// published twice or a second packageFound shows up as a mismatch; loaded is the length of the
// image list at the end, whether or not those images were published.
struct LoadResult {
    QList<int> publications;
    QList<bool> found;
    QString error;
    int loaded = 0;
};

// Runs one loader over the package on disk and gathers its signals. The connections are made
// before start() so that no early signal is lost. A loading that does not finish within ten
// seconds yields "(still running)" as its error.
LoadResult runLoader() {
    MindmapPackageLoader loader(nullptr, 0);
    LoadResult r;
    QObject::connect(&loader, &MindmapPackageLoader::published, [&](int count) { r.publications << count; });
    QObject::connect(&loader, &MindmapPackageLoader::packageFound, [&](bool found) { r.found << found; });
    QSignalSpy finished(&loader, &MindmapPackageLoader::finished);
    loader.start();
    // QSignalSpy::wait() waits for a further emission, so a finished signal that came during
    // start() must be looked for first, or the wait would run its full ten seconds.
    if (finished.isEmpty())
        finished.wait(10000);
    r.error = finished.isEmpty() ? QStringLiteral("(still running)") : finished.first().first().toString();
    r.loaded = int(loader.images()->size());
    return r;
}

// "Download" in the "Files already exist" dialog, at once.
void replaceWithoutAsking(MindmapPackageManager& manager) {
    QObject::connect(&manager, &MindmapPackageManager::replaceConfirmationNeeded, &manager,
                     &MindmapPackageManager::downloadFile);
}

// Where the server offers set.json, below the base address that Repo puts in the settings. The
// request counts are kept per path, so tests can tell a second fetch of the configuration from a
// second fetch of the package.
const QString kConfigPath = QStringLiteral("/raw/refs/heads/main/set.json");
const QString kPackagePath = QStringLiteral("/mindmaps/package.json");

} // namespace

// QtTest runs each test once per row of the function with the same name and the ending _data. A
// test that touches the folder or the network builds its own TestEnv or Repo.
class TestMindmaps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loaderPublishes_data();
    void loaderPublishes();
    void loaderFailures_data();
    void loaderFailures();
    void loaderKeepsOnePictureCopy();
    void packageReadsAsItsDocument_data();
    void packageReadsAsItsDocument();
    void suggestions_data();
    void suggestions();
    void packageAddress_data();
    void packageAddress();
    void allowedUrls_data();
    void allowedUrls();
    void packageCheck();

    void managerDownloadsIntoAMissingFolder();
    void managerKeepsOldPackageOnFailure_data();
    void managerKeepsOldPackageOnFailure();
    void managerClosedMidDownloadIsJoined();
    void twoPagesShareOneDownload();
    void managerStopsAtTheSizeLimit();
    void managerWithoutUsableAddress_data();
    void managerWithoutUsableAddress();
    void managerAsksBeforeReplacing();
    void managerIgnoresTapWhileFetching();
    void managerDeletesFilesOnly();
    void sampleRepositoryPackage();

private:
    // A test server with set.json pointing at the package; the settings' web address aims at it.
    struct Repo {
        // The order of the members matters, since they are initialised from top to bottom: the
        // server must listen before its base address is read for the settings, and the client
        // belongs to the environment made from those settings. Destruction runs the other way, so
        // the environment goes before the server.
        TestHttpServer server;
        bool listening = server.listen();
        TestEnv env{QString(), [this](AppConfig& c) {
                        c.dataWebBase = server.baseUrl();
                    }};
        DownloadLimitsOverride limits; // the package's limit, when the test gives one
        HttpClient& http = env.services().http();
        QByteArray config;
        // Starts from the limits in force so that only the package's own limit changes: 256
        // replaces it, while 0, the default of Repo, leaves it as it is. It is static because it
        // runs while the members are still being initialised.
        static DownloadLimits packageLimit(qint64 limit) {
            DownloadLimits limits = DownloadLimits::current();
            if (limit > 0)
                limits.mindmapPackage = limit;
            return limits;
        }
        explicit Repo(const QByteArray& packagePlain = packageOf(3), qint64 limit = 0)
            : limits(packageLimit(limit)) {
            QVERIFY(listening);
            setAddress(server.url(kPackagePath).toString());
            // Only the package is enciphered on the server; set.json goes out as plain JSON.
            server.setBody(kPackagePath, encipher(packagePlain));
        }
        // The bytes served are kept in config, so a test can compare the manager's stored copy
        // with exactly what was sent.
        void setAddress(const QString& address) {
            config = json::dump(Json{{"ds_ver", "3"}, {"mindmaps", address.toStdString()}});
            server.setBody(kConfigPath, config, "application/json");
        }
    };

    // Runs "Download" to its end; the status it ended with ("(still running)" when it did not end).
    static QString download(MindmapPackageManager& manager) {
        // Being idle is not enough to count as ended: while the question about existing files is
        // open the manager is not busy, yet still shows the fetching text. A test with files
        // already in the folder must therefore call replaceWithoutAsking first, or this waits out
        // its ten seconds.
        manager.confirmDownload();
        const bool ended = QTest::qWaitFor(
            [&] { return !manager.isBusy() && manager.statusText() != MindmapPackageManager::kFetchingText; },
            10000);
        return ended ? manager.statusText() : QStringLiteral("(still running)");
    }
};

// The expected numbers are running totals, not batch sizes. A publication comes after every tenth
// member and once more for a remainder, so 25 members give 10, 20 and 25, while 20 give no third
// signal and an empty package gives none.
void TestMindmaps::loaderPublishes_data() {
    QTest::addColumn<int>("members");
    QTest::addColumn<QList<int>>("publications");
    QTest::newRow("25 members") << 25 << QList<int>{10, 20, 25};
    QTest::newRow("20 members: the 20th once") << 20 << QList<int>{10, 20};
    QTest::newRow("fewer than 10") << 3 << QList<int>{3};
    QTest::newRow("empty package") << 0 << QList<int>{};
}

void TestMindmaps::loaderPublishes() {
    QFETCH(int, members);
    QFETCH(QList<int>, publications);
    TestEnv env;
    // The package lies on disk as plain JSON, so it is written here without enciphering.
    QVERIFY(writeFile(mindmaps::packagePath(), packageOf(members)));
    const LoadResult r = runLoader();
    QCOMPARE(r.error, QString());
    QCOMPARE(r.found, QList<bool>{true});
    QCOMPARE(r.publications, publications);
    QCOMPARE(r.loaded, members);
}

void TestMindmaps::loaderFailures_data() {
    QTest::addColumn<bool>("makeFolder");
    QTest::addColumn<QByteArray>("package"); // null: no package file
    QTest::addColumn<bool>("found");
    // An empty start accepts any message, so those rows ask only that some error is reported.
    QTest::addColumn<QString>("errorStart");
    QTest::addColumn<QList<int>>("publications");
    QTest::addColumn<int>("loaded");
    QTest::newRow("no folder") << false << QByteArray() << false
                               << "Exception: Mindmaps directory does not exist check the manager"
                               << QList<int>{} << 0;
    QTest::newRow("no package file") << true << QByteArray() << false
                                     << "Exception: MindMaps package file does not exist in the mindmaps"
                                     << QList<int>{} << 0;
    // From this row on the file exists, so found is true even though its content is refused:
    // packageFound tells of the file, not of what is in it.
    QTest::newRow("not JSON") << true << QByteArray("{\"Map\": ") << true << "" << QList<int>{} << 0;
    QTest::newRow("an array") << true << QByteArray("[\"a\"]") << true << "" << QList<int>{} << 0;
    QTest::newRow("a value that is not a text")
        << true << QByteArray("{\"Map\": 1}") << true << "" << QList<int>{} << 0;
    // Members are decoded in order up to the fault. The first ten were published; 11 to 14 were
    // appended but never announced, because a failed loading makes no closing publication. That
    // gives one signal with 10 and a list of 14.
    QTest::newRow("15th not Base64: 14 kept")
        << true << packageOf(25, 15) << true << "" << QList<int>{10} << 14;
    QTest::newRow("5th not Base64: none published")
        << true << packageOf(25, 5) << true << "" << QList<int>{} << 4;
}

void TestMindmaps::loaderFailures() {
    QFETCH(bool, makeFolder);
    QFETCH(QByteArray, package);
    QFETCH(bool, found);
    QFETCH(QString, errorStart);
    QFETCH(QList<int>, publications);
    QFETCH(int, loaded);
    TestEnv env;
    // The "no folder" row depends on a fresh TestEnv not having made the folder.
    if (makeFolder)
        QVERIFY(QDir().mkpath(mindmaps::folder()));
    if (!package.isNull())
        QVERIFY(writeFile(mindmaps::packagePath(), package));
    const LoadResult r = runLoader();
    QCOMPARE(r.found, QList<bool>{found});
    QVERIFY2(!r.error.isEmpty(), "a failed loading reports its error");
    QVERIFY2(r.error.startsWith(errorStart), qPrintable(r.error));
    QCOMPARE(r.publications, publications);
    QCOMPARE(r.loaded, loaded); // what was appended before the fault stays in the growing list
}

// The rows hold no expected result, because the test compares two ways of reading the same text
// with each other.
void TestMindmaps::packageReadsAsItsDocument_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("members in order") << QByteArray(R"({"B": "QQ==", "A": "Qg=="})");
    // The document keeps A before B, with the later values: A becomes the number 7, which both
    // sides write as "(not a text)", and B becomes "Qw==". A reader that stopped at the first
    // value, or moved a title to its last place, would differ.
    QTest::newRow("a repeated title: first place, last value")
        << QByteArray(R"({"A": "QQ==", "B": "Qg==", "A": 7, "B": "Qw=="})");
    QTest::newRow("a byte-order mark before the package") << QByteArray("\xef\xbb\xbf{\"A\": \"QQ==\"}");
    QTest::newRow("empty") << QByteArray("{}");
    QTest::newRow("a list") << QByteArray(R"(["QQ=="])");
    QTest::newRow("not JSON") << QByteArray(R"({"A": )");
}

// The loader reads the package straight into its members; they are the members of the package's
// document, and a text is refused in the same words.
void TestMindmaps::packageReadsAsItsDocument() {
    QFETCH(QByteArray, text);
    QString documentError;
    QList<QPair<QString, QString>> fromDocument;
    try {
        const Json package = mindmaps::parsePackage(text);
        // Walks the document in its member order, so the comparison below covers order as well as
        // titles and values.
        for (auto it = package.begin(); it != package.end(); ++it)
            fromDocument.append({json::toQString(it.key()), it.value().is_string()
                                                                ? json::displayText(it.value())
                                                                : QStringLiteral("(not a text)")});
    } catch (const JsonError& e) {
        documentError = e.message();
    }
    QString readError;
    QList<QPair<QString, QString>> read;
    try {
        for (const mindmaps::PackageMember& m : mindmaps::readPackage(text))
            read.append({QString::fromStdString(m.title),
                         m.picture ? QString::fromStdString(*m.picture) : QStringLiteral("(not a text)")});
    } catch (const JsonError& e) {
        readError = e.message();
    }
    // A text refused by parsePackage or readPackage throws before its loop begins and leaves that
    // list empty; for such rows the messages carry the comparison.
    QCOMPARE(readError, documentError);
    QCOMPARE(read, fromDocument);
}

void TestMindmaps::loaderKeepsOnePictureCopy() {
    // The pictures decoded exactly, under their titles, in package order.
    TestEnv env;
    // Zeta stands before Alpha, so sorting by title would be noticed. "AAEC" decodes to the bytes
    // 0, 1, 2 and "/w==" to the single byte 0xff, neither of which would survive being treated as
    // text.
    QVERIFY(writeFile(mindmaps::packagePath(), R"({"Zeta": "AAEC", "Alpha": "/w=="})"));
    MindmapPackageLoader loader(nullptr, 0);
    QSignalSpy finished(&loader, &MindmapPackageLoader::finished);
    loader.start();
    QVERIFY(finished.wait(10000));
    const ImageFileList& images = *loader.images();
    QCOMPARE(images.size(), 2);
    QCOMPARE(images[0].title, QString("Zeta"));
    // The length is given because the bytes begin with a zero, where a plain C string would end at
    // once.
    QCOMPARE(images[0].bytes, QByteArray("\x00\x01\x02", 3));
    QCOMPARE(images[1].bytes, QByteArray("\xff"));
}

void TestMindmaps::suggestions_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("general");
    QTest::addColumn<bool>("fromBeginning");
    QTest::addColumn<QStringList>("expected");
    const QStringList all{"Cardiology", "Neurocardiology", "Cardiac anatomy", "Renal physiology"};
    QTest::newRow("empty query: all in order") << "" << false << true << all;
    // "Cardiac anatomy" does not contain "cardio" as a run of letters, since its sixth letter is
    // an a, yet it is expected: the match is looser than a substring search. "Neurocardiology"
    // drops out only because it begins with another letter.
    QTest::newRow("start") << "cardio" << false << true << QStringList{"Cardiology", "Cardiac anatomy"};
    QTest::newRow("anywhere") << "cardio" << false << false
                              << QStringList{"Cardiology", "Neurocardiology", "Cardiac anatomy"};
    // The general flag wins over fromBeginning: both are set here, and the result is the same as
    // for the row that searches anywhere.
    QTest::newRow("general search is anywhere")
        << "cardio" << true << true << QStringList{"Cardiology", "Neurocardiology", "Cardiac anatomy"};
    QTest::newRow("start: only the first character must begin the title")
        << "cardio anatomy" << false << true << QStringList{"Cardiac anatomy"};
    // With fromBeginning the blank itself is the first character, and no title begins with one;
    // the next row shows that the same blank does no harm when searching anywhere.
    QTest::newRow("start: a leading blank") << " renal" << false << true << QStringList();
    QTest::newRow("anywhere: a leading blank")
        << " renal" << false << false << QStringList{"Renal physiology"};
    // A query without letters or digits finds nothing, unlike the empty query, which lists
    // everything.
    QTest::newRow("punctuation only") << "--" << true << true << QStringList();
}

void TestMindmaps::suggestions() {
    QFETCH(QString, query);
    QFETCH(bool, general);
    QFETCH(bool, fromBeginning);
    QFETCH(QStringList, expected);
    const ImageFileList images =
        imagesTitled({"Cardiology", "Neurocardiology", "Cardiac anatomy", "Renal physiology"});
    QStringList got;
    // The search returns positions in the image list, not titles. They are compared in the order
    // returned, so the order of the suggestions is checked too.
    for (int i : mindmapSuggestions(images, query, general, fromBeginning))
        got << images[i].title;
    QCOMPARE(got, expected);
}

void TestMindmaps::packageAddress_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("address"); // null: none
    QTest::newRow("a text") << QByteArray(R"({"mindmaps":"https://x.example/p.json"})")
                            << "https://x.example/p.json";
    QTest::newRow("missing") << QByteArray(R"({"ds_ver":"3"})") << QString();
    QTest::newRow("null") << QByteArray(R"({"mindmaps":null})") << QString();
    QTest::newRow("a number") << QByteArray(R"({"mindmaps":5})") << QString();
    QTest::newRow("an array body") << QByteArray(R"(["mindmaps"])") << QString();
    QTest::newRow("not JSON") << QByteArray("<html>") << QString();
}

void TestMindmaps::packageAddress() {
    QFETCH(QByteArray, body);
    QFETCH(QString, address);
    const std::optional<QString> got = mindmaps::packageAddressFrom(body);
    // A null address in the row stands for an empty optional. A body that is not JSON must give
    // that as well, not an exception, which would end the test here.
    QCOMPARE(got.has_value(), !address.isNull());
    if (got)
        QCOMPARE(*got, address);
}

void TestMindmaps::allowedUrls_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://raw.example.org/data/mindmaps.json" << true;
    QTest::newRow("HTTPS in capitals") << "HTTPS://raw.example.org/m.json" << true;
    QTest::newRow("loopback http") << "http://127.0.0.1:8765/refs/heads/main/mindmaps/package.json" << true;
    QTest::newRow("localhost http") << "http://localhost:8765/m.json" << true;
    QTest::newRow("IPv6 loopback http") << "http://[::1]:8765/m.json" << true;
    QTest::newRow("plain http elsewhere") << "http://raw.example.org/m.json" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("file with a host") << "file://127.0.0.1/etc/passwd" << false;
    QTest::newRow("ftp") << "ftp://example.org/m.json" << false;
    QTest::newRow("qrc") << "qrc:/assets/theme.json" << false;
    QTest::newRow("no host") << "https:///m.json" << false;
    QTest::newRow("relative") << "mindmaps/package.json" << false;
    // The host merely begins with the loopback address, so it has to be compared whole and not by
    // its start.
    QTest::newRow("loopback look-alike") << "http://127.0.0.1.example.org/m.json" << false;
}

void TestMindmaps::allowedUrls() {
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    // StrictMode keeps QUrl from repairing a malformed address, so the verdict is about the text
    // as written in the row.
    QCOMPARE(mindmaps::isAllowedPackageUrl(QUrl(url, QUrl::StrictMode)), allowed);
}

void TestMindmaps::packageCheck() {
    TestEnv env;
    QString error;
    QVERIFY(isMindmapPackageFile(encipher(packageOf(2)), &error));
    // A title listed twice is read once, with its last value, by the check as by the page.
    const QByteArray twice = R"({"Heart": "not base64!", "Lung": "AAEC", "Heart": "/w=="})";
    // The first "Heart" is not Base64 but the last one is, so the package passes; below, with the
    // two values in the opposite order, it is refused.
    QVERIFY2(isMindmapPackageFile(encipher(twice), &error), qPrintable(error));
    QCOMPARE(int(mindmaps::readPackage(twice).size()), 2);
    QVERIFY(!isMindmapPackageFile(encipher(R"({"Heart": "/w==", "Heart": "not base64!"})"), &error));
    for (const QByteArray& bad :
         {QByteArray("<html>Not found</html>"), encipher("[1]"), encipher("{\"a\":")}) {
        // Cleared for each package so that a message left by the one before cannot satisfy the
        // check below.
        error.clear();
        QVERIFY(!isMindmapPackageFile(bad, &error));
        QVERIFY(!error.isEmpty());
    }
}

// With nothing in the folder there is nothing to replace, so the download runs from start to end
// without the question.
void TestMindmaps::managerDownloadsIntoAMissingFolder() {
    Repo repo(packageOf(3));
    MindmapPackageManager manager(repo.http);
    QSignalSpy asked(&manager, &MindmapPackageManager::replaceConfirmationNeeded);
    QCOMPARE(manager.statusText(), QString("Ready to download"));
    QCOMPARE(download(manager), QString("Saved successfully!"));
    QCOMPARE(asked.count(), 0);
    QCOMPARE(readFile(mindmaps::packagePath()), packageOf(3)); // stored decrypted
    // One file in the listing also shows that the partial download did not stay beside the
    // finished package.
    QCOMPARE(QDir(mindmaps::folder()).entryList(QDir::Files), QStringList{"merged_texts.json"});
    QCOMPARE(manager.progressText(), QString("Progress: 100.00%"));
    QVERIFY(!manager.isDownloading());
    // The fetched configuration is kept as it came.
    QCOMPARE(readFile(mindmaps::remoteConfigCopy()), repo.config);
}

// The start of the status tells the stages apart: "Download failed: " when the transfer itself
// fails, "Saved failed: " when the body arrived whole but the check turned it down.
void TestMindmaps::managerKeepsOldPackageOnFailure_data() {
    QTest::addColumn<int>("status");          // served instead of the package when not 0
    QTest::addColumn<QByteArray>("body");     // the package body otherwise
    QTest::addColumn<qint64>("cutAfter");     // bytes sent before the connection closes, -1: all
    QTest::addColumn<QString>("statusStart"); // the manager's status
    QTest::newRow("error status") << 404 << QByteArray() << qint64(-1) << "Download failed: ";
    QTest::newRow("body cut short") << 0 << encipher(packageOf(40)) << qint64(100) << "Download failed: ";
    QTest::newRow("an error page with status 200")
        << 0 << QByteArray("<html>Not here</html>") << qint64(-1) << "Saved failed: ";
    QTest::newRow("decrypts but is an array") << 0 << encipher("[1, 2]") << qint64(-1) << "Saved failed: ";
    QTest::newRow("decrypts but is not JSON") << 0 << encipher("{\"a\":") << qint64(-1) << "Saved failed: ";
    // Packages the page could not show: no map at all, or a map whose picture is not a text.
    QTest::newRow("no mind maps") << 0 << encipher("{}") << qint64(-1) << "Saved failed: ";
    QTest::newRow("a map that is a number")
        << 0 << encipher(R"({"a map":5})") << qint64(-1) << "Saved failed: ";
    // The fault sits in the fourth of five maps, so a check that decoded only the first one would
    // let this package through.
    QTest::newRow("a later map not Base64")
        << 0 << encipher(packageOf(5, 4)) << qint64(-1) << "Saved failed: ";
}

void TestMindmaps::managerKeepsOldPackageOnFailure() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, cutAfter);
    QFETCH(QString, statusStart);
    Repo repo;
    // Without a body of its own a row keeps the package that Repo set.
    if (!body.isNull())
        repo.server.setBody(kPackagePath, body);
    TestHttpServer::Behaviour b;
    b.status = status;
    b.cutAfterBytes = cutAfter;
    repo.server.setBehaviour(kPackagePath, b);
    const QByteArray old = packageOf(2);
    QVERIFY(writeFile(mindmaps::packagePath(), old));

    MindmapPackageManager manager(repo.http);
    // The old package makes the manager ask before replacing, and without an answer download()
    // would never see an end.
    replaceWithoutAsking(manager);
    const QString ended = download(manager);
    // The status must be longer than its fixed start, which means that a reason follows it.
    QVERIFY2(ended.startsWith(statusStart) && ended.size() > statusStart.size(), qPrintable(ended));
    QCOMPARE(readFile(mindmaps::packagePath()), old);
    // Nothing of the failed body is left behind.
    QCOMPARE(QDir(mindmaps::folder()).entryList(QDir::Files), QStringList{"merged_texts.json"});
    QVERIFY(!manager.isBusy());
}

// A page closed mid-download leaves the one shared download running; a second page joins it instead of
// fetching the package again, and the old package stays until the new one is whole.
void TestMindmaps::managerClosedMidDownloadIsJoined() {
    Repo repo(packageOf(40));
    TestHttpServer::Behaviour slow;
    // The plain text of 40 maps is a little over 1,000 bytes. A body of that length takes about 17
    // chunks of 64 bytes, a third of a second, which leaves time to close the page in the middle.
    slow.chunkBytes = 64;
    slow.chunkDelayMs = 20;
    repo.server.setBehaviour(kPackagePath, slow);
    const QByteArray old = packageOf(2);
    QVERIFY(writeFile(mindmaps::packagePath(), old));

    // Made with new because the test destroys it while its download runs; the QPointer turns null
    // once that has happened.
    auto* manager = new MindmapPackageManager(repo.http);
    replaceWithoutAsking(*manager);
    QPointer<MindmapPackageManager> alive(manager);
    // The page closes as soon as part of the body is on disk.
    connect(manager, &MindmapPackageManager::changed, manager, [manager] {
        // This runs inside the manager's own signal, so the object may not be deleted on the spot;
        // deleteLater() waits until control is back in the event loop.
        if (manager->progress() > 0)
            manager->deleteLater();
    });
    manager->confirmDownload();
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000);
    QCOMPARE(readFile(mindmaps::packagePath()), old);

    MindmapPackageManager second(repo.http);
    replaceWithoutAsking(second);
    QCOMPARE(download(second), QString("Saved successfully!"));
    // A single request for two managers proves that the second joined the running transfer.
    QCOMPARE(repo.server.requestCount(kPackagePath), 1);
    QCOMPARE(readFile(mindmaps::packagePath()), packageOf(40));
    QCOMPARE(QDir(mindmaps::folder()).entryList(QDir::Files), QStringList{"merged_texts.json"});
}

// Two pages download at once: one transfer serves both, and neither can delete what the other writes.
void TestMindmaps::twoPagesShareOneDownload() {
    Repo repo(packageOf(12));
    TestHttpServer::Behaviour slow;
    slow.chunkBytes = 64;
    slow.chunkDelayMs = 5;
    repo.server.setBehaviour(kPackagePath, slow);
    const QUrl url = repo.server.url(kPackagePath);
    MindmapPackageManager first(repo.http);
    MindmapPackageManager second(repo.http);
    // Calling downloadFile directly skips set.json and the question, so both transfers are asked
    // for before the event loop runs again.
    first.downloadFile(url);
    second.downloadFile(url);
    QVERIFY(first.isDownloading() && second.isDownloading());
    QTRY_COMPARE_WITH_TIMEOUT(first.statusText(), QString("Saved successfully!"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(second.statusText(), QString("Saved successfully!"), 10000);
    QCOMPARE(repo.server.requestCount(kPackagePath), 1);
    QCOMPARE(readFile(mindmaps::packagePath()), packageOf(12));
    QCOMPARE(QDir(mindmaps::folder()).entryList(QDir::Files), QStringList{"merged_texts.json"});
}

// The package has a size limit of its own: past it the transfer stops with a message.
void TestMindmaps::managerStopsAtTheSizeLimit() {
    // The limit of 256 bytes is far below the 40 maps, whose plain text alone passes 1,000 bytes.
    Repo repo(packageOf(40), 256);
    const QByteArray old = packageOf(2);
    QVERIFY(writeFile(mindmaps::packagePath(), old));
    MindmapPackageManager manager(repo.http);
    replaceWithoutAsking(manager);
    QCOMPARE(download(manager), QString("Download failed: The file is larger than the limit of 256 bytes"));
    QCOMPARE(readFile(mindmaps::packagePath()), old);
    QCOMPARE(QDir(mindmaps::folder()).entryList(QDir::Files), QStringList{"merged_texts.json"});
}

void TestMindmaps::managerWithoutUsableAddress_data() {
    QTest::addColumn<QByteArray>("config"); // null: set.json answers 500
    QTest::addColumn<QString>("status");
    const QString none = MindmapPackageManager::kNoLinkText;
    const QString refused = MindmapPackageManager::kRefusedLinkText;
    // Two outcomes are kept apart: no address to be had from set.json, and an address that is
    // there but not allowed.
    QTest::newRow("no answer with 200") << QByteArray() << none;
    QTest::newRow("no mindmaps member") << QByteArray(R"({"ds_ver":"3"})") << none;
    QTest::newRow("a number") << QByteArray(R"({"mindmaps":7})") << none;
    QTest::newRow("a local file") << QByteArray(R"({"mindmaps":"file:///etc/hosts"})") << refused;
    QTest::newRow("plain http elsewhere")
        << QByteArray(R"({"mindmaps":"http://example.org/p.json"})") << refused;
}

void TestMindmaps::managerWithoutUsableAddress() {
    QFETCH(QByteArray, config);
    QFETCH(QString, status);
    Repo repo;
    if (config.isNull()) {
        TestHttpServer::Behaviour b;
        b.status = 500;
        repo.server.setBehaviour(kConfigPath, b);
    } else {
        repo.server.setBody(kConfigPath, config, "application/json");
    }
    const QByteArray old = packageOf(2);
    QVERIFY(writeFile(mindmaps::packagePath(), old));
    MindmapPackageManager manager(repo.http);
    QSignalSpy asked(&manager, &MindmapPackageManager::replaceConfirmationNeeded);
    QCOMPARE(download(manager), status);
    // Although a package is already stored, the question is not asked: the address is judged
    // first, and the package's path is never requested.
    QCOMPARE(asked.count(), 0);
    QCOMPARE(readFile(mindmaps::packagePath()), old);
    QCOMPARE(repo.server.requestCount(kPackagePath), 0);
}

void TestMindmaps::managerAsksBeforeReplacing() {
    Repo repo(packageOf(4));
    // No package is stored here, only a foreign file and a sub-folder, and the manager still asks:
    // any entry in the folder is enough for the question.
    QVERIFY(QDir().mkpath(mindmaps::folder() + "/keep"));
    QVERIFY(writeFile(mindmaps::folder() + "/notes.txt", "mine"));
    MindmapPackageManager manager(repo.http);
    QSignalSpy asked(&manager, &MindmapPackageManager::replaceConfirmationNeeded);
    manager.confirmDownload();
    QVERIFY(asked.wait(10000));
    // "Cancel": nothing more happens.
    QCOMPARE(manager.statusText(), QString("Fetching download link..."));
    QVERIFY(!manager.isBusy());
    QCOMPARE(repo.server.requestCount(kPackagePath), 0);

    // Answering "Download" means handing the address carried by the signal back to downloadFile;
    // set.json is not needed again.
    manager.downloadFile(asked.first().first().toUrl());
    QTRY_COMPARE_WITH_TIMEOUT(manager.statusText(), QString("Saved successfully!"), 10000);
    QCOMPARE(readFile(mindmaps::packagePath()), packageOf(4));
    QCOMPARE(readFile(mindmaps::folder() + "/notes.txt"), QByteArray("mine"));
    QVERIFY(QFileInfo(mindmaps::folder() + "/keep").isDir());
}

void TestMindmaps::managerIgnoresTapWhileFetching() {
    Repo repo;
    MindmapPackageManager manager(repo.http);
    manager.confirmDownload();
    // The manager is busy as soon as confirmDownload returns, before the event loop has run, so
    // the second tap is ignored and each path is requested once.
    QVERIFY(manager.isBusy());
    manager.confirmDownload();
    QTRY_COMPARE_WITH_TIMEOUT(manager.statusText(), QString("Saved successfully!"), 10000);
    QCOMPARE(repo.server.requestCount(kConfigPath), 1);
    QCOMPARE(repo.server.requestCount(kPackagePath), 1);
}

void TestMindmaps::managerDeletesFilesOnly() {
    TestEnv env;
    MindmapPackageManager manager(env.services().http());
    // prepareDelete reports the state of the folder and sets a status only where there is
    // something to say: a missing folder leaves "Ready to download" standing, an empty one is
    // named as having no files.
    QCOMPARE(manager.prepareDelete(), MindmapPackageManager::FolderState::Missing);
    QCOMPARE(manager.statusText(), QString("Ready to download"));

    QVERIFY(QDir().mkpath(mindmaps::folder()));
    QCOMPARE(manager.prepareDelete(), MindmapPackageManager::FolderState::Empty);
    QCOMPARE(manager.statusText(), QString("No files to delete."));

    QVERIFY(writeFile(mindmaps::packagePath(), packageOf(1)));
    // A partial download counts as one of the files and is deleted along with the package.
    QVERIFY(writeFile(mindmaps::downloadPath(), "partial"));
    QVERIFY(QDir().mkpath(mindmaps::folder() + "/sub"));
    QCOMPARE(manager.prepareDelete(), MindmapPackageManager::FolderState::HasEntries);
    manager.deleteAllFiles();
    QCOMPARE(manager.statusText(), QString("All files deleted successfully!"));
    QCOMPARE(QDir(mindmaps::folder()).entryList(QDir::Files), QStringList());
    // The sub-folder stays, so the folder still counts as not empty.
    QCOMPARE(MindmapPackageManager::folderState(), MindmapPackageManager::FolderState::HasEntries);
}

void TestMindmaps::sampleRepositoryPackage() {
    // The sample repository's set.json names a package that the build enciphered, and it holds pictures.
    const QString repo = QStringLiteral(TOLVANEX_BINARY_DIR "/repo/");
    const std::optional<QString> address = mindmaps::packageAddressFrom(readFile(repo + "set.json"));
    QVERIFY(address);
    const QUrl url(*address);
    QVERIFY(mindmaps::isAllowedPackageUrl(url));
    // Turns the web address into a path inside the sample folder:
    // /refs/heads/main/mindmaps/package.json becomes mindmaps/package.json.
    const QString path = url.path().remove(QRegularExpression("^/refs/heads/main/"));
    const AppConfig& c = AppConfig::current();
    // Deciphers with the key and vector of the current settings, so the build and the program must
    // agree on both.
    const Json package =
        mindmaps::parsePackage(checkMindmapPackage({readFile(repo + path), c.dataKey, c.dataIv}));
    QVERIFY(package.size() >= 10);
    for (auto it = package.begin(); it != package.end(); ++it) {
        const ImageFile image = mindmaps::decodeMember(it.key(), it.value());
        // A PNG file begins with the byte 0x89 and the letters PNG; the title in the message names
        // the picture that does not.
        QVERIFY2(image.bytes.startsWith("\x89PNG"), qPrintable(image.title));
    }
}

// Runs without a GUI but with a core application, whose event loop the signal waits and the local
// server depend on.
QTEST_GUILESS_MAIN(TestMindmaps)
#include "tst_mindmaps.moc"
