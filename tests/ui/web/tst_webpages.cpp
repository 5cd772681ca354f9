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
#include "ui/web/websitelistpage.h"
#include "ui/web/webviewpage.h"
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
#include <QWebEngineView>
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

// A real click of the user on an element of the page, so that the engine sees a user gesture.
void clickElement(QWebEngineView* view, const QString& id) {
    const QVariantList box =
        evaluate(view, QString("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                               "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                           .arg(id))
            .toList();
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    const QPoint at(int(box.value(0).toDouble()), int(box.value(1).toDouble()));
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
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

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

} // namespace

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

private:
    // Pushes a browser on a fresh window and waits for its start page.
    WebViewPage* openBrowser(QSize size = QSize(1000, 760));
    bool waitForLoad(WebViewPage* page, const QString& path);

    // One profile for the whole run, in a folder of its own: the engine writes to it in the background,
    // also after a page has gone, so it must not live in a folder that each test removes.
    QTemporaryDir _profileDir;
    std::shared_ptr<QWebEngineProfile> _profile;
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
}

void TestWebPages::cleanupTestCase() {
    _profile.reset();
}

void TestWebPages::init() {
    globalWebDarkMode = false;
    const QString base = _server->baseUrl();
    _env = std::make_unique<TestEnv>(base, [base](AppConfig& c) {
        c.startPage = base + "start.html";
        c.webSearchUrl = base + "search?q=";
    });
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
    QCOMPARE(page->tabs().count(), 1);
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
    QCOMPARE(page->tabs().count(), 2);
    QTRY_COMPARE(sheet->cards().size(), 2);
    QCOMPARE(sheet->headerText(), QString("Tabs (2)"));
    QTest::mouseClick(sheet->cards()[1], Qt::LeftButton, {}, QPoint(40, 120));
    QCOMPARE(page->tabs().currentIndex(), 1);
    QTRY_VERIFY(!page->tabOverview());
    QCOMPARE(page->compactTabBar()->positionText(), QString("2/2"));

    // With one tab left the badge does nothing.
    page->closeTabByIndex(1);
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

    // Typed text without a scheme is saved with "https://", whatever the tab shows.
    QVERIFY(bookmarks::add("NICE", "https://www.nice.org.uk/").outcome == bookmarks::Saved::Ok);
    page->addressField()->setText("bnf.nice.org.uk/drugs");
    page->addBookmark();
    add = openAlert(_w.window.get());
    QVERIFY(add);
    add->findChild<QLineEdit*>("bookmarkNameField")->setText("BNF");
    QTest::mouseClick(add->button(1), Qt::LeftButton);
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
    QTRY_VERIFY(!openDialog<FavouritesDialog>(_w.window.get()));
    QCOMPARE(bookmarks::names(bookmarks::load().value()), QStringList({"Guideline A", "BNF"}));
}

void TestWebPages::websiteListReturnsTheChosenSite() {
    WebViewPage* page = openBrowser();
    QTest::mouseClick(page->toolbarButton("websiteListButton"), Qt::LeftButton);
    auto* list = qobject_cast<WebsiteListPage*>(_w.nav->top());
    QVERIFY(list);
    QVERIFY(list->catalogue().ok());
    QCOMPARE(list->title(), QString("Select a Website"));
    // The back button: the current tab stays as it is.
    _w.nav->pop();
    QTRY_COMPARE(_w.nav->top(), page);
    QCOMPARE(page->tabs().current()->url, _server->url("start.html").toString());

    // A chosen site comes back and opens through the address bar's rules.
    page->openWebsiteList();
    list = qobject_cast<WebsiteListPage*>(_w.nav->top());
    list->choose(QString("localhost:%1/b.html").arg(_server->port()));
    QTRY_COMPARE(_w.nav->top(), page);
    QCOMPARE(page->addressField()->text(), QString("https://localhost:%1/b.html").arg(_server->port()));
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
    _w.nav->push(page, [&](const QVariant& r) {
        result = r;
        closed = true;
    });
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
    AlertDialog* dialog = openAlert(_w.window.get());
    QVERIFY(dialog);
    bool described = false;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        described |= l->text() == "Official labels.";
    QVERIFY(described);
    dialog->dismiss();
    page->showInfo("Deep Site");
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
    _w.nav->push(broken);
    auto* error = broken->findChild<QLabel*>("websiteListError");
    QVERIFY(error);
    QVERIFY(error->text().startsWith("Error: "));
}

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebPages t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_webpages.moc"
