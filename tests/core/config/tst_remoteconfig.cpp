/*
 * Runs the configuration reader against a local HTTP server and checks the version texts it
 * handles. For each table row the test sets the body and behaviour of one address, starts a
 * request, and waits in the event loop until the callback has run. `fetch` hands over the whole
 * object or nothing, while `readVersion` hands over one checked text or an error. The remaining
 * tests call plain functions and send no request.
 */
#include "core/config/remoteconfig.h"
#include "core/net/httpclient.h"
#include "localhttp.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTest>
#include <memory>
#include <optional>

using namespace tolvanex;
using Behaviour = TestHttpServer::Behaviour;

// The settings the server publishes, fetched from the test HTTP server, and the checks on the
// version texts in them.
class TestRemoteConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this pair around every row, so each row starts with a fresh server and client.
    void init();
    void cleanup();

    void fetchRemoteConfig_data();
    void fetchRemoteConfig();
    void readVersion_data();
    void readVersion();
    void winVersionText_data();
    void winVersionText();
    void versionValidators_data();
    void versionValidators();

private:
    // Members are destroyed in reverse order, so this order gives the same sequence as `cleanup`:
    // client, manager, environment, server.
    std::unique_ptr<TestHttpServer> _server;
    std::unique_ptr<TestEnv> _env;
    std::unique_ptr<QNetworkAccessManager> _manager;
    std::unique_ptr<HttpClient> _http;
};

void TestRemoteConfig::init() {
    // If the check fails here, Qt Test skips the test function, so no test runs with a missing
    // client.
    QVERIFY(startLocalHttp(_server, _env, _manager, _http));
}

void TestRemoteConfig::cleanup() {
    // The client and its network manager go first, while the server still exists.
    _http.reset();
    _manager.reset();
    _env.reset();
    _server.reset();
}

void TestRemoteConfig::fetchRemoteConfig_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<bool>("yields");
    QTest::addColumn<QString>("message"); // a pattern of the console line

    QTest::newRow("object") << QByteArray(R"({"ds_ver":"12","win_ver":1.2})") << Behaviour{} << true
                            << QString();
    QTest::newRow("404") << QByteArray("{}") << Behaviour{.status = 404} << false
                         << "^Failed to fetch remote config: 404$";
    QTest::newRow("not JSON") << QByteArray("<html>") << Behaviour{} << false
                              << "^Error fetching remote config: Invalid JSON";
    QTest::newRow("not an object") << QByteArray(R"(["ds_ver"])") << Behaviour{} << false
                                   << "^Error fetching remote config: remote config must be a JSON object";
    // The wording for a broken connection is left open; only the prefix and some text after it are
    // required.
    QTest::newRow("no answer") << QByteArray("{}") << Behaviour{.dropBeforeBody = true} << false
                               << "^Error fetching remote config: .+";
    // A valid document, but far larger than any configuration: it is abandoned, never parsed on the UI
    // thread, whether or not its length was announced.
    const QByteArray huge = QByteArray(2 * HttpClient::kMaxDocumentBytes, ' ') + R"({"ds_ver":"12"})";
    // Leading blanks are valid JSON, so size alone is what makes this body fail: twice the limit
    // of 1048576 bytes, plus the object.
    QTest::newRow("too large") << huge << Behaviour{} << false
                               << "^Error fetching remote config: The answer is larger than 1048576 bytes$";
    // With no length announced, the excess can only be noticed by counting the bytes as they
    // arrive.
    QTest::newRow("too large, no length")
        << huge << Behaviour{.omitContentLength = true} << false
        << "^Error fetching remote config: The answer is larger than 1048576 bytes$";
    // The object is 15 bytes long, so the body is exactly `kMaxDocumentBytes`: a document of the
    // full limit is still accepted.
    QTest::newRow("just under the limit")
        << QByteArray(HttpClient::kMaxDocumentBytes - 15, ' ') + R"({"ds_ver":"12"})" << Behaviour{} << true
        << QString();
}

void TestRemoteConfig::fetchRemoteConfig() {
    QFETCH(QByteArray, body);
    QFETCH(Behaviour, behaviour);
    QFETCH(bool, yields);
    QFETCH(QString, message);
    // Body and behaviour must be in place before the request starts.
    _server->setBody("/main/set.json", body, "application/json");
    _server->setBehaviour("/main/set.json", behaviour);
    if (!message.isEmpty()) {
        // A bad HTTP status is logged as information, the other failures as warnings.
        // `ignoreMessage` also makes the test fail if the expected line never appears, so the type
        // has to be right.
        const QtMsgType type = message.contains("Failed") ? QtInfoMsg : QtWarningMsg;
        QTest::ignoreMessage(type, QRegularExpression(message));
    }

    // An empty `config` is a valid outcome, so a separate flag tells that the callback has run.
    bool called = false;
    std::optional<Json> config;
    RemoteConfig::fetch(*_http, this, [&](std::optional<Json> c) {
        called = true;
        config = std::move(c);
    });
    QTRY_VERIFY_WITH_TIMEOUT(called, 10000);
    QCOMPARE(config.has_value(), yields);
    if (yields)
        QCOMPARE(QString::fromStdString((*config)["ds_ver"].get<std::string>()), QString("12"));
}

void TestRemoteConfig::readVersion_data() {
    QTest::addColumn<QByteArray>("body");
    // With 0 the server answers normally, as the rows that yield a value show.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error"); // a pattern

    QTest::newRow("text") << QByteArray(R"({"ds_ver":"12","sds_ver":"7"})") << 0 << "ds_ver"
                          << "12"
                          << "";
    QTest::newRow("saudi key") << QByteArray(R"({"ds_ver":"12","sds_ver":"7"})") << 0 << "sds_ver"
                               << "7"
                               << "";
    QTest::newRow("404") << QByteArray("{}") << 404 << "ds_ver"
                         << ""
                         << "^Failed to load version info$";
    // Unlike `winVersionText`, this reader takes no numbers: 12 without quotes is an error.
    QTest::newRow("number") << QByteArray(R"({"ds_ver":12})") << 0 << "ds_ver"
                            << ""
                            << "must be a text";
    QTest::newRow("null") << QByteArray(R"({"ds_ver":null})") << 0 << "ds_ver"
                          << ""
                          << "must be a text";
    // An absent key gets a message of its own, different from the one for null.
    QTest::newRow("missing") << QByteArray(R"({"sds_ver":"7"})") << 0 << "ds_ver"
                             << ""
                             << "missing key";
    QTest::newRow("not JSON") << QByteArray("ds_ver=12") << 0 << "ds_ver"
                              << ""
                              << "Invalid JSON";
    QTest::newRow("not an object") << QByteArray("\"12\"") << 0 << "ds_ver"
                                   << ""
                                   << "JSON object";
    // The text becomes part of a file name and an address.
    QTest::newRow("path in text") << QByteArray(R"({"ds_ver":"../../x"})") << 0 << "ds_ver"
                                  << ""
                                  << "not a version number";
    // An ordinary conversion to int would accept "+12", so the characters themselves have to be
    // checked.
    QTest::newRow("signed") << QByteArray(R"({"ds_ver":"+12"})") << 0 << "ds_ver"
                            << ""
                            << "not a version number";
}

void TestRemoteConfig::readVersion() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, error);
    _server->setBody("/main/set.json", body, "application/json");
    _server->setBehaviour("/main/set.json", Behaviour{.status = status});

    bool called = false;
    std::optional<QString> gotValue;
    QString gotError;
    RemoteConfig::readVersion(*_http, key.toStdString(), this,
                              [&](std::optional<QString> v, QString e, bool) {
                                  called = true;
                                  gotValue = v;
                                  gotError = e;
                              });
    QTRY_VERIFY_WITH_TIMEOUT(called, 10000);
    // An empty pattern marks a row that must succeed. Value and error exclude each other: success
    // leaves the error empty, failure leaves the value unset.
    if (error.isEmpty()) {
        QCOMPARE(gotValue, std::optional<QString>(value));
        QCOMPARE(gotError, QString());
    } else {
        QVERIFY(!gotValue);
        // The pattern may match any part of the message unless the row anchors it.
        QVERIFY2(gotError.contains(QRegularExpression(error)), qPrintable(gotError));
    }
}

void TestRemoteConfig::winVersionText_data() {
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("text");
    // An absent or null `win_ver` counts as version 1.
    QTest::newRow("absent") << QByteArray(R"({"ds_ver":"12"})") << "1";
    QTest::newRow("null") << QByteArray(R"({"win_ver":null})") << "1";
    QTest::newRow("number 2") << QByteArray(R"({"win_ver":2})") << "2";
    // The number must come out in its short form, not with the extra digits of its binary value.
    QTest::newRow("number 1.1") << QByteArray(R"({"win_ver":1.1})") << "1.1";
    QTest::newRow("text") << QByteArray(R"({"win_ver":"1.2.3"})") << "1.2.3";
}

void TestRemoteConfig::winVersionText() {
    QFETCH(QByteArray, config);
    QFETCH(QString, text);
    QCOMPARE(RemoteConfig::winVersionText(json::parse(config)), text);
}

// A data set version is one plain number; a program version may also have dotted parts. Each text
// accepted as the former here is accepted as the latter too.
void TestRemoteConfig::versionValidators_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dataSet");
    QTest::addColumn<bool>("program");
    QTest::newRow("12") << "12" << true << true;
    QTest::newRow("0") << "0" << true << true;
    QTest::newRow("dotted") << "1.2.10" << false << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("blank") << " 12" << false << false;
    QTest::newRow("sign") << "-1" << false << false;
    QTest::newRow("letters") << "1.x" << false << false;
    QTest::newRow("empty part") << "1..2" << false << false;
    QTest::newRow("trailing dot") << "1." << false << false;
    QTest::newRow("leading dot") << ".1" << false << false;
    QTest::newRow("script") << "1&del x" << false << false;
    QTest::newRow("path") << "../1" << false << false;
    // Unicode classes these as digits, so the check must be limited to 0 to 9.
    QTest::newRow("arabic digits") << QString::fromUtf8("\u0661\u0662") << false << false;
    // 1234567890 would still fit a 32-bit int; the limit is on length. Nine digits reach at most
    // 999999999, so an accepted part of that length cannot overflow.
    QTest::newRow("too long for an int") << "1234567890" << false << false;
    QTest::newRow("nine digits") << "123456789" << true << true;
    QTest::newRow("too many parts") << "1.2.3.4.5.6.7.8.9" << false << false;
}

void TestRemoteConfig::versionValidators() {
    QFETCH(QString, text);
    QFETCH(bool, dataSet);
    QFETCH(bool, program);
    QCOMPARE(VersionText::isDataSetVersion(text), dataSet);
    QCOMPARE(VersionText::isProgramVersion(text), program);
}

// Creates a QCoreApplication without a GUI; the network requests need its event loop.
QTEST_GUILESS_MAIN(TestRemoteConfig)
#include "tst_remoteconfig.moc"
