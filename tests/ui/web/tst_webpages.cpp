#include "core/storage/paths.h"
#include "core/web/bookmarks.h"
#include "core/web/browserstyle.h"
#include "testenv.h"
#include "testhttpserver.h"
#include "ui/common/favouritesdialog.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/appbar.h"
#include "ui/kit/snackbar.h"
#include "ui/web/browserprofile.h"
#include "ui/web/browsertabbar.h"
#include "ui/web/pagedialogoverlay.h"
#include "ui/web/websitelistpage.h"
#include "ui/web/webviewpage.h"
#include "ui/workspaces/floatingmode.h"
#include "ui/workspaces/pagecatalogue.h"
#include "ui/workspaces/productivemode.h"
#include "uitesthelpers.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWheelEvent>
#include <functional>
#include <memory>

using namespace tolvanex;

namespace {

constexpr int kLoadMs = 30000; // a first web view starts the engine, which is slow on a busy machine

QByteArray pngIcon() {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(QColor(0, 137, 123));
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

QByteArray html(const QString& title, const QString& body, const QString& head = QString()) {
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>%3</head>"
                          "<body>%2</body></html>")
        .arg(title, body, head)
        .toUtf8();
}

// Runs a script in the page's own world and hands back its result once the engine answers.
QVariant evaluate(QWebEngineView* view, const QString& script) {
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    view->page()->runJavaScript(script, QWebEngineScript::MainWorld, [result, done](const QVariant& v) {
        *result = v;
        *done = true;
    });
    if (!QTest::qWaitFor([&] { return *done; }, kLoadMs))
        qWarning("script did not answer: %s", qPrintable(script));
    return *result;
}

QWidget* contentOf(QWebEngineView* view) {
    return view->focusProxy() ? view->focusProxy() : view;
}

// Input that reaches a page before its engine takes input (a page just shown, a busy machine) is dropped
// without a word. The pointer is moved over the page, which is harmless, until the page itself says it saw
// it: from then on a click or a key reaches the page.
bool waitUntilThePageTakesInput(QWebEngineView* view, QPoint at) {
    evaluate(view, "window.__tolvanexSawPointer = false; addEventListener('mousemove', function () {"
                   " window.__tolvanexSawPointer = true; }, {once: true});");
    QWidget* target = contentOf(view);
    for (int attempt = 0; attempt < 60; ++attempt) {
        const QPointF to = at + QPoint(attempt % 2, 0);
        QMouseEvent move(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        if (QTest::qWaitFor([&] { return evaluate(view, "window.__tolvanexSawPointer === true").toBool(); },
                            500))
            return true;
    }
    return false;
}

// A real click of the user on an element of the page, so that the engine sees a user gesture.
void clickElement(QWebEngineView* view, const QString& id) {
    const QVariantList box =
        evaluate(view, QString("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                               "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                           .arg(id))
            .toList();
    const QPoint at(int(box.value(0).toDouble()), int(box.value(1).toDouble()));
    if (!waitUntilThePageTakesInput(view, at))
        qWarning("the page took no input");
    QTest::mouseClick(contentOf(view), Qt::LeftButton, {}, at);
}

// A scheme the engine knows and would load: registered before the engine starts and served by a handler
// on the browser's profile. Only the browser's own navigation rule keeps pages from reaching it.
constexpr char kProbeScheme[] = "tolvanex-probe";

class ProbeSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    QList<QUrl> requested;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        requested << job->requestUrl();
        auto* body = new QBuffer(job);
        body->setData("<html><head><title>Probe</title></head><body>reached</body></html>");
        body->open(QIODevice::ReadOnly);
        job->reply("text/html", body);
    }
};

void registerProbeScheme() {
    QWebEngineUrlScheme scheme(kProbeScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Clicks a text field of the page and types into it as a user would; true once the page says it has seen
// the user.
bool typeAsTheUser(QWebEngineView* view, const QString& id, const QString& text) {
    clickElement(view, id);
    QTest::keyClicks(contentOf(view), text);
    return QTest::qWaitFor([&] { return evaluate(view, "navigator.userActivation.hasBeenActive").toBool(); },
                           kLoadMs);
}

AlertDialog* openAlert(QWidget* window) {
    for (ModalOverlay* d : ModalOverlay::openDialogs(window))
        if (auto* a = qobject_cast<AlertDialog*>(d); a && a->isOpen())
            return a;
    return nullptr;
}

template <typename T> T* openDialog(QWidget* window) {
    for (ModalOverlay* d : ModalOverlay::openDialogs(window))
        if (auto* t = qobject_cast<T*>(d); t && t->isOpen())
            return t;
    return nullptr;
}

BrowserWebPage* browserPage(WebViewPage* page, const QString& tabId) {
    QWebEngineView* view = page->webView(tabId);
    return view ? qobject_cast<BrowserWebPage*>(view->page()) : nullptr;
}

// Runs `act` once the tab's page next asks a question that waits, from inside the wait (the test's own
// code is below the wait on the stack until the question has its answer).
void whenAsked(WebViewPage* page, const QString& tabId, std::function<void(PageDialogOverlay*)> act) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        page, &WebViewPage::questionWaiting, page,
        [page, tabId, act, connection](const QString& asking) {
            if (asking != tabId)
                return;
            QObject::disconnect(*connection);
            act(page->pageDialog(tabId));
        },
        Qt::QueuedConnection);
}

// Answers the tab's next question, with a prompt's text.
void answerNext(WebViewPage* page, const QString& tabId, bool ok, const QString& text = QString(),
                QStringList* seen = nullptr) {
    whenAsked(page, tabId, [ok, text, seen](PageDialogOverlay* d) {
        if (seen)
            *seen << d->message() + "|" + (d->promptField()->isVisible() ? d->promptField()->text() : "-");
        if (!text.isEmpty())
            d->promptField()->setText(text);
        QTest::mouseClick(ok ? d->okButton() : d->cancelButton(), Qt::LeftButton);
    });
}

// The button of an open dialog's action, by its text.
QPushButton* dialogButton(QWidget* in, const QString& text) {
    for (ModalOverlay* d : ModalOverlay::openDialogs(in))
        if (auto* b = d->findChild<QPushButton*>(AlertDialog::buttonObjectName(text)); b && d->isOpen())
            return b;
    return nullptr;
}

// Makes the window the one the keyboard types into (on X11 without a window manager too).
bool takeTheKeys(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

Page* plainPage(const QString& name) {
    auto* p = new Page;
    p->setObjectName(name);
    return p;
}

// How the test leaves the browser page: its way out, and where the browser is found.
enum class WayOut {
    AppBarBack,
    ModeTab,
    ProductiveExit,
    ProductiveExitByReturn,
    FloatingWindow,
    FloatingExit,
    FloatingExitByReturn
};

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

} // namespace

Q_DECLARE_METATYPE(WayOut)

class TestWebPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void browsesTabsAndHistory();
    void darkModeStylesPagesAndOutlivesThePage();
    void webContentStaysInsideTheWeb();
    void externalOpenTakesWebAddressesOnly();
    void tabLimitCompactBarAndOverview();
    void bookmarksAddListOpenDelete();
    void websiteListReturnsTheChosenSite();
    void websiteListRowsInfoAndErrors();
    void navigationRuleRefusesWhatTheEngineWouldLoad();
    void javascriptLinkRunsAsThePagesOwnScript();
    void downloadsAreRefusedWithAWord();
    void zoomIsOff();
    void engineStartsWhenFirstUsed();
    void backgroundAndRightToLeftTabsHavePreviews();
    void bookmarkDeleteFailureKeepsTheQuestionOpen();
    void returnOnAClearingQuestionKeepsTheData_data();
    void returnOnAClearingQuestionKeepsTheData();
    void closingWithTheOverviewOrADialogOpenEndsQuietly();
    void pagesGetTheUsersAnswers();
    void aPageKeepsItsStorageAndItsDialogsEndWithIt();
    void leavingAPageThatAsksWaitsForTheUser();
    void everyWayOutEndsAWait_data();
    void everyWayOutEndsAWait();
    void aTabNotShownIsAnsweredAndSaysSo();
    void escapeBelongsToThePage();
    void everyWayOutOfTheBrowserAsks_data();
    void everyWayOutOfTheBrowserAsks();
    void theQuestionBeforeLeavingIsAnsweredByKeys_data();
    void theQuestionBeforeLeavingIsAnsweredByKeys();
    void theOverviewMakesWayForTheQuestion();
    void aSlowLeaveHandlerStillHearsStay_data();
    void aSlowLeaveHandlerStillHearsStay();
    void aCloseAskedAgainIsNotTakenByTheEnginesLateAgreement();
    void aPageThatDoesNotAnswerCanBeLeft();
    void turningToAnotherTabAnswersTheWaitingQuestion();
    void aLongPromptDefaultIsReturnedWhole();
    void aWayOutRightAfterStayIsAskedAgain_data();
    void aWayOutRightAfterStayIsAskedAgain();

private:
    // Pushes a browser on a fresh window and waits for its start page.
    WebViewPage* openBrowser(QSize size = QSize(1000, 760));
    bool waitForLoad(WebViewPage* page, const QString& path);
    // Opens the test server's page `file` in the current tab and types "note" into its field, as the user.
    bool openAndType(WebViewPage* page, const QString& file);

    // One profile for the whole run, in a folder of its own: the engine writes to it in the background,
    // also after a page has gone, so it must not live in a folder that each test removes.
    QTemporaryDir _profileDir;
    std::shared_ptr<QWebEngineProfile> _profile;
    ProbeSchemeHandler _probe;
    std::unique_ptr<TestHttpServer> _server;
    std::unique_ptr<TestEnv> _env;
    TestWindow _w;
};

void TestWebPages::initTestCase() {
    QVERIFY(_profileDir.isValid());
    Paths::redirectForTests(_profileDir.path());
    _profile = acquireBrowserProfile();
    Paths::redirectForTests(QString());
    QVERIFY(_profile->persistentStoragePath().startsWith(_profileDir.path()));
    _profile->installUrlSchemeHandler(kProbeScheme, &_probe);
    _server = std::make_unique<TestHttpServer>();
    QVERIFY(_server->listen());
    _server->setBody("/start.html", html("Start", "<h1>Start</h1>"), "text/html; charset=utf-8");
    _server->setBody(
        "/a.html",
        html("Page A",
             "<p>A</p><a id='b' href='/b.html'>B</a> <a id='mail' href='mailto:desk@example.org'>mail</a>"
             " <a id='blank' target='_blank' href='/c.html'>C</a>",
             "<link rel='icon' href='/icon.png'>"),
        "text/html; charset=utf-8");
    _server->setBody("/b.html", html("Page B", "<p>B</p>"), "text/html; charset=utf-8");
    _server->setBody("/c.html", html("Page C", "<p>C</p>"), "text/html; charset=utf-8");
    _server->setBody("/search", html("Results", "<p>results</p>"), "text/html; charset=utf-8");
    _server->setBody("/icon.png", pngIcon(), "image/png");
    _server->setBody("/probe.html",
                     html("Probe links",
                          "<a id='probe' href='tolvanex-probe:link'>probe</a>"
                          " <a id='redirect' href='/redirect'>redirect</a>"
                          " <a id='js' href=\"javascript:void(document.title='Ran')\">script</a>"
                          " <a id='text' href=\"javascript:'<p id=replaced>replaced</p>'\">text</a>"
                          " <a id='file' href='/report.bin'>report</a>"
                          " <a id='named' href='/b.html' download='b.html'>save</a>"),
                     "text/html; charset=utf-8");
    _server->setBody("/frame.html", html("Frame", "<iframe id='f' src='tolvanex-probe:frame'></iframe>"),
                     "text/html; charset=utf-8");
    TestHttpServer::Behaviour redirect;
    redirect.status = 302;
    redirect.location = "tolvanex-probe:redirected";
    _server->setBehaviour("/redirect", redirect);
    _server->setBody("/report.bin", QByteArray(2048, 'x'), "application/octet-stream");
    // Pages that ask without end once loaded: each answer brings the next question.
    const QList<std::pair<QString, QString>> loops = {
        {"/alerts.html", "for (var n = 1; ; n++) alert('Again ' + n);"},
        {"/confirms.html", "while (!confirm('Sure?')) {}"},
        {"/prompts.html", "while (prompt('Name?', 'x') === null) {}"}};
    for (const auto& [path, script] : loops)
        _server->setBody(path,
                         html("Loop", "<p>loop</p>",
                              "<script>addEventListener('load', function () { setTimeout(function () {" +
                                  script + "}, 0); });</script>"),
                         "text/html; charset=utf-8");
    _server->setBody("/items.html",
                     html("Items",
                          "<button id='del' onclick=\"document.title = confirm('Delete this item?') ?"
                          " 'Deleted' : 'Kept'\">Delete</button>"
                          "<button id='name' onclick=\"document.title = 'Hello ' + prompt('Your name?',"
                          " 'Guest')\">Name</button>"
                          "<button id='two' onclick=\"document.title = [confirm('One?'), confirm('Two?')]"
                          ".join()\">Two</button>"
                          "<form id='form' action='/sent.html' onsubmit=\"return confirm('Send the form?')\">"
                          "<input name='q' value='1'><button id='send'>Send</button></form>"),
                     "text/html; charset=utf-8");
    _server->setBody("/sent.html", html("Sent", "<p>sent</p>"), "text/html; charset=utf-8");
    _server->setBody(
        "/signin.html",
        html("Sign in", "<p>in</p>",
             "<script>sessionStorage.setItem('user', 'Sara'); addEventListener('load', function () {"
             " setTimeout(function () { alert('Signed in'); }, 0); });</script>"),
        "text/html; charset=utf-8");
    _server->setBody("/leave.html",
                     html("Leave", "<input id='field'>",
                          "<script>addEventListener('beforeunload', function (e) { e.preventDefault();"
                          " e.returnValue = ''; });</script>"),
                     "text/html; charset=utf-8");
    // Keeps what the user typed, and counts the Esc presses it hears; the second one leaves slowly.
    const QString keepsTyped = "<script>var escs = 0; addEventListener('keydown', function (e) {"
                               " if (e.key === 'Escape') escs++; });"
                               " addEventListener('beforeunload', function (e) { %1 e.preventDefault();"
                               " e.returnValue = ''; });</script>";
    _server->setBody("/keeps.html", html("Keeps", "<input id='field'>", keepsTyped.arg("")),
                     "text/html; charset=utf-8");
    _server->setBody("/slow.html",
                     html("Slow", "<input id='field'>",
                          keepsTyped.arg("var until = Date.now() + 1500; while (Date.now() < until) {}")),
                     "text/html; charset=utf-8");
    _server->setBody("/hangs.html",
                     html("Hangs", "<input id='field'>",
                          "<script>addEventListener('beforeunload', function () {"
                          " var until = Date.now() + 8000; while (Date.now() < until) {} });</script>"),
                     "text/html; charset=utf-8");
    _server->setBody("/tall.html", html("Tall", "<div style='height:5000px'>tall</div>"),
                     "text/html; charset=utf-8");
    // Written right to left: the writing, and a red block, sit at the right.
    _server->setBody("/rtl.html",
                     "<!DOCTYPE html><html dir='rtl'><head><meta charset='utf-8'><title>RTL</title></head>"
                     "<body style='margin:0'><div style='width:40%;height:2000px;background:#f00'></div>"
                     "</body></html>",
                     "text/html; charset=utf-8");
}

void TestWebPages::cleanupTestCase() {
    _profile.reset();
}

void TestWebPages::init() {
    globalWebDarkMode = false;
    _probe.requested.clear();
    const QString base = _server->baseUrl();
    _env = std::make_unique<TestEnv>(base, [base](AppConfig& c) {
        c.startPage = base + "start.html";
        c.webSearchUrl = base + "search?q=";
    });
    // The tab says a page does not answer only when a test has the time pass.
    _env->fakes().clock.holdFrom = WebViewPage::kNoAnswerMs;
    _server->clearRequests();
}

void TestWebPages::cleanup() {
    _w = TestWindow{};
    _env.reset();
    globalWebDarkMode = false;
}

WebViewPage* TestWebPages::openBrowser(QSize size) {
    _w = makeTestWindow(size);
    auto* page = new WebViewPage(_env->services());
    QSignalSpy loaded(page, &WebViewPage::tabLoadFinished);
    _w.nav->push(page);
    if (!loaded.wait(kLoadMs))
        qWarning("start page did not load");
    return page;
}

bool TestWebPages::openAndType(WebViewPage* page, const QString& file) {
    page->navigateToUrl(_server->url(file).toString());
    return waitForLoad(page, "/" + file) && typeAsTheUser(page->currentWebView(), "field", "note");
}

bool TestWebPages::waitForLoad(WebViewPage* page, const QString& path) {
    const bool ok = QTest::qWaitFor(
        [&] {
            const WebViewTab* t = page->tabs().current();
            return t && !t->isLoading && QUrl(t->url).path() == path;
        },
        kLoadMs);
    if (!ok && page->tabs().current())
        qWarning("tab at %s, loading %d, view at %s", qPrintable(page->tabs().current()->url),
                 int(page->tabs().current()->isLoading),
                 qPrintable(page->currentWebView()->url().toString()));
    return ok;
}

void TestWebPages::browsesTabsAndHistory() {
    WebViewPage* page = openBrowser();
    QVERIFY(!page->isCompact());
    const QString start = _server->url("start.html").toString();
    QCOMPARE(page->tabs().count(), 1);
    QVERIFY(page->tabs().current()->id.startsWith("tab_0_"));
    QTRY_COMPARE(page->tabs().current()->title, QString("Start"));
    QCOMPARE(page->addressField()->text(), start);

    // Typed address, then a link, then back.
    page->addressField()->setText(_server->url("a.html").toString());
    QTest::keyClick(page->addressField(), Qt::Key_Return);
    QVERIFY(waitForLoad(page, "/a.html"));
    QTRY_COMPARE(page->tabs().current()->title, QString("Page A"));
    const QString first = page->tabs().current()->id;
    QTRY_VERIFY_WITH_TIMEOUT(!page->siteIcon(first).isNull(), kLoadMs); // the engine's own icon
    QVERIFY(page->tabs().current()->faviconUrl.endsWith("/icon.png"));
    clickElement(page->currentWebView(), "b");
    QVERIFY(waitForLoad(page, "/b.html"));
    QTRY_COMPARE(page->tabs().current()->title, QString("Page B"));
    QTest::mouseClick(page->toolbarButton("backButton"), Qt::LeftButton);
    QVERIFY(waitForLoad(page, "/a.html"));
    QCOMPARE(page->addressField()->text(), _server->url("a.html").toString());

    // Words go to the search engine, blanks as "+".
    page->addressField()->setText("  amoxicillin dose children ");
    QTest::mouseClick(page->appBar()->findChild<QToolButton*>("navigateButton"), Qt::LeftButton);
    QCOMPARE(page->addressField()->text(), _server->baseUrl() + "search?q=amoxicillin+dose+children");
    QVERIFY(waitForLoad(page, "/search"));
    QTest::mouseClick(page->toolbarButton("backButton"), Qt::LeftButton);
    QVERIFY(waitForLoad(page, "/a.html"));

    // This machine's own server, typed with its port and no scheme, opens over http.
    page->addressField()->setText(QString("127.0.0.1:%1/b.html").arg(_server->port()));
    QTest::keyClick(page->addressField(), Qt::Key_Return);
    QVERIFY(waitForLoad(page, "/b.html"));
    QCOMPARE(page->addressField()->text(), _server->url("b.html").toString());
    page->goBack();
    QVERIFY(waitForLoad(page, "/a.html"));

    // A new tab is blank; the first keeps its page and history without a reload.
    const int aRequests = _server->requestCount("/a.html");
    QTest::mouseClick(page->toolbarButton("addTabButton"), Qt::LeftButton);
    QCOMPARE(page->tabs().count(), 2);
    QCOMPARE(page->tabs().currentIndex(), 1);
    QCOMPARE(page->tabs().current()->title, QString("New Tab"));
    QCOMPARE(page->addressField()->text(), QString());
    QVERIFY(page->tabs().current()->id.startsWith("tab_1_"));
    page->addressField()->setText("typed but not sent");
    QList<QWidget*> items = page->desktopTabStrip()->items();
    QCOMPARE(items.size(), 2);
    QVERIFY(items[0]->findChild<QToolButton*>("closeTab")); // two tabs: both closable
    QTest::mouseClick(items[0], Qt::LeftButton, {}, QPoint(20, items[0]->height() / 2));
    QCOMPARE(page->tabs().currentIndex(), 0);
    QCOMPARE(page->addressField()->text(), _server->url("a.html").toString());
    QCOMPARE(page->currentWebView()->url(), _server->url("a.html"));
    QVERIFY(page->currentWebView()->history()->canGoForward());
    QCOMPARE(_server->requestCount("/a.html"), aRequests);

    // Tapping the current tab again puts its address back over typed text.
    page->addressField()->setText("half typed");
    items = page->desktopTabStrip()->items();
    QTest::mouseClick(items[0], Qt::LeftButton, {}, QPoint(20, items[0]->height() / 2));
    QCOMPARE(page->addressField()->text(), _server->url("a.html").toString());

    // Closing the blank tab leaves one, which has no close button.
    const QString blankId = page->tabs().tabs()[1].id;
    QTest::mouseClick(items[1]->findChild<QToolButton*>("closeTab"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(page->tabs().count(), 1, kLoadMs); // each page agrees to go
    QVERIFY(!page->webView(blankId));
    items = page->desktopTabStrip()->items();
    QCOMPARE(items.size(), 1);
    QVERIFY(!items[0]->findChild<QToolButton*>("closeTab"));
}

void TestWebPages::darkModeStylesPagesAndOutlivesThePage() {
    WebViewPage* page = openBrowser();
    const QString background = "getComputedStyle(document.body).backgroundColor";
    QCOMPARE(evaluate(page->currentWebView(), background).toString(), QString("rgba(0, 0, 0, 0)"));
    QTest::mouseClick(page->toolbarButton("darkModeButton"), Qt::LeftButton);
    QVERIFY(globalWebDarkMode);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(page->currentWebView(), background).toString(),
                              QString("rgb(0, 0, 0)"), kLoadMs);
    QCOMPARE(evaluate(page->currentWebView(), "getComputedStyle(document.body).color").toString(),
             QString("rgb(255, 255, 255)"));
    // Off again: black on white, not the page's own colours.
    page->toggleDarkMode();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(page->currentWebView(), background).toString(),
                              QString("rgb(255, 255, 255)"), kLoadMs);
    page->toggleDarkMode();

    // The switch outlives the page: a new browser's start page turns dark when it has loaded.
    _w = TestWindow{};
    QVERIFY(globalWebDarkMode);
    WebViewPage* again = openBrowser();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(again->currentWebView(), background).toString(),
                              QString("rgb(0, 0, 0)"), kLoadMs);
}

void TestWebPages::webContentStaysInsideTheWeb() {
    WebViewPage* page = openBrowser();
    RecordingUrlLauncher& launcher = _env->fakes().urlLauncher;
    QWebEngineSettings* settings = page->currentWebView()->page()->settings();
    QVERIFY(!settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
    QVERIFY(!settings->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
    QVERIFY(!settings->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    QVERIFY(settings->testAttribute(QWebEngineSettings::JavascriptEnabled));

    page->navigateToUrl(_server->url("a.html").toString());
    QVERIFY(waitForLoad(page, "/a.html"));
    QWebEngineView* view = page->currentWebView();

    // A link to another program's scheme asks first; "Cancel" hands nothing over.
    clickElement(view, "mail");
    QTRY_VERIFY_WITH_TIMEOUT(openAlert(_w.window.get()), kLoadMs);
    AlertDialog* ask = openAlert(_w.window.get());
    bool named = false;
    for (QLabel* l : ask->findChildren<QLabel*>())
        named |= l->text().contains("mailto:desk@example.org");
    QVERIFY(named);
    QTest::mouseClick(ask->button(0), Qt::LeftButton);
    QVERIFY(launcher.launched.isEmpty());
    clickElement(view, "mail");
    QTRY_VERIFY_WITH_TIMEOUT(openAlert(_w.window.get()), kLoadMs);
    QTest::mouseClick(openAlert(_w.window.get())->button(1), Qt::LeftButton);
    QCOMPARE(launcher.launched, QList<QUrl>{QUrl("mailto:desk@example.org")});

    // Local files, inline documents and scripts opened by the page go nowhere, and ask nothing.
    for (const QString& target : {QString("file:///etc/hostname"), QString("data:text/html,<b>inline</b>"),
                                  QString("view-source:") + _server->url("b.html").toString()})
        evaluate(view, QString("location.href = '%1'").arg(target));
    // A script may not open a window on its own.
    QCOMPARE(evaluate(view, QString("window.open('%1') === null").arg(_server->url("b.html").toString())),
             QVariant(true));
    // The next load the page is allowed shows that none of the above went anywhere.
    evaluate(view, QString("location.href = '%1'").arg(_server->url("c.html").toString()));
    QVERIFY(waitForLoad(page, "/c.html"));
    QCOMPARE(page->tabs().count(), 1);
    QCOMPARE(_server->requestCount("/b.html"), 0);
    QVERIFY(!openAlert(_w.window.get()));
    QCOMPARE(launcher.launched.size(), 1);
    QCOMPARE(view->history()->count(), 3); // start, a, c
}

void TestWebPages::externalOpenTakesWebAddressesOnly() {
    WebViewPage* page = openBrowser();
    RecordingUrlLauncher& launcher = _env->fakes().urlLauncher;
    QToolButton* external = page->toolbarButton("externalButton");

    page->addressField()->setText("https://www.who.int/typed-not-sent");
    QTest::mouseClick(external, Qt::LeftButton);
    QCOMPARE(launcher.launched, QList<QUrl>{QUrl("https://www.who.int/typed-not-sent")});

    for (const QString& refused : {QString("mailto:desk@example.org"),
                                   QString("file:///C:/Windows/system32/calc.exe"), QString("www.who.int")}) {
        SnackBar::clear(page);
        page->addressField()->setText(refused);
        QTest::mouseClick(external, Qt::LeftButton);
        QCOMPARE(SnackBar::history(page), QStringList{"Could not open the URL in an external browser"});
        QCOMPARE(SnackBar::records(page).first().durationMs, 4000);
    }
    QCOMPARE(launcher.launched.size(), 1);

    // Nothing typed: nothing happens; a launcher that fails is reported.
    SnackBar::clear(page);
    page->addNewTab();
    QTest::mouseClick(external, Qt::LeftButton);
    QVERIFY(SnackBar::history(page).isEmpty());
    launcher.succeed = false;
    page->addressField()->setText("https://www.who.int/");
    QTest::mouseClick(external, Qt::LeftButton);
    QCOMPARE(SnackBar::history(page), QStringList{"Could not open the URL in an external browser"});
}

void TestWebPages::tabLimitCompactBarAndOverview() {
    WebViewPage* page = openBrowser(QSize(500, 780));
    QVERIFY(page->isCompact());
    QCOMPARE(page->compactTabBar()->positionText(), QString("1/1"));
    for (int i = 1; i < 10; ++i)
        QTest::mouseClick(page->toolbarButton("addTabButton"), Qt::LeftButton);
    QCOMPARE(page->tabs().count(), 10);
    QCOMPARE(page->compactTabBar()->positionText(), QString("10/10"));
    QCOMPARE(page->compactTabBar()->titleText(), QString("New Tab"));
    page->chooseMenuItem(1); // the menu's "New Tab", one too many
    QCOMPARE(page->tabs().count(), 10);
    QCOMPARE(SnackBar::history(page), QStringList{"Maximum tab limit reached (10)"});
    QCOMPARE(SnackBar::records(page).first().durationMs, 2000);
    for (int i = 9; i >= 3; --i)
        page->closeTabByIndex(i);
    QTRY_COMPARE_WITH_TIMEOUT(page->tabs().count(), 3, kLoadMs); // each page agrees to go
    page->switchTab(2);
    QCOMPARE(page->compactTabBar()->positionText(), QString("3/3"));

    // The overview: a card per tab; a badge closes, a tap switches and closes the sheet.
    page->switchTab(0);
    QTest::mouseClick(page->compactTabBar()->findChild<QToolButton*>("tabOverviewButton"), Qt::LeftButton);
    TabOverviewSheet* sheet = page->tabOverview();
    QVERIFY(sheet && sheet->isOpen());
    QCOMPARE(sheet->headerText(), QString("Tabs (3)"));
    QCOMPARE(sheet->cards().size(), 3);
    QTest::mouseClick(sheet->cards()[1]->findChild<QToolButton*>("closeBadge"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(page->tabs().count(), 2, kLoadMs); // once its page agrees to go
    QTRY_COMPARE(sheet->cards().size(), 2);
    QCOMPARE(sheet->headerText(), QString("Tabs (2)"));
    QTest::mouseClick(sheet->cards()[1], Qt::LeftButton, {}, QPoint(40, 120));
    QCOMPARE(page->tabs().currentIndex(), 1);
    QTRY_VERIFY(!page->tabOverview());
    QCOMPARE(page->compactTabBar()->positionText(), QString("2/2"));

    // With one tab left the badge does nothing.
    page->closeTabByIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(page->tabs().count(), 1, kLoadMs);
    page->showMobileTabOverview();
    QTest::mouseClick(page->tabOverview()->cards()[0]->findChild<QToolButton*>("closeBadge"), Qt::LeftButton);
    QCOMPARE(page->tabs().count(), 1);
    page->tabOverview()->dismiss();

    // Wide again: the strip.
    _w.window->resize(1000, 780);
    QTRY_VERIFY(!page->isCompact());
}

void TestWebPages::bookmarksAddListOpenDelete() {
    WebViewPage* page = openBrowser();
    const QString aUrl = _server->url("a.html").toString();
    page->navigateToUrl(aUrl);
    QVERIFY(waitForLoad(page, "/a.html"));
    QTRY_COMPARE(page->tabs().current()->title, QString("Page A"));

    QTest::mouseClick(page->toolbarButton("addBookmarkButton"), Qt::LeftButton);
    AlertDialog* add = openAlert(_w.window.get());
    QVERIFY(add);
    QCOMPARE(add->objectName(), QString("addBookmarkDialog"));
    auto* name = add->findChild<QLineEdit*>("bookmarkNameField");
    QCOMPARE(name->text(), QString("Page A"));
    QCOMPARE(name->placeholderText(), QString("Enter bookmark name"));
    name->setText("Guideline A");
    QTest::mouseClick(add->button(1), Qt::LeftButton);
    settleWrites(); // the bookmarks' writer has answered
    QCOMPARE(SnackBar::history(page).last(), QString("Bookmark saved successfully!"));
    QCOMPARE(SnackBar::records(page).last().durationMs, 500);
    const QString written = QString(R"({"Guideline A":"%1"})").arg(aUrl);
    QCOMPARE(readAll(bookmarks::path()), written);

    // The same address again is refused before a name is asked for.
    QTest::mouseClick(page->toolbarButton("addBookmarkButton"), Qt::LeftButton);
    QVERIFY(!openAlert(_w.window.get()));
    QCOMPARE(SnackBar::history(page).last(), QString("This website is already in your bookmarks!"));

    // A blank tab has nothing to bookmark, typed text or not.
    page->addNewTab();
    page->addBookmark();
    QCOMPARE(SnackBar::history(page).last(), QString("Cannot bookmark empty URL"));
    page->addressField()->setText("bnf.nice.org.uk");
    page->addBookmark();
    QCOMPARE(SnackBar::history(page).last(), QString("Cannot bookmark empty tab"));
    page->closeTabByIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(page->tabs().count(), 1, kLoadMs);

    // Typed text without a scheme is saved with "https://", whatever the tab shows.
    QVERIFY(bookmarks::add("NICE", "https://www.nice.org.uk/").outcome == bookmarks::Saved::Ok);
    page->addressField()->setText("bnf.nice.org.uk/drugs");
    page->addBookmark();
    add = openAlert(_w.window.get());
    QVERIFY(add);
    auto* bnfName = add->findChild<QLineEdit*>("bookmarkNameField");
    bnfName->setText("BNF");
    QTest::keyClick(bnfName, Qt::Key_Return); // Return saves, as "Save" does
    settleWrites();
    QCOMPARE(bookmarks::addressOf(bookmarks::load().value(), "BNF"),
             QString("https://bnf.nice.org.uk/drugs"));

    // The list: filtered by lower-case text, a tap opens the address in the current tab.
    QTest::mouseClick(page->toolbarButton("bookmarksButton"), Qt::LeftButton);
    auto* dialog = openDialog<FavouritesDialog>(_w.window.get());
    QVERIFY(dialog);
    QCOMPARE(dialog->shownNames(), QStringList({"Guideline A", "NICE", "BNF"}));
    dialog->searchField()->setText("NIC");
    QCOMPARE(dialog->shownNames(), QStringList({"NICE"}));
    dialog->searchField()->setText("gui");
    QCOMPARE(dialog->shownNames(), QStringList({"Guideline A"}));
    QListWidget* list = dialog->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).topLeft() + QPoint(20, 10));
    QTRY_VERIFY(!openDialog<FavouritesDialog>(_w.window.get()));
    QCOMPARE(page->addressField()->text(), aUrl);

    // Deleting asks first, then rewrites the file and closes the list.
    page->showBookmarksDialog();
    dialog = openDialog<FavouritesDialog>(_w.window.get());
    list = dialog->list();
    auto* remove = list->itemWidget(list->item(1))->findChild<QToolButton*>("deleteButton");
    QTest::mouseClick(remove, Qt::LeftButton);
    AlertDialog* ask = openAlert(_w.window.get());
    QVERIFY(ask);
    QCOMPARE(ask->objectName(), QString("deleteBookmarkDialog"));
    bool asked = false;
    for (QLabel* l : ask->findChildren<QLabel*>())
        asked |= l->text() == QString("Are you sure you want to delete the bookmark \"NICE\"?");
    QVERIFY(asked);
    QTest::mouseClick(ask->button(1), Qt::LeftButton);
    settleWrites(); // the bookmarks' writer has answered
    QTRY_VERIFY(!openDialog<FavouritesDialog>(_w.window.get()));
    QCOMPARE(bookmarks::names(bookmarks::load().value()), QStringList({"Guideline A", "BNF"}));

    // Another program saves a bookmark while the list is open: back in the window it shows, and a
    // delete after that keeps it.
    page->showBookmarksDialog();
    dialog = openDialog<FavouritesDialog>(_w.window.get());
    QVERIFY(bookmarks::add(QStringLiteral("Elsewhere"), aUrl).outcome == bookmarks::Saved::Ok);
    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(_w.window.get(), &activated);
    QCOMPARE(dialog->shownNames(), QStringList({"Guideline A", "BNF", "Elsewhere"}));
    list = dialog->list();
    QTest::mouseClick(list->itemWidget(list->item(1))->findChild<QToolButton*>("deleteButton"),
                      Qt::LeftButton);
    QTest::mouseClick(openAlert(_w.window.get())->button(1), Qt::LeftButton);
    settleWrites(); // the bookmarks' writer has answered
    QTRY_VERIFY(!openDialog<FavouritesDialog>(_w.window.get()));
    QCOMPARE(bookmarks::names(bookmarks::load().value()), QStringList({"Guideline A", "Elsewhere"}));
}

void TestWebPages::websiteListReturnsTheChosenSite() {
    WebViewPage* page = openBrowser();
    QTest::mouseClick(page->toolbarButton("websiteListButton"), Qt::LeftButton);
    auto* list = qobject_cast<WebsiteListPage*>(_w.nav->top());
    QVERIFY(list);
    QCOMPARE(list->title(), QString("Select a Website"));
    QTRY_VERIFY(list->catalogue().ok());
    // The back button: the current tab stays as it is.
    _w.nav->pop();
    QTRY_COMPARE(_w.nav->top(), page);
    QCOMPARE(page->tabs().current()->url, _server->url("start.html").toString());

    // A chosen site comes back and opens through the address bar's rules.
    page->openWebsiteList();
    list = qobject_cast<WebsiteListPage*>(_w.nav->top());
    list->choose(QString("localhost:%1/b.html").arg(_server->port()));
    QTRY_COMPARE(_w.nav->top(), page);
    // A host of this machine's own gets http.
    QCOMPARE(page->addressField()->text(), QString("http://localhost:%1/b.html").arg(_server->port()));
    QVERIFY(waitForLoad(page, "/b.html"));
}

void TestWebPages::websiteListRowsInfoAndErrors() {
    const QString dir = _env->root();
    QFile sites(dir + "/sites.json");
    QVERIFY(sites.open(QIODevice::WriteOnly));
    sites.write(
        R"({"References": {"Drug Label Search": "https://dailymed.nlm.nih.gov/", "Nested": {"Deep Site": "https://deep.example/"}, "n": 1}, "Alone": 5})");
    sites.close();
    QFile info(dir + "/info.json");
    QVERIFY(info.open(QIODevice::WriteOnly));
    info.write(R"({"druglabelsearch": {"info": "Official labels."}})");
    info.close();

    _w = makeTestWindow();
    auto* host = new Page;
    _w.nav->push(host);
    auto* page = new WebsiteListPage(dir + "/sites.json", dir + "/info.json");
    QVariant result;
    bool closed = false;
    QSignalSpy loaded(page, &WebsiteListPage::loaded);
    _w.nav->push(page, [&](const QVariant& r) {
        result = r;
        closed = true;
    });
    // The catalogue is read on a worker.
    QTRY_COMPARE(loaded.count(), 1);
    QCOMPARE(loaded.first().first().toBool(), true);
    QVERIFY(page->pageLoad().readThread());
    QVERIFY(page->pageLoad().readThread() != page->thread());
    auto headers = page->findChildren<QWidget*>("categoryHeader");
    QCOMPARE(headers.size(), 2); // "Alone" (a number) shows nothing
    QCOMPARE(headers[0]->accessibleName(), QString("References"));
    QWidget* children = headers[0]->parentWidget()->findChild<QWidget*>("categoryChildren");
    QVERIFY(!children->isVisibleTo(page)); // collapsed at first
    QTest::mouseClick(headers[0], Qt::LeftButton);
    QVERIFY(children->isVisibleTo(page));
    auto rows = page->findChildren<QWidget*>("siteRow");
    QCOMPARE(rows.size(), 2);
    QWidget* row = rows[0]->accessibleName() == "Drug Label Search" ? rows[0] : rows[1];

    QTest::mouseClick(row->findChild<QToolButton*>("infoButton"), Qt::LeftButton);
    QTRY_VERIFY(openAlert(_w.window.get()));
    AlertDialog* dialog = openAlert(_w.window.get());
    bool described = false;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        described |= l->text() == "Official labels.";
    QVERIFY(described);
    dialog->dismiss();
    QTRY_VERIFY(!openAlert(_w.window.get()));
    page->showInfo("Deep Site");
    QTRY_VERIFY(openAlert(_w.window.get()));
    dialog = openAlert(_w.window.get());
    bool notFound = false;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        notFound |= l->text() == "The information for the selected category is not available.";
    QVERIFY(notFound);
    dialog->dismiss();

    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    QTRY_VERIFY(closed);
    QCOMPARE(result.toString(), QString("https://dailymed.nlm.nih.gov/"));

    auto* broken = new WebsiteListPage(dir + "/missing.json");
    QSignalSpy brokenLoaded(broken, &WebsiteListPage::loaded);
    _w.nav->push(broken);
    QTRY_COMPARE(brokenLoaded.count(), 1);
    QCOMPARE(brokenLoaded.first().first().toBool(), false);
    auto* error = broken->findChild<QLabel*>("websiteListError");
    QVERIFY(error);
    QVERIFY2(error->text().startsWith("Error: Cannot read " + dir + "/missing.json"),
             qPrintable(error->text()));
}

void TestWebPages::navigationRuleRefusesWhatTheEngineWouldLoad() {
    WebViewPage* page = openBrowser();
    RecordingUrlLauncher& launcher = _env->fakes().urlLauncher;
    page->navigateToUrl(_server->url("probe.html").toString());
    QVERIFY(waitForLoad(page, "/probe.html"));
    QWebEngineView* view = page->currentWebView();
    const auto askedFor = [&](const QString& address) {
        if (!QTest::qWaitFor([&] { return openAlert(_w.window.get()) != nullptr; }, kLoadMs))
            return false;
        AlertDialog* ask = openAlert(_w.window.get());
        bool named = false;
        for (QLabel* l : ask->findChildren<QLabel*>())
            named |= l->text().contains(address);
        QTest::mouseClick(ask->button(0), Qt::LeftButton); // "Cancel"
        return named;
    };

    // Another program's scheme that the engine itself would serve: asked for, never loaded; the same for
    // a server's redirect into it and for a script that goes there without any click.
    clickElement(view, "probe");
    QVERIFY(askedFor("tolvanex-probe:link"));
    clickElement(view, "redirect");
    QVERIFY(askedFor("tolvanex-probe:redirected"));
    QCOMPARE(_server->requestCount("/redirect"), 1);
    evaluate(view, "location.href = 'tolvanex-probe:script'");
    QVERIFY(askedFor("tolvanex-probe:script"));
    // The page's own inline document (blob:), which the engine would open, goes nowhere and asks nothing.
    auto* tabPage = qobject_cast<BrowserWebPage*>(view->page());
    QSignalSpy refused(tabPage, &BrowserWebPage::navigationRefused);
    evaluate(view, "location.href = URL.createObjectURL(new Blob(['<title>Blob</title>inline'], "
                   "{type: 'text/html'}))");
    QTRY_VERIFY_WITH_TIMEOUT(!refused.isEmpty(), kLoadMs);
    QCOMPARE(refused.first().first().toUrl().scheme(), QString("blob"));
    // A frame of the page may not reach the scheme either, and nobody is asked.
    page->navigateToUrl(_server->url("frame.html").toString());
    QVERIFY(waitForLoad(page, "/frame.html"));
    QCOMPARE(evaluate(view, "document.getElementById('f') !== null"), QVariant(true));

    page->navigateToUrl(_server->url("c.html").toString());
    QVERIFY(waitForLoad(page, "/c.html"));
    QVERIFY(_probe.requested.isEmpty());
    QVERIFY(!openAlert(_w.window.get()));
    QVERIFY(launcher.launched.isEmpty());
    QCOMPARE(view->history()->count(), 4); // start, probe, frame, c: no blob page, no probe page
    QVERIFY(page->tabs().current()->title != QString("Blob"));
}

void TestWebPages::javascriptLinkRunsAsThePagesOwnScript() {
    WebViewPage* page = openBrowser();
    page->navigateToUrl(_server->url("probe.html").toString());
    QVERIFY(waitForLoad(page, "/probe.html"));
    // Not a navigation: the link's script runs in the page, which stays where it is.
    clickElement(page->currentWebView(), "js");
    QTRY_COMPARE_WITH_TIMEOUT(page->currentWebView()->title(), QString("Ran"), kLoadMs);
    QCOMPARE(page->currentWebView()->url(), _server->url("probe.html"));
    // A script that ends in a text: the text takes the page's place, at the same address.
    clickElement(page->currentWebView(), "text");
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(page->currentWebView(), "document.getElementById('replaced') !== null"), QVariant(true),
        kLoadMs);
    QCOMPARE(page->currentWebView()->url(), _server->url("probe.html"));
    QCOMPARE(page->currentWebView()->history()->count(), 2);
    QVERIFY(!openAlert(_w.window.get()));
}

void TestWebPages::downloadsAreRefusedWithAWord() {
    WebViewPage* page = openBrowser();
    page->navigateToUrl(_server->url("probe.html").toString());
    QVERIFY(waitForLoad(page, "/probe.html"));
    // A file the server sends as a download, and a link that asks to save its page.
    for (const char* link : {"file", "named"}) {
        SnackBar::clear(page);
        clickElement(page->currentWebView(), link);
        QTRY_COMPARE_WITH_TIMEOUT(SnackBar::history(page), QStringList{"The browser does not download files"},
                                  kLoadMs);
        QCOMPARE(SnackBar::records(page).first().durationMs, 3000);
    }
    QCOMPARE(page->currentWebView()->url(), _server->url("probe.html"));
    QCOMPARE(page->tabs().count(), 1);
    const QString downloads = _profile->downloadPath();
    QVERIFY(!QFile::exists(downloads + "/report.bin") && !QFile::exists(downloads + "/b.html"));
}

// A page that has not been painted yet has its tab but no engine; the first use starts it, and the tab
// then loads as it would have: the start page, then the address typed.
void TestWebPages::engineStartsWhenFirstUsed() {
    WebViewPage page(_env->services());
    QCOMPARE(int(page.tabs().tabs().size()), 1);
    QVERIFY(!page.findChild<QWebEngineView*>());
    page.navigateToUrl(_server->baseUrl() + "b.html");
    QCOMPARE(page.findChildren<QWebEngineView*>().size(), 1);
    QVERIFY(page.profile());
    QTRY_COMPARE_WITH_TIMEOUT(page.currentWebView()->url().toString(), _server->baseUrl() + "b.html",
                              kLoadMs);
    QCOMPARE(page.tabs().tabs().size(), size_t(1));
}

void TestWebPages::zoomIsOff() {
    WebViewPage* page = openBrowser();
    page->navigateToUrl(_server->url("tall.html").toString());
    QVERIFY(waitForLoad(page, "/tall.html"));
    QWebEngineView* view = page->currentWebView();
    QWidget* content = contentOf(view);
    const int width = evaluate(view, "window.innerWidth").toInt();
    QVERIFY(width > 0);
    const QPoint at(content->width() / 2, content->height() / 2);
    const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
        QWheelEvent e(at, content->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(content, &e);
    };
    content->setFocus();
    for (int i = 0; i < 3; ++i) {
        wheel(Qt::ControlModifier);
        QTest::keyClick(content, Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(content, Qt::Key_Equal, Qt::ControlModifier);
    }
    QTest::keyClick(content, Qt::Key_Minus, Qt::ControlModifier);
    // A plain turn of the wheel scrolls; once it has, every earlier event has reached the page.
    wheel(Qt::NoModifier);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(view, "window.scrollY").toDouble() > 0, kLoadMs);
    QCOMPARE(evaluate(view, "window.innerWidth").toInt(), width);
    QCOMPARE(view->zoomFactor(), 1.0);
}

void TestWebPages::backgroundAndRightToLeftTabsHavePreviews() {
    WebViewPage* page = openBrowser(QSize(500, 780));
    QVERIFY(page->isCompact());
    // A second tab starts a page and is left at once: the page loads behind the first tab.
    page->addNewTab();
    const QString id = page->tabs().current()->id;
    page->navigateToUrl(_server->url("rtl.html").toString());
    page->switchTab(0);
    // Whatever was taken on leaving, the loaded page gets its own picture.
    const qint64 onLeaving = page->screenshot(id).cacheKey();
    QTRY_VERIFY_WITH_TIMEOUT(
        !page->tabs().tabs()[1].isLoading && page->tabs().tabs()[1].title == QString("RTL"), kLoadMs);
    QTRY_VERIFY_WITH_TIMEOUT(!page->screenshot(id).isNull() && page->screenshot(id).cacheKey() != onLeaving,
                             kLoadMs);
    QVERIFY(page->tabs().tabs()[1].hasScreenshot);
    QVERIFY(!page->currentWebView()->isHidden());
    QVERIFY(page->webView(id)->isVisible() && !page->webView(id)->isEnabled()); // drawn, takes no input
    QTRY_VERIFY_WITH_TIMEOUT(page->isRightToLeft(id), kLoadMs);
    QVERIFY(!page->isRightToLeft(page->tabs().tabs()[0].id));
    QCOMPARE(page->tabs().currentIndex(), 0);

    // A preview covers its card from the side where the page begins.
    QImage shot(400, 300, QImage::Format_RGB32);
    shot.fill(Qt::white);
    for (int y = 0; y < 300; ++y)
        for (int x = 200; x < 400; ++x)
            shot.setPixelColor(x, y, QColor(0xff, 0, 0));
    TabLook ltr;
    ltr.title = "LTR";
    ltr.url = "https://example.org/";
    ltr.screenshot = QPixmap::fromImage(shot);
    TabLook rtl = ltr;
    rtl.title = "RTL";
    rtl.rightToLeft = true;
    auto* sheet = new TabOverviewSheet(_w.window.get());
    sheet->setTabs({ltr, rtl});
    sheet->open();
    QTRY_VERIFY(sheet->cards().size() == 2 && sheet->cards()[1]->width() > 0);
    const auto middle = [](QWidget* card) {
        const QImage img = card->grab().toImage();
        return QColor(img.pixel(img.width() / 2, img.height() * 2 / 3));
    };
    QCOMPARE(middle(sheet->cards()[0]), QColor(Qt::white));
    QCOMPARE(middle(sheet->cards()[1]), QColor(0xff, 0, 0));
    sheet->dismiss();
}

void TestWebPages::bookmarkDeleteFailureKeepsTheQuestionOpen() {
    WebViewPage* page = openBrowser();
    QVERIFY(bookmarks::add("NICE", "https://www.nice.org.uk/").outcome == bookmarks::Saved::Ok);
    page->showBookmarksDialog();
    auto* dialog = openDialog<FavouritesDialog>(_w.window.get());
    QVERIFY(dialog);
    // The file turns unreadable behind the open list.
    QFile file(bookmarks::path());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{\"NICE\":");
    file.close();
    QListWidget* list = dialog->list();
    QTest::mouseClick(list->itemWidget(list->item(0))->findChild<QToolButton*>("deleteButton"),
                      Qt::LeftButton);
    AlertDialog* ask = openAlert(_w.window.get());
    QVERIFY(ask);
    QTest::mouseClick(ask->button(1), Qt::LeftButton); // "Delete" fails
    settleWrites();                                    // the bookmarks' writer has answered
    QVERIFY(ask->isOpen());
    QVERIFY(dialog->isOpen());
    QCOMPARE(readAll(bookmarks::path()), QString("{\"NICE\":"));
    // Readable again: the same question deletes and closes both.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"NICE":"https://www.nice.org.uk/","BNF":"https://bnf.nice.org.uk/"})");
    file.close();
    QTest::mouseClick(ask->button(1), Qt::LeftButton);
    settleWrites(); // the bookmarks' writer has answered
    QTRY_VERIFY(!openAlert(_w.window.get()));
    QTRY_VERIFY(!openDialog<FavouritesDialog>(_w.window.get()));
    QCOMPARE(bookmarks::names(bookmarks::load().value()), QStringList{"BNF"});
}

// Each question of the browser whose action deletes or clears: Return presses "Cancel" or "No", never
// the action, which shows in the danger colour ("Yes" of "Yes", "No" too, though it comes first).
void TestWebPages::returnOnAClearingQuestionKeepsTheData_data() {
    QTest::addColumn<int>("menuItem"); // 0: a bookmark's delete button
    QTest::addColumn<QString>("action");
    QTest::newRow("Delete Bookmark") << 0 << "Delete";
    QTest::newRow("Clear Cookies") << 2 << "Yes";
    QTest::newRow("Clear Cache and Cookies") << 3 << "Yes";
}

void TestWebPages::returnOnAClearingQuestionKeepsTheData() {
    QFETCH(int, menuItem);
    QFETCH(QString, action);
    WebViewPage* page = openBrowser();
    QVERIFY(bookmarks::add("NICE", "https://www.nice.org.uk/").outcome == bookmarks::Saved::Ok);
    const QString stored = readAll(bookmarks::path());
    QSignalSpy cleared(page, &WebViewPage::browsingDataCleared);
    if (menuItem == 0) {
        page->showBookmarksDialog();
        auto* list = openDialog<FavouritesDialog>(_w.window.get())->list();
        QTest::mouseClick(list->itemWidget(list->item(0))->findChild<QToolButton*>("deleteButton"),
                          Qt::LeftButton);
    } else {
        page->chooseMenuItem(menuItem);
    }
    AlertDialog* ask = openAlert(_w.window.get());
    QVERIFY(ask);
    const QString failure = returnOnDestructiveQuestion(ask, action);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(cleared.count(), 0);
    QCOMPARE(readAll(bookmarks::path()), stored);
    if (menuItem == 0) // the list stays, with the bookmark
        QCOMPARE(openDialog<FavouritesDialog>(_w.window.get())->shownNames(), QStringList{"NICE"});
}

void TestWebPages::closingWithTheOverviewOrADialogOpenEndsQuietly() {
    // The narrow window, where the overview is how tabs are seen: the window closes with it open.
    WebViewPage* page = openBrowser(QSize(500, 780));
    page->addNewTab();
    QTest::mouseClick(page->compactTabBar()->findChild<QToolButton*>("tabOverviewButton"), Qt::LeftButton);
    QVERIFY(page->tabOverview());
    _w = TestWindow{};

    // The page closes with the overview open: the overview goes with it.
    _w = makeTestWindow(QSize(500, 780));
    _w.nav->push(new Page);
    page = new WebViewPage(_env->services());
    _w.nav->push(page);
    page->showMobileTabOverview();
    QPointer<TabOverviewSheet> sheet = page->tabOverview();
    QVERIFY(sheet);
    QPointer<WebViewPage> gone(page);
    _w.nav->pop();
    QTRY_VERIFY(!gone);
    QTRY_VERIFY(!sheet);
    QVERIFY(ModalOverlay::openDialogs(_w.window.get()).isEmpty());

    // The window closes with the bookmarks list and its question open, and with the bookmark dialog.
    QVERIFY(bookmarks::add("NICE", "https://www.nice.org.uk/").outcome == bookmarks::Saved::Ok);
    page = openBrowser(QSize(500, 780));
    page->showBookmarksDialog();
    QListWidget* list = openDialog<FavouritesDialog>(_w.window.get())->list();
    QTest::mouseClick(list->itemWidget(list->item(0))->findChild<QToolButton*>("deleteButton"),
                      Qt::LeftButton);
    QVERIFY(openAlert(_w.window.get()));
    _w = TestWindow{};
    page = openBrowser(QSize(500, 780));
    page->navigateToUrl(_server->url("a.html").toString());
    QVERIFY(waitForLoad(page, "/a.html"));
    page->addBookmark();
    QVERIFY(openAlert(_w.window.get()));
    _w = TestWindow{};
    QCOMPARE(bookmarks::names(bookmarks::load().value()), QStringList{"NICE"});
}

// Ordinary pages' questions wait for the user's answer, whichever it is: a delete behind confirm, a
// prompt with its default text, two confirms in one click, a form that confirms before it is sent.
void TestWebPages::pagesGetTheUsersAnswers() {
    WebViewPage* page = openBrowser();
    const QString id = page->tabs().current()->id;
    page->navigateToUrl(_server->url("items.html").toString());
    QVERIFY(waitForLoad(page, "/items.html"));
    QWebEngineView* view = page->currentWebView();
    const auto click = [&](const QString& button) {
        view->page()->runJavaScript(QString("document.getElementById('%1').click()").arg(button));
    };
    QStringList seen;
    answerNext(page, id, true, QString(), &seen);
    click("del");
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("Deleted"), kLoadMs);
    answerNext(page, id, false, QString(), &seen);
    click("del");
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("Kept"), kLoadMs);
    QCOMPARE(seen, QStringList({"Delete this item?|-", "Delete this item?|-"}));
    QVERIFY(!page->pageDialog(id)->isVisible());

    seen.clear();
    answerNext(page, id, true, "Sara", &seen);
    click("name");
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("Hello Sara"), kLoadMs);
    answerNext(page, id, false, QString(), &seen);
    click("name");
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("Hello null"), kLoadMs);
    QCOMPARE(seen, QStringList({"Your name?|Guest", "Your name?|Guest"}));

    // Both questions of one click are seen and answered, each its own way.
    seen.clear();
    whenAsked(page, id, [&](PageDialogOverlay* d) {
        seen << d->message() + "|-";
        answerNext(page, id, false, QString(), &seen); // the second comes as soon as the first is answered
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    click("two");
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("true,false"), kLoadMs);
    QCOMPARE(seen, QStringList({"One?|-", "Two?|-"}));

    // The form: "Cancel" keeps it, "OK" sends it.
    seen.clear();
    answerNext(page, id, false, QString(), &seen);
    click("send");
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, kLoadMs);
    QCOMPARE(_server->requestCount("/sent.html"), 0);
    answerNext(page, id, true, QString(), &seen);
    click("send");
    QVERIFY(waitForLoad(page, "/sent.html"));
}

// A page that asked a dialog is still the tab's own page when the tab goes elsewhere: its session storage
// is there; its dialog ends with it.
void TestWebPages::aPageKeepsItsStorageAndItsDialogsEndWithIt() {
    WebViewPage* page = openBrowser();
    const QString id = page->tabs().current()->id;
    QPointer<BrowserWebPage> web = browserPage(page, id);
    answerNext(page, id, true);
    page->navigateToUrl(_server->url("signin.html").toString());
    QVERIFY(waitForLoad(page, "/signin.html"));
    QTRY_VERIFY_WITH_TIMEOUT(web->dialogCount() == 1 && !web->isWaiting(), kLoadMs);
    page->navigateToUrl(_server->url("b.html").toString());
    QVERIFY(waitForLoad(page, "/b.html"));
    QCOMPARE(browserPage(page, id), web.data());
    QCOMPARE(evaluate(page->currentWebView(), "sessionStorage.getItem('user')").toString(), QString("Sara"));

    // An alert, then the page goes to another host: the alert is not left over that host's page.
    const QString other = QString("http://localhost:%1/c.html").arg(_server->port());
    _server->setBody("/hop.html",
                     html("Hop", "<p>hop</p>",
                          "<script>addEventListener('load', function () { setTimeout(function () {"
                          " alert('Going'); location.href = '" +
                              other + "'; }, 0); });</script>"),
                     "text/html; charset=utf-8");
    answerNext(page, id, true);
    page->navigateToUrl(_server->url("hop.html").toString());
    QTRY_VERIFY_WITH_TIMEOUT(page->tabs().current()->url == other && !page->tabs().current()->isLoading,
                             kLoadMs);
    QVERIFY(!page->pageDialog(id)->isVisible());
}

// Before a page that asks is left, the user is asked "Leave this page?": "Stay" keeps it and what was
// typed in it, "Leave" leaves; so for a typed address, reload, Back and closing the tab.
void TestWebPages::leavingAPageThatAsksWaitsForTheUser() {
    WebViewPage* page = openBrowser();
    const QString id = page->tabs().current()->id;
    // A page the user has not used leaves without asking: its tab closes as any other.
    page->addNewTab();
    page->navigateToUrl(_server->url("leave.html").toString());
    QVERIFY(waitForLoad(page, "/leave.html"));
    const QString unused = page->tabs().current()->id;
    QObject::connect(page, &WebViewPage::questionWaiting, page, [](const QString&) { QFAIL("asked"); });
    page->closeTabByIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(page->tabs().count(), 1, kLoadMs);
    QVERIFY(!page->pageDialog(unused));
    QObject::disconnect(page, &WebViewPage::questionWaiting, page, nullptr);

    page->navigateToUrl(_server->url("leave.html").toString());
    QVERIFY(waitForLoad(page, "/leave.html"));
    // The page asks only once the user has used it.
    QVERIFY(typeAsTheUser(page->currentWebView(), "field", "note"));
    QWebEngineView* view = page->currentWebView();
    const auto fieldText = [&] {
        return evaluate(view, "document.getElementById('field').value").toString();
    };
    QStringList titles;
    // Return stays as Esc does: leaving would lose what was typed.
    const auto stay = [&](Qt::Key key = Qt::Key_Return) {
        whenAsked(page, id, [&titles, key](PageDialogOverlay* d) {
            titles << d->title() + "|" + d->okButton()->text() + "|" + d->cancelButton()->text();
            QTest::keyClick(d, key);
        });
    };
    // Each time the page stays with what was typed. The page answers a script only once it has taken
    // the answer, and the engine hears that it stays before the script's result: until then the engine
    // would take a second way out as part of the first, and cancel it with it, unasked.
    const auto stayedWithTheText = [&](int asked) {
        return QTest::qWaitFor([&] { return titles.size() == asked; }, kLoadMs) &&
               fieldText() == QLatin1String("note") && waitForLoad(page, "/leave.html");
    };
    stay();
    page->navigateToUrl(_server->url("b.html").toString());
    QVERIFY(stayedWithTheText(1));
    stay(Qt::Key_Escape);
    page->reload();
    QVERIFY(stayedWithTheText(2));
    stay();
    page->goBack();
    QVERIFY(stayedWithTheText(3));
    QCOMPARE(titles, QStringList(3, "Leave this page?|Leave|Stay"));
    QCOMPARE(_w.nav->top(), page);

    // Closing the tab asks too, and so it stays, also when asked again; "Leave" then closes it.
    page->addNewTab();
    page->switchTab(0);
    for (int asked : {4, 5}) {
        stay();
        page->closeTabByIndex(0);
        QVERIFY(stayedWithTheText(asked));
        QCOMPARE(page->tabs().count(), 2);
    }
    answerNext(page, id, true);
    page->closeTabByIndex(0);
    QTRY_COMPARE_WITH_TIMEOUT(page->tabs().count(), 1, kLoadMs);
    QCOMPARE(titles.size(), 5);
    QCOMPARE(page->tabs().indexOf(id), -1);
}

// A question that waits, from a page that asks without end: every way out answers it at once and takes
// the tab where the user asked; the tab and the window close with it waiting.
void TestWebPages::everyWayOutEndsAWait_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("alert") << "/alerts.html"
                           << "Again ";
    QTest::newRow("confirm") << "/confirms.html"
                             << "Sure?";
    QTest::newRow("prompt") << "/prompts.html"
                            << "Name?";
}

void TestWebPages::everyWayOutEndsAWait() {
    QFETCH(QString, path);
    QFETCH(QString, message);
    const QString host = QUrl(_server->baseUrl()).host();
    WebViewPage* page = openBrowser();
    const QString id = page->tabs().current()->id;
    const QString loop = _server->url(path.mid(1)).toString();
    int asked = 0;
    QString title, text;
    // Each time: the question waits over its page only, then the user takes a way out.
    const auto then = [&](std::function<void()> wayOut) {
        whenAsked(page, id, [&, wayOut](PageDialogOverlay* d) {
            ++asked;
            title = d->title();
            text = d->message();
            const QRect over(d->mapTo(page, QPoint()), d->size());
            QVERIFY(!over.intersects(
                QRect(page->addressField()->mapTo(page, QPoint()), page->addressField()->size())));
            QVERIFY(BrowserWebPage::waitingPage());
            wayOut();
        });
    };
    then([&] { QTest::mouseClick(page->toolbarButton("backButton"), Qt::LeftButton); });
    page->navigateToUrl(loop);
    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, kLoadMs);
    QVERIFY(waitForLoad(page, "/start.html"));
    QCOMPARE(title, host + " says");
    QVERIFY2(text.startsWith(message), qPrintable(text));

    then([&] {
        page->addressField()->setText(_server->url("b.html").toString());
        QTest::keyClick(page->addressField(), Qt::Key_Return);
    });
    page->navigateToUrl(loop);
    QTRY_COMPARE_WITH_TIMEOUT(asked, 2, kLoadMs);
    QVERIFY(waitForLoad(page, "/b.html"));

    // Reload loads the page again, which asks again; from its second question on it may be told to ask
    // no more, and then asks unseen.
    const int loads = _server->requestCount(path);
    const std::function<void(PageDialogOverlay*)> suppress = [&](PageDialogOverlay* d) {
        // The reloaded page's first question offers nothing more; its second does. Answered "Cancel"
        // (an alert "OK"), the page asks again.
        if (d->suppressButton()->isVisible()) {
            QTest::mouseClick(d->suppressButton(), Qt::LeftButton);
            return;
        }
        whenAsked(page, id, suppress);
        QTest::mouseClick(d->cancelButton()->isVisible() ? d->cancelButton() : d->okButton(), Qt::LeftButton);
    };
    then([&] {
        whenAsked(page, id, suppress); // the reloaded page asks at once
        page->reload();
    });
    page->navigateToUrl(loop);
    QTRY_COMPARE_WITH_TIMEOUT(asked, 3, kLoadMs);
    QTRY_VERIFY_WITH_TIMEOUT(_server->requestCount(path) >= loads + 2, kLoadMs); // opened, then reloaded
    QTRY_VERIFY_WITH_TIMEOUT(browserPage(page, id)->dialogsSuppressed(), kLoadMs);
    const int count = browserPage(page, id)->dialogCount();
    QTRY_VERIFY_WITH_TIMEOUT(browserPage(page, id)->dialogCount() > count + 3, kLoadMs);
    QVERIFY(!page->pageDialog(id)->isVisible());

    // Another tab loads while it goes on asking unseen.
    page->addNewTab();
    page->navigateToUrl(_server->url("a.html").toString());
    QVERIFY(waitForLoad(page, "/a.html"));

    // The tab closes while its question waits.
    page->switchTab(0);
    then([&] { page->closeTabByIndex(0); });
    page->navigateToUrl(_server->url("c.html").toString());
    QVERIFY(waitForLoad(page, "/c.html"));
    page->navigateToUrl(loop);
    QTRY_COMPARE_WITH_TIMEOUT(page->tabs().count(), 1, kLoadMs);
    QVERIFY(!BrowserWebPage::waitingPage());

    // The window closes while a question waits.
    const QString last = page->tabs().current()->id;
    bool closed = false;
    whenAsked(page, last, [&](PageDialogOverlay*) {
        _w = TestWindow{};
        closed = true;
    });
    page->navigateToUrl(loop);
    QTRY_VERIFY_WITH_TIMEOUT(closed, kLoadMs);
    QVERIFY(!BrowserWebPage::waitingPage());
}

// A question from a tab that is not shown is answered at once, and its tab says so; of two tabs that ask
// at once, the shown one waits for the user and the other is answered at once.
void TestWebPages::aTabNotShownIsAnsweredAndSaysSo() {
    WebViewPage* page = openBrowser();
    const QString hidden = page->tabs().current()->id;
    page->navigateToUrl(_server->url("b.html").toString());
    QVERIFY(waitForLoad(page, "/b.html"));
    page->addNewTab();
    page->webView(hidden)->page()->runJavaScript("document.title = String(confirm('Still there?'))");
    QTRY_COMPARE_WITH_TIMEOUT(page->webView(hidden)->title(), QString("false"), kLoadMs);
    PageDialogOverlay* d = page->pageDialog(hidden);
    QVERIFY(d && !d->isVisible());
    QCOMPARE(d->note(), QString("Answered \"Cancel\": its tab was not shown."));
    page->switchTab(0);
    QVERIFY(d->isVisible());
    QVERIFY(!d->cancelButton()->isVisible());
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    QVERIFY(!d->isVisible());

    // Two tabs ask at once: one question waits, for the shown tab; the other tab's is answered
    // "Cancel" without the user, and says so.
    const QString shown = page->tabs().tabs()[1].id;
    page->switchTab(1);
    page->navigateToUrl(_server->url("c.html").toString());
    QVERIFY(waitForLoad(page, "/c.html"));
    whenAsked(page, shown, [&](PageDialogOverlay* asking) {
        page->webView(hidden)->page()->runJavaScript("document.title = String(confirm('Me too?'))");
        QTest::mouseClick(asking->okButton(), Qt::LeftButton);
    });
    page->webView(shown)->page()->runJavaScript("document.title = String(confirm('First?'))");
    QTRY_COMPARE_WITH_TIMEOUT(page->webView(shown)->title(), QString("true"), kLoadMs);
    QTRY_COMPARE_WITH_TIMEOUT(page->webView(hidden)->title(), QString("false"), kLoadMs);
    QVERIFY2(d->note().startsWith("Answered \"Cancel\": "), qPrintable(d->note()));
    QCOMPARE(d->message(), QString("Me too?"));
    QVERIFY(!BrowserWebPage::waitingPage());
}

// Esc is the page's: in the page it reaches the page's own handler, in the address field it does
// nothing, and neither leaves the browser nor asks, also while a prompt waits.
void TestWebPages::escapeBelongsToThePage() {
    _w = makeTestWindow(QSize(1000, 760));
    _w.nav->push(plainPage("below"));
    auto* page = new WebViewPage(_env->services());
    QSignalSpy loaded(page, &WebViewPage::tabLoadFinished);
    _w.nav->push(page);
    QVERIFY(loaded.wait(kLoadMs));
    QVERIFY(takeTheKeys(_w.window.get()));
    page->navigateToUrl(_server->url("keeps.html").toString());
    QVERIFY(waitForLoad(page, "/keeps.html"));
    QWebEngineView* view = page->currentWebView();
    QVERIFY(typeAsTheUser(view, "field", "note"));
    int asked = 0;
    QObject::connect(page, &WebViewPage::questionWaiting, page, [&] { ++asked; });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, "escs").toInt(), 1, kLoadMs);
    page->addressField()->setFocus();
    QTest::keyClick(page->addressField(), Qt::Key_Escape);
    // A prompt waits: Esc from the address field leaves it waiting.
    bool answered = false;
    whenAsked(page, page->tabs().current()->id, [&](PageDialogOverlay* d) {
        page->addressField()->setFocus();
        QTest::keyClick(page->addressField(), Qt::Key_Escape);
        QVERIFY(d->isVisible());
        QCOMPARE(_w.nav->top(), page);
        QTest::keyClick(d->promptField(), Qt::Key_Escape); // the prompt's own Esc: Cancel
        answered = true;
    });
    view->page()->runJavaScript("document.title = String(prompt('Name?', 'x'))");
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("null"), kLoadMs);
    QVERIFY(answered);
    QCOMPARE(_w.nav->top(), page);
    QCOMPARE(_w.nav->depth(), 2);
    QCOMPARE(asked, 1); // the prompt alone
    QCOMPARE(evaluate(view, "document.getElementById('field').value").toString(), QString("note"));
}

void TestWebPages::everyWayOutOfTheBrowserAsks_data() {
    QTest::addColumn<WayOut>("way");
    QTest::newRow("app bar back") << WayOut::AppBarBack;
    QTest::newRow("productive tab close") << WayOut::ModeTab;
    QTest::newRow("productive exit") << WayOut::ProductiveExit;
    QTest::newRow("productive exit, Return") << WayOut::ProductiveExitByReturn;
    QTest::newRow("floating window close") << WayOut::FloatingWindow;
    QTest::newRow("floating exit") << WayOut::FloatingExit;
    QTest::newRow("floating exit, Return") << WayOut::FloatingExitByReturn;
}

// Every way that ends the browser page asks the page that holds typed text: "Stay" keeps the browser
// and the text, "Leave" ends it. Return on a mode's exit question cancels, asking nothing.
void TestWebPages::everyWayOutOfTheBrowserAsks() {
    QFETCH(WayOut, way);
    _w = makeTestWindow(QSize(1000, 760));
    QVERIFY(takeTheKeys(_w.window.get()));
    Services& s = _env->services();
    QPointer<Page> mode;
    QPointer<WebViewPage> page;
    FloatingWindow* window = nullptr;
    _w.nav->push(plainPage("below")); // the main page
    switch (way) {
    case WayOut::AppBarBack:
        page = new WebViewPage(s);
        _w.nav->push(page);
        break;
    case WayOut::ModeTab:
    case WayOut::ProductiveExit:
    case WayOut::ProductiveExitByReturn: {
        auto* productive = new ProductiveMode(s);
        mode = productive;
        _w.nav->push(productive);
        productive->_addPage({"Lab", "lab", {}}, PageCatalogue::factory("lab", s));
        page = qobject_cast<WebViewPage*>(productive->tabNavigator(0)->top());
        break;
    }
    case WayOut::FloatingWindow:
    case WayOut::FloatingExit:
    case WayOut::FloatingExitByReturn: {
        auto* floating = new floating_mode(s);
        mode = floating;
        _w.nav->push(floating);
        floating->_addFloatingWindow(PageCatalogue::factory("web", s), "Web");
        window = floating->windows().last().window;
        page = qobject_cast<WebViewPage*>(window->navigator()->top());
        break;
    }
    }
    QVERIFY(page);
    QVERIFY(waitForLoad(page, "/start.html"));
    const QString id = page->tabs().current()->id;
    QVERIFY(openAndType(page, "keeps.html"));
    QVERIFY(takeTheKeys(_w.window.get())); // a window manager would keep them there
    int asked = 0;
    QObject::connect(page, &WebViewPage::questionWaiting, page, [&] { ++asked; });
    const auto wayOut = [&] {
        switch (way) {
        case WayOut::AppBarBack:
            QTest::mouseClick(page->appBar()->findChild<QAbstractButton*>("backButton"), Qt::LeftButton);
            break;
        case WayOut::ModeTab:
            static_cast<ProductiveMode*>(mode.data())->_closePageAtIndex(0);
            break;
        case WayOut::ProductiveExit:
        case WayOut::ProductiveExitByReturn:
            static_cast<ProductiveMode*>(mode.data())->_showExitConfirmation();
            QTest::mouseClick(dialogButton(mode, "Exit"), Qt::LeftButton);
            break;
        case WayOut::FloatingWindow:
            QTest::mouseClick(window->closeButton(), Qt::LeftButton);
            break;
        case WayOut::FloatingExit:
        case WayOut::FloatingExitByReturn:
            _w.nav->pop();
            QTest::mouseClick(dialogButton(mode, "Yes"), Qt::LeftButton);
            break;
        }
    };
    if (way == WayOut::ProductiveExitByReturn || way == WayOut::FloatingExitByReturn) {
        if (way == WayOut::ProductiveExitByReturn)
            static_cast<ProductiveMode*>(mode.data())->_showExitConfirmation();
        else
            _w.nav->pop();
        QPushButton* cancel = dialogButton(mode, way == WayOut::ProductiveExitByReturn ? "Cancel" : "No");
        QVERIFY(cancel);
        QTRY_VERIFY(QApplication::focusWidget() &&
                    cancel->window()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(ModalOverlay::openDialogs(_w.window.get()).isEmpty());
        QCOMPARE(asked, 0);
        QCOMPARE(_w.nav->top(), mode.data());
    }
    whenAsked(page, id, [](PageDialogOverlay* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); });
    wayOut();
    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, kLoadMs);
    QVERIFY(page);
    QCOMPARE(evaluate(page->currentWebView(), "document.getElementById('field').value").toString(),
             QString("note"));
    QCOMPARE(_w.nav->top(), mode ? mode.data() : page.data());
    QTRY_VERIFY(ModalOverlay::openDialogs(_w.window.get()).isEmpty());

    answerNext(page, id, true);
    wayOut();
    QTRY_VERIFY_WITH_TIMEOUT(!page, kLoadMs);
    QCOMPARE(asked, 2);
    if (way == WayOut::ModeTab)
        QCOMPARE(static_cast<ProductiveMode*>(mode.data())->tabName(0), QString("Lab"));
    else if (way == WayOut::FloatingWindow)
        QVERIFY(static_cast<floating_mode*>(mode.data())->windows().isEmpty());
    else
        QTRY_COMPARE(_w.nav->depth(), 1);
}

void TestWebPages::theQuestionBeforeLeavingIsAnsweredByKeys_data() {
    QTest::addColumn<bool>("back");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("leaves");
    for (const bool back : {false, true}) {
        const char* way = back ? "back" : "typed address";
        QTest::addRow("%s, Return", way) << back << QList<int>{Qt::Key_Return} << false;
        QTest::addRow("%s, Esc", way) << back << QList<int>{Qt::Key_Escape} << false;
        QTest::addRow("%s, Tab Space", way) << back << QList<int>{Qt::Key_Tab, Qt::Key_Space} << true;
    }
}

// The question takes the keys wherever they were: Return and Esc stay, Tab then Space reaches "Leave";
// the keys go back into the page once it is answered.
void TestWebPages::theQuestionBeforeLeavingIsAnsweredByKeys() {
    QFETCH(bool, back);
    QFETCH(QList<int>, keys);
    QFETCH(bool, leaves);
    WebViewPage* page = openBrowser();
    QVERIFY(takeTheKeys(_w.window.get()));
    const QString id = page->tabs().current()->id;
    QVERIFY(openAndType(page, "keeps.html"));
    QString focusOnAsking;
    whenAsked(page, id, [&](PageDialogOverlay* d) {
        QWidget* focus = QApplication::focusWidget();
        focusOnAsking = focus == d->cancelButton() ? "Stay" : focus ? focus->objectName() : "none";
        _env->fakes().clock.ms += 2000; // the user takes time to answer: the answer holds all the same
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    if (back) {
        QTest::mouseClick(page->toolbarButton("backButton"), Qt::LeftButton);
    } else {
        page->addressField()->setFocus();
        page->addressField()->setText(_server->url("b.html").toString());
        QTest::keyClick(page->addressField(), Qt::Key_Return);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!focusOnAsking.isEmpty(), kLoadMs);
    QCOMPARE(focusOnAsking, QString("Stay"));
    QVERIFY(waitForLoad(page, leaves ? (back ? "/start.html" : "/b.html") : "/keeps.html"));
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && page->isAncestorOf(focus) && !page->pageDialog(id)->isAncestorOf(focus));
}

// Below 768 px the tab overview covers the tabs: closing a tab from it makes way for the tab's question.
void TestWebPages::theOverviewMakesWayForTheQuestion() {
    WebViewPage* page = openBrowser(QSize(600, 760));
    QVERIFY(page->isCompact());
    const QString id = page->tabs().current()->id;
    QVERIFY(openAndType(page, "keeps.html"));
    page->addNewTab();
    bool seen = false;
    whenAsked(page, id, [&](PageDialogOverlay* d) {
        seen = d->isVisible() && !page->tabOverview();
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
    page->showMobileTabOverview();
    QTest::mouseClick(page->tabOverview()->cards()[0]->findChild<QToolButton*>("closeBadge"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(seen, kLoadMs);
    QCOMPARE(page->tabs().count(), 2);
    // Asked again, it asks again: nothing closes unasked. "Leave", given after a while, closes it.
    whenAsked(page, id, [&](PageDialogOverlay* d) {
        _env->fakes().clock.ms += 2000;
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    page->showMobileTabOverview();
    QTest::mouseClick(page->tabOverview()->cards()[0]->findChild<QToolButton*>("closeBadge"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(page->tabs().count(), 1, kLoadMs);
}

// A leave handler that works 1.5 s before it asks: "Stay" still keeps the page and what was typed. The
// engine goes ahead after its own wait, in time as it passes; the program's clock stands still.
void TestWebPages::aSlowLeaveHandlerStillHearsStay_data() {
    QTest::addColumn<bool>("closes");
    QTest::newRow("another address") << false;
    QTest::newRow("closing the tab") << true;
}

void TestWebPages::aSlowLeaveHandlerStillHearsStay() {
    QFETCH(bool, closes);
    WebViewPage* page = openBrowser();
    const QString id = page->tabs().current()->id;
    QVERIFY(openAndType(page, "slow.html"));
    if (closes) {
        page->addNewTab();
        page->switchTab(0);
    }
    int asked = 0;
    whenAsked(page, id, [&](PageDialogOverlay* d) {
        ++asked;
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
    if (closes)
        page->closeTabByIndex(0);
    else
        page->navigateToUrl(_server->url("b.html").toString());
    QTRY_COMPARE_WITH_TIMEOUT(asked, 1, kLoadMs);
    QCOMPARE(page->tabs().indexOf(id), 0);
    QVERIFY(waitForLoad(page, "/slow.html"));
    QCOMPARE(evaluate(page->currentWebView(), "document.getElementById('field').value").toString(),
             QString("note"));
    QCOMPARE(_server->requestCount("/b.html"), 0);
    QCOMPARE(page->tabs().count(), closes ? 2 : 1);
}

// The engine, gone ahead on a slow leave handler, agrees to the close after the user stayed. A close
// asked again at once is asked again, and never taken by that late agreement.
void TestWebPages::aCloseAskedAgainIsNotTakenByTheEnginesLateAgreement() {
    WebViewPage* page = openBrowser();
    const QString id = page->tabs().current()->id;
    QVERIFY(openAndType(page, "slow.html"));
    page->addNewTab();
    page->switchTab(0);
    int asked = 0;
    const std::function<void(PageDialogOverlay*)> stay = [&](PageDialogOverlay* d) {
        if (++asked == 1) {
            whenAsked(page, id, stay);
            QTimer::singleShot(0, page, [page] { page->closeTabByIndex(0); });
        }
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    };
    whenAsked(page, id, stay);
    page->closeTabByIndex(0);
    QTRY_COMPARE_WITH_TIMEOUT(asked, 2, kLoadMs);
    QCOMPARE(page->tabs().indexOf(id), 0);
    QCOMPARE(evaluate(page->currentWebView(), "document.getElementById('field').value").toString(),
             QString("note"));
    QCOMPARE(page->tabs().count(), 2);
}

// A leave handler that does not return for long: the tab says the page does not answer and offers
// "Leave", which leaves it.
void TestWebPages::aPageThatDoesNotAnswerCanBeLeft() {
    WebViewPage* page = openBrowser();
    const QString id = page->tabs().current()->id;
    // On a site of its own, so that no other test's page shares its busy renderer.
    QUrl hangs = _server->url("hangs.html");
    hangs.setHost("localhost");
    page->navigateToUrl(hangs.toString());
    QVERIFY(waitForLoad(page, "/hangs.html"));
    QVERIFY(typeAsTheUser(page->currentWebView(), "field", "note"));
    page->navigateToUrl(_server->url("b.html").toString());
    _env->fakes().clock.ms += 2000;
    QTRY_VERIFY_WITH_TIMEOUT(browserPage(page, id)->holdsLeave(), kLoadMs);
    QVERIFY(!page->pageDialog(id));
    _env->fakes().clock.runHeld();
    QVERIFY(page->pageDialog(id) && page->pageDialog(id)->isVisible());
    PageDialogOverlay* d = page->pageDialog(id);
    QCOMPARE(d->title() + "|" + d->okButton()->text() + "|" + d->cancelButton()->text(),
             QString("This page does not answer|Leave|Wait"));
    QCOMPARE(d->kind(), PageDialog::Kind::NotAnswering);
    QTest::mouseClick(d->okButton(), Qt::LeftButton);
    QVERIFY(waitForLoad(page, "/b.html"));
    QCOMPARE(page->currentWebView()->url().host(), QUrl(_server->baseUrl()).host());
}

// A question that waits is answered "Cancel" when the user turns to another tab, which loads at once;
// its tab says so.
void TestWebPages::turningToAnotherTabAnswersTheWaitingQuestion() {
    WebViewPage* page = openBrowser();
    const QString id = page->tabs().current()->id;
    QWebEngineView* view = page->currentWebView();
    whenAsked(page, id, [&](PageDialogOverlay*) {
        page->addNewTab();
        page->navigateToUrl(_server->url("b.html").toString());
    });
    view->page()->runJavaScript("document.title = String(prompt('Name?', 'Guest'))");
    QVERIFY(waitForLoad(page, "/b.html"));
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("null"), kLoadMs);
    QVERIFY(!BrowserWebPage::waitingPage());
    page->switchTab(0);
    PageDialogOverlay* d = page->pageDialog(id);
    QVERIFY(d->isVisible());
    QCOMPARE(d->note(), QString("Answered \"Cancel\": you turned to another tab."));
    QVERIFY(!d->cancelButton()->isVisible());
}

void TestWebPages::aLongPromptDefaultIsReturnedWhole() {
    WebViewPage* page = openBrowser();
    const QString id = page->tabs().current()->id;
    answerNext(page, id, true);
    QWebEngineView* view = page->currentWebView();
    view->page()->runJavaScript(
        "var a = prompt('Long?', 'x'.repeat(100000));"
        " document.title = a === 'x'.repeat(100000) ? 'whole' : String(a && a.length)");
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QString("whole"), kLoadMs);
}

int main(int argc, char** argv) {
    registerProbeScheme();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebPages t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_webpages.moc"

// "Stay", and at once the same way out again (a second click, Esc then Ctrl+W): the engine may not yet
// have the first answer, and the second is asked all the same; "Leave" takes it.
void TestWebPages::aWayOutRightAfterStayIsAskedAgain_data() {
    QTest::addColumn<bool>("closes");
    QTest::newRow("closing the tab") << true;
    QTest::newRow("another address") << false;
}

void TestWebPages::aWayOutRightAfterStayIsAskedAgain() {
    QFETCH(bool, closes);
    WebViewPage* page = openBrowser();
    const QString id = page->tabs().current()->id;
    QVERIFY(openAndType(page, "keeps.html"));
    page->addNewTab();
    page->switchTab(0);
    const int before = _server->requestCount("/b.html");
    const auto wayOut = [page, closes, this] {
        if (closes)
            page->closeTabByIndex(0);
        else
            page->navigateToUrl(_server->url("b.html").toString());
    };
    int asked = 0;
    whenAsked(page, id, [&](PageDialogOverlay* d) {
        ++asked;
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        whenAsked(page, id, [&](PageDialogOverlay* again) {
            ++asked;
            QTest::mouseClick(again->okButton(), Qt::LeftButton);
        });
        QTimer::singleShot(0, page, wayOut); // once the engine's call has returned, before it has the answer
    });
    wayOut();
    if (closes) {
        QTRY_COMPARE_WITH_TIMEOUT(page->tabs().count(), 1, kLoadMs);
    } else {
        QVERIFY(waitForLoad(page, "/b.html"));
        QCOMPARE(_server->requestCount("/b.html"), before + 1);
    }
    QCOMPARE(asked, 2);
}
