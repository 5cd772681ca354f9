/*
 * Checks the rules of the built-in browser as plain values: what typed text opens, which
 * navigations and outside links pass, how tabs open, close and time their pictures, and how
 * bookmarks and the website catalogue are read. Most rules are tables, where a _data slot feeds
 * rows to the slot of the same name. The tab tests drive BrowserTabs with a FakeClock that they
 * move by hand, so ids and time limits are exact. The bookmark file tests create a TestEnv first
 * and compare the raw bytes on disk. The last test walks the catalogue in the source tree.
 */
#include "core/storage/paths.h"
#include "core/web/bookmarks.h"
#include "core/web/browsertabs.h"
#include "core/web/webaddress.h"
#include "core/web/websitelist.h"
#include "fakes/platformfakes.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>

using namespace tolvanex;
using web::NavigationDecision;

// Test table columns store their values by meta type, so both enums are declared before the first
// addColumn() and QFETCH that use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(NavigationDecision)
Q_DECLARE_METATYPE(web::ExternalOpen)

namespace {

// The search prefix is handed to addressForInput() by the test, and the escaped text is expected
// right behind it. It points at this machine, so no row names a real search service.
const QString kSearch = QStringLiteral("http://127.0.0.1:1/search?q=");

// A file that cannot be opened gives "<missing>", so a comparison can tell it from an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Makes the folder first, because QFile does not create one. True means that all bytes were taken;
// empty data also counts, 0 == 0, and leaves a 0-byte file. The file is closed on return, so the
// data is on disk before the code under test reads it.
bool writeAll(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Takes one level only and keeps its order; the children of a category have to be passed in
// separately.
QStringList namesOf(const std::vector<websites::Entry>& entries) {
    QStringList out;
    for (const auto& e : entries)
        out << e.name;
    return out;
}

} // namespace

class TestWeb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addressForInput_data();
    void addressForInput();
    void excerptIconAndColour_data();
    void excerptIconAndColour();
    void navigationPolicy_data();
    void navigationPolicy();
    void externalOpen_data();
    void externalOpen();

    void tabsAddUpToTenWithFreshIds();
    void closeTab_data();
    void closeTab();
    void screenshotOnLeaveAndEventsOfClosedTabs();

    void bookmarksFileLifecycle();
    void bookmarksUnreadableFileIsKept();
    void bookmarkCandidate_data();
    void bookmarkCandidate();

    void websiteEntriesSortedAndFiltered();
    void websiteInfoMatching();
    void shippedCatalogue();
};

// Typed text ends in one of three ways: nothing for blank input, an address to open, or a search
// for the text. The rows from "single word, port" on are those that look close to an address or
// carry another scheme and must still become a search.
void TestWeb::addressForInput_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("target");
    // Blanks alone give an empty target, not a search for nothing.
    QTest::newRow("empty") << "   "
                           << "";
    QTest::newRow("http kept") << " http://example.org/a b "
                               << "http://example.org/a b";
    QTest::newRow("https kept") << "https://x.y/?q=1"
                                << "https://x.y/?q=1";
    QTest::newRow("bare domain") << "pubmed.ncbi.nlm.nih.gov"
                                 << "https://pubmed.ncbi.nlm.nih.gov";
    QTest::newRow("domain with path") << "who.int/health-topics"
                                      << "https://who.int/health-topics";
    QTest::newRow("dotted quad") << "10.0.0.1/status"
                                 << "https://10.0.0.1/status";
    // The word inside the name is enough to open it as a host, although it has no dot, but http is
    // kept for hosts that are exactly this machine. So the result is https.
    QTest::newRow("localhost word inside a bare host") << "my-localhost-box"
                                                       << "https://my-localhost-box";
    // A known host form with a port opens; this machine's own hosts over http.
    QTest::newRow("loopback quad, port, path") << "127.0.0.1:8765/info.json"
                                               << "http://127.0.0.1:8765/info.json";
    QTest::newRow("localhost, port") << "localhost:8080"
                                     << "http://localhost:8080";
    // The host is matched without regard to case, yet the text goes into the address as typed.
    QTest::newRow("localhost in capitals, path") << "LocalHost:8080/x?y=1#z"
                                                 << "http://LocalHost:8080/x?y=1#z";
    QTest::newRow("localhost alone") << "localhost"
                                     << "http://localhost";
    QTest::newRow("loopback quad alone") << "127.0.0.1"
                                         << "http://127.0.0.1";
    QTest::newRow("loopback IPv6, port") << "[::1]:3000/api"
                                         << "http://[::1]:3000/api";
    QTest::newRow("IPv6, port") << "[2001:db8::7]:8443/"
                                << "https://[2001:db8::7]:8443/";
    // A private network address is not this machine, so it gets https like any other host.
    QTest::newRow("LAN quad, port") << "192.168.1.20:8080"
                                    << "https://192.168.1.20:8080";
    QTest::newRow("domain, port, query") << "intranet.hospital.eg:8443/?ward=3"
                                         << "https://intranet.hospital.eg:8443/?ward=3";
    // A port does not turn a plain word into a host. Without this rule "covid:19" would open as a
    // server name with port 19.
    QTest::newRow("single word, port") << "covid:19" << kSearch + "covid%3A19";
    QTest::newRow("a time") << "12:30" << kSearch + "12%3A30";
    // A quad with a port opens when each number is at most 255 and the port lies between 1 and
    // 65535. This row breaks the first condition, and the next two break the second at either end.
    QTest::newRow("octet over 255, port") << "300.1.1.1:80" << kSearch + "300.1.1.1%3A80";
    QTest::newRow("port 0") << "10.0.0.1:0" << kSearch + "10.0.0.1%3A0";
    QTest::newRow("port over 65535") << "10.0.0.1:70000" << kSearch + "10.0.0.1%3A70000";
    // The letter g is no hexadecimal digit, so the brackets do not hold an IPv6 address.
    QTest::newRow("not an IPv6 address") << "[::g]:80" << kSearch + "%5B%3A%3Ag%5D%3A80";
    QTest::newRow("mail address") << "desk@example.org" << kSearch + "desk%40example.org";
    QTest::newRow("mailto") << "mailto:desk@example.org" << kSearch + "mailto%3Adesk%40example.org";
    // Blanks become plus signs in the search text. A plus that was typed has to be escaped as %2B
    // to stay different, as the row "reserved characters" shows.
    QTest::newRow("three words") << "amoxicillin dose children" << kSearch + "amoxicillin+dose+children";
    QTest::newRow("single word") << "paracetamol" << kSearch + "paracetamol";
    QTest::newRow("upper-case scheme") << "HTTP://EXAMPLE" << kSearch + "HTTP%3A%2F%2FEXAMPLE";
    QTest::newRow("reserved characters") << "a&b=c#d+e" << kSearch + "a%26b%3Dc%23d%2Be";
    // The last label of a domain needs at least two letters, which keeps text such as "example.c"
    // a search.
    QTest::newRow("one-letter top label") << "example.c" << kSearch + "example.c";
    QTest::newRow("domain with blank") << "example.com x" << kSearch + "example.com+x";
    // The text is escaped as UTF-8: each of the three Arabic letters takes two bytes, which makes
    // six escapes.
    QTest::newRow("non-ASCII") << QString::fromUtf8("حمى") << kSearch + "%D8%AD%D9%85%D9%89";
    // No typed text ever opens a local file, an inline document or a script.
    QTest::newRow("file") << "file:///etc/passwd" << kSearch + "file%3A%2F%2F%2Fetc%2Fpasswd";
    QTest::newRow("javascript") << "javascript:alert(1)" << kSearch + "javascript%3Aalert%281%29";
    QTest::newRow("data") << "data:text/html,hi" << kSearch + "data%3Atext%2Fhtml%2Chi";
}

void TestWeb::addressForInput() {
    QFETCH(QString, typed);
    QFETCH(QString, target);
    QCOMPARE(web::addressForInput(typed, kSearch), target);
}

void TestWeb::excerptIconAndColour_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("excerpt");
    QTest::addColumn<QString>("icon");
    QTest::newRow("blank") << "about:blank"
                           << "Empty tab"
                           << "add";
    // A path that is only "/" says nothing about the page, so the host is shown, as for an address
    // with no path.
    QTest::newRow("root path") << "https://www.nice.org.uk/"
                               << "www.nice.org.uk"
                               << "public";
    QTest::newRow("no path") << "https://www.google.com"
                             << "www.google.com"
                             << "search";
    QTest::newRow("short path") << "https://github.com/ab"
                                << "ab"
                                << "code";
    // The path with its slash has 20 characters. Its first 15 are kept, less the slash, which
    // leaves the 14 letters a to n, and three dots follow.
    QTest::newRow("20-char path") << "https://x.org/abcdefghijklmnopqrs"
                                  << "abcdefghijklmn..."
                                  << "public";
    // The icon is chosen by searching the whole address, query included, and google is tried
    // before github. The excerpt ignores the query and shows the host.
    QTest::newRow("google before github") << "https://github.com/?google"
                                          << "github.com"
                                          << "search";
    QTest::newRow("unparsable long") << "http://exa mple.com/long"
                                     << "http://exa mple.com/..."
                                     << "public";
    QTest::newRow("unparsable short") << "http://a b"
                                      << "http://a b"
                                      << "public";
}

void TestWeb::excerptIconAndColour() {
    QFETCH(QString, url);
    QFETCH(QString, excerpt);
    QFETCH(QString, icon);
    QCOMPARE(web::urlExcerpt(url), excerpt);
    QCOMPARE(web::websiteIconName(url), icon);
    // The hue must depend on nothing but the address, so that a tab keeps its colour each time it
    // is drawn. The blank page has none and gives -1, so callers must check for that before making
    // a colour; other addresses give 0 to 359.
    const int hue = web::tabHue(url);
    QCOMPARE(hue, web::tabHue(QString(url))); // the same address, the same colour
    if (url == web::kBlankPage)
        QCOMPARE(hue, -1);
    else
        QVERIFY(hue >= 0 && hue < 360);
}

// The scheme decides, together with whether the main frame or an embedded one navigates.
void TestWeb::navigationPolicy_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<NavigationDecision>("decision");
    QTest::newRow("empty") << "" << true << NavigationDecision::Allow;
    QTest::newRow("http") << "http://127.0.0.1:9/a" << true << NavigationDecision::Allow;
    QTest::newRow("https frame") << "https://www.who.int/" << false << NavigationDecision::Allow;
    QTest::newRow("about:blank") << "about:blank" << true << NavigationDecision::Allow;
    // QUrl turns the scheme to lower case when it parses, so no special handling is needed for
    // this spelling.
    QTest::newRow("upper-case scheme") << "HTTPS://example.org/" << true << NavigationDecision::Allow;
    QTest::newRow("file") << "file:///etc/passwd" << true << NavigationDecision::Block;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << true << NavigationDecision::Block;
    QTest::newRow("javascript") << "javascript:alert(1)" << true << NavigationDecision::Block;
    // The https inside does not help: the scheme of the whole address is blob. The same holds for
    // view-source in the next row.
    QTest::newRow("blob") << "blob:https://example.org/1234" << true << NavigationDecision::Block;
    QTest::newRow("view-source") << "view-source:https://example.org/" << true << NavigationDecision::Block;
    // Schemes that belong to other applications are not opened silently, the user is asked first.
    QTest::newRow("mailto") << "mailto:pharmacy@example.org" << true << NavigationDecision::AskToOpenOutside;
    QTest::newRow("tel") << "tel:+20123456" << true << NavigationDecision::AskToOpenOutside;
    QTest::newRow("intent") << "intent://scan/#Intent;scheme=zxing;end" << true
                            << NavigationDecision::AskToOpenOutside;
    // The same kind of address is blocked in a frame, so embedded content cannot bring up the
    // question.
    QTest::newRow("mailto in a frame") << "mailto:x@example.org" << false << NavigationDecision::Block;
}

void TestWeb::navigationPolicy() {
    QFETCH(QString, url);
    QFETCH(bool, mainFrame);
    QFETCH(NavigationDecision, decision);
    QCOMPARE(web::decideNavigation(QUrl(url), mainFrame), decision);
}

// Nothing is for text that holds no address at all, and Refuse is for an address that must not be
// handed to the system.
void TestWeb::externalOpen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<web::ExternalOpen>("action");
    QTest::newRow("empty") << "" << web::ExternalOpen::Nothing;
    QTest::newRow("unparsable") << "http://exa mple.org" << web::ExternalOpen::Nothing;
    QTest::newRow("https") << "https://www.drugs.com/" << web::ExternalOpen::Open;
    QTest::newRow("http") << "http://127.0.0.1:8765/" << web::ExternalOpen::Open;
    // Unlike text typed in the address bar, a missing scheme is not completed with https here.
    QTest::newRow("no scheme") << "www.drugs.com" << web::ExternalOpen::Refuse;
    QTest::newRow("file") << "file:///C:/Windows/system32/cmd.exe" << web::ExternalOpen::Refuse;
    QTest::newRow("mailto") << "mailto:a@example.org" << web::ExternalOpen::Refuse;
    QTest::newRow("javascript") << "javascript:alert(1)" << web::ExternalOpen::Refuse;
    // This parses, and its scheme is http, but it names no host. Checking the scheme alone would
    // let it through.
    QTest::newRow("http without host") << "http:relative" << web::ExternalOpen::Refuse;
}

void TestWeb::externalOpen() {
    QFETCH(QString, text);
    QFETCH(web::ExternalOpen, action);
    const web::ExternalTarget target = web::externalOpenTarget(text);
    QCOMPARE(target.action, action);
    // The target's url is compared for Open alone; the other two actions make no promise about it
    // here.
    if (action == web::ExternalOpen::Open)
        QCOMPARE(target.url, QUrl(text));
}

void TestWeb::tabsAddUpToTenWithFreshIds() {
    FakeClock clock;
    BrowserTabs tabs(clock);
    const WebViewTab& start = tabs.addInitialTab("http://start.example/");
    // An id is made of a running counter and the clock's milliseconds. The clock stands still in
    // this test, so the counter alone has to keep the ids apart.
    QCOMPARE(start.id, QString("tab_0_%1").arg(clock.ms));
    QCOMPARE(start.title, QString("Loading..."));
    QCOMPARE(start.displayUrl, QString("http://start.example/"));
    QSet<QString> ids{start.id};
    // Counting starts at 1 because the initial tab already takes one of the places. Each new tab
    // goes to the end and becomes the current one.
    for (int i = 1; i < BrowserTabs::maxTabs; ++i) {
        const WebViewTab* t = tabs.addNewTab();
        QVERIFY(t);
        QCOMPARE(t->title, QString("New Tab"));
        QCOMPARE(t->url, QString("about:blank"));
        // A blank page shows an empty address bar instead of "about:blank".
        QCOMPARE(t->displayUrl, QString());
        QCOMPARE(tabs.currentIndex(), i);
        ids << t->id;
    }
    // At the limit addNewTab() returns a null pointer and changes neither the count nor the
    // current tab, so callers must check the pointer.
    QVERIFY(!tabs.addNewTab()); // the eleventh
    QCOMPARE(tabs.count(), 10);
    QCOMPARE(tabs.currentIndex(), 9);

    // Closing never lowers the counter, so a later tab gets an id no earlier tab had.
    QVERIFY(tabs.close(9).closed);
    QVERIFY(tabs.close(0).closed);
    const WebViewTab* later = tabs.addNewTab();
    QVERIFY(later);
    // The ten tabs used the numbers 0 to 9 and the refused one used none, so the next is 10,
    // although only eight tabs are open at that moment. An id taken from the count would be
    // "tab_8" and would repeat an earlier one.
    QCOMPARE(later->id, QString("tab_10_%1").arg(clock.ms));
    QVERIFY(!ids.contains(later->id));
}

void TestWeb::closeTab_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("closing");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("wasCurrent");
    QTest::addColumn<int>("newCurrent");
    // Index 2 no longer exists after the close, so the current index falls back to the new last
    // tab, 1.
    QTest::newRow("current at the end") << 3 << 2 << 2 << true << true << 1;
    // The index stays 1, which now means the tab that followed the closed one.
    QTest::newRow("current in the middle") << 3 << 1 << 1 << true << true << 1;
    // The current tab itself does not change, but it moves from index 2 to 1 as the list closes
    // up.
    QTest::newRow("before the current") << 3 << 2 << 0 << true << false << 1;
    QTest::newRow("after the current") << 3 << 0 << 2 << true << false << 0;
    // The last remaining tab cannot be closed. wasCurrent is false as well, because it tells about
    // a tab that was really closed.
    QTest::newRow("only tab") << 1 << 0 << 0 << false << false << 0;
    QTest::newRow("outside") << 3 << 1 << 3 << false << false << 1;
    QTest::newRow("negative") << 3 << 1 << -1 << false << false << 1;
}

void TestWeb::closeTab() {
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(int, closing);
    QFETCH(bool, closed);
    QFETCH(bool, wasCurrent);
    QFETCH(int, newCurrent);
    FakeClock clock;
    BrowserTabs tabs(clock);
    tabs.addInitialTab("http://start.example/");
    for (int i = 1; i < count; ++i)
        tabs.addNewTab();
    // Every added tab became current, so the wanted one is selected afterwards. switchTo() also
    // returns true for the tab that is current already, as in the rows with 3 tabs and current 2.
    QVERIFY(tabs.switchTo(current));
    // The id is kept as a copy from before the close, since an index may mean another tab
    // afterwards.
    const QString currentId = tabs.current()->id;
    const BrowserTabs::Closed result = tabs.close(closing);
    QCOMPARE(result.closed, closed);
    QCOMPARE(result.wasCurrent, wasCurrent);
    QCOMPARE(tabs.count(), closed ? count - 1 : count);
    QCOMPARE(tabs.currentIndex(), newCurrent);
    // Refused closes come through here too, and they must leave the same tab in front.
    if (!wasCurrent) // the same tab stays current
        QCOMPARE(tabs.current()->id, currentId);
}

void TestWeb::screenshotOnLeaveAndEventsOfClosedTabs() {
    FakeClock clock;
    BrowserTabs tabs(clock);
    tabs.addInitialTab("http://start.example/");
    tabs.addNewTab();
    QVERIFY(!tabs.switchTo(2));
    // The argument is the index the user goes to, and the tab to be pictured is the current one,
    // index 1. Going to the tab already shown leaves nothing.
    QVERIFY(!tabs.shouldCaptureOnLeave(1)); // already current
    QVERIFY(tabs.shouldCaptureOnLeave(0));  // never shot
    // Stores the clock's time as the moment of the last picture, and the one-second limit below is
    // measured from it.
    QVERIFY(tabs.screenshotTaken(tabs.current()->id));
    clock.ms += 1000;
    QVERIFY(!tabs.shouldCaptureOnLeave(0)); // exactly 1000 ms is not "more than"
    clock.ms += 1;
    QVERIFY(tabs.shouldCaptureOnLeave(0));

    // Loads, titles and address-bar navigation.
    const QString id = tabs.current()->id;
    QVERIFY(tabs.navigateCurrent("https://www.who.int/"));
    QVERIFY(tabs.current()->isLoading);
    QCOMPARE(tabs.current()->displayUrl, QString("https://www.who.int/"));
    // The address reported at the end of the load replaces the one that was asked for. Here it is
    // the blank page, so the address bar goes empty again.
    QVERIFY(tabs.loadStopped(id, "about:blank"));
    QVERIFY(!tabs.current()->isLoading);
    QCOMPARE(tabs.current()->displayUrl, QString());
    // An empty title is ignored and reported as no change, so the tab keeps a readable label.
    QVERIFY(!tabs.titleChanged(id, ""));
    QCOMPARE(tabs.current()->title, QString("New Tab"));

    QVERIFY(tabs.titleChanged(id, "WHO"));
    QCOMPARE(tabs.current()->title, QString("WHO"));

    // A closed tab's late events change nothing.
    QVERIFY(tabs.close(1).closed);
    // Events name their tab by id, not by index. An id that is no longer in the list is answered
    // with false, and the remaining tab is not touched.
    QVERIFY(!tabs.loadStarted(id, "https://late.example/"));
    QVERIFY(!tabs.titleChanged(id, "late"));
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.current()->url, QString("http://start.example/"));

    // A picture of a page still loading (its tab was left early) is not the tab's first picture: the
    // load stop, also of a tab behind another, takes it.
    tabs.addNewTab();
    const QString later = tabs.current()->id;
    QVERIFY(tabs.navigateCurrent("https://www.who.int/news"));
    // The call succeeds and stores the time, but hasScreenshot stays false while the page is
    // loading. It is set by the second call, once loadStopped() has been seen.
    QVERIFY(tabs.screenshotTaken(later));
    QVERIFY(!tabs.current()->hasScreenshot);
    QCOMPARE(tabs.current()->lastScreenshotTime, clock.ms);
    QVERIFY(tabs.loadStopped(later, "https://www.who.int/news"));
    QVERIFY(tabs.screenshotTaken(later));
    QVERIFY(tabs.current()->hasScreenshot);
}

void TestWeb::bookmarksFileLifecycle() {
    TestEnv env;
    const QString file = bookmarks::path();
    // The store has a fixed place below the documents folder. The next check makes sure that the
    // test starts without a file, so the first load really has to create it.
    QCOMPARE(file, Paths::inDocuments("bookmarks/websites.json"));
    QVERIFY(!QFileInfo::exists(file));

    // The first load on a fresh installation makes the folder and "{}".
    Result<Json> first = bookmarks::load();
    QVERIFY(first.ok());
    QVERIFY(first.value().empty());
    QCOMPARE(readAll(file), QByteArray("{}"));

    QCOMPARE(bookmarks::add("WHO", "https://www.who.int/").outcome, bookmarks::Saved::Ok);
    // An empty name is a valid key like any other, and it must survive listing, filtering and
    // removal below.
    QCOMPARE(bookmarks::add("", "https://www.drugs.com/").outcome, bookmarks::Saved::Ok); // empty name
    QCOMPARE(bookmarks::add("BNF", "https://bnf.nice.org.uk/").outcome, bookmarks::Saved::Ok);
    // Compact JSON with the entries in the order they were added, not sorted by name. The list in
    // the bookmarks view depends on this order.
    const QByteArray written =
        R"({"WHO":"https://www.who.int/","":"https://www.drugs.com/","BNF":"https://bnf.nice.org.uk/"})";
    QCOMPARE(readAll(file), written);

    // A name in use refuses a second address and writes nothing.
    const bookmarks::SaveResult taken = bookmarks::add("WHO", "https://www.who.int/other");
    // The name is what must be unique. The address differs here, and the entry already stored
    // wins.
    QCOMPARE(taken.outcome, bookmarks::Saved::NameTaken);
    QCOMPARE(taken.message(), QString("This website is already in your bookmarks!"));
    QCOMPARE(readAll(file), written);

    const Json loaded = bookmarks::load().value();
    QCOMPARE(bookmarks::names(loaded), QStringList({"WHO", "", "BNF"}));
    QVERIFY(bookmarks::containsAddress(loaded, "https://bnf.nice.org.uk/"));
    // Addresses are compared as exact text, so a missing slash at the end makes a different
    // address.
    QVERIFY(!bookmarks::containsAddress(loaded, "https://bnf.nice.org.uk"));
    QCOMPARE(bookmarks::addressOf(loaded, "BNF"), QString("https://bnf.nice.org.uk/"));
    // The filter looks for the text inside the names and ignores case, as "bn" finds BNF. An empty
    // filter keeps every name, including the empty one.
    QCOMPARE(bookmarks::filter(bookmarks::names(loaded), "WH"), QStringList({"WHO"}));
    QCOMPARE(bookmarks::filter(bookmarks::names(loaded), "bn"), QStringList({"BNF"}));
    QCOMPARE(bookmarks::filter(bookmarks::names(loaded), ""), QStringList({"WHO", "", "BNF"}));

    // The empty name removes its own entry only; it is not taken as "all" or "none".
    QVERIFY(bookmarks::remove("").ok());
    const QByteArray rest = R"({"WHO":"https://www.who.int/","BNF":"https://bnf.nice.org.uk/"})";
    QCOMPARE(readAll(file), rest);
}

void TestWeb::bookmarksUnreadableFileIsKept() {
    TestEnv env;
    const QString file = bookmarks::path();
    // The first text is cut off before its closing brace and does not parse. The second is valid
    // JSON but a list, which cannot hold names with addresses. Both must count as unreadable.
    for (const QByteArray& bad : {QByteArray("{\"WHO\": \"https://www.who.int/\""), QByteArray("[1, 2]")}) {
        QVERIFY(writeAll(file, bad));
        QVERIFY(!bookmarks::load().ok());
        // Adding reads the file first and gives up when that fails. Starting from an empty set
        // instead would overwrite whatever the user still has in it.
        const bookmarks::SaveResult r = bookmarks::add("BNF", "https://bnf.nice.org.uk/");
        QCOMPARE(r.outcome, bookmarks::Saved::Failed);
        QVERIFY(r.message().startsWith("Error saving bookmark: "));
        QVERIFY(!bookmarks::remove("WHO").ok());
        QCOMPARE(readAll(file), bad); // the user's bookmarks are still there to be rescued
    }
    QFile::remove(file);
    // Removing needs an existing file, whereas loading makes one when there is none.
    QVERIFY(!bookmarks::remove("WHO").ok()); // nothing to delete from
    // A 0-byte file holds no bookmarks, as for every store: it never blocks a save.
    QVERIFY(writeAll(file, QByteArray()));
    // The empty file loads as no bookmarks, and the add that follows replaces it with proper JSON.
    QVERIFY(bookmarks::load().ok());
    QCOMPARE(bookmarks::add("BNF", "https://bnf.nice.org.uk/").outcome, bookmarks::Saved::Ok);
    QCOMPARE(readAll(file), QByteArray("{\"BNF\":\"https://bnf.nice.org.uk/\"}"));
}

// The bar text is what gets bookmarked, but the address of the tab can still refuse it. Rows that
// refuse have an empty address, and rows that accept have an empty refusal.
void TestWeb::bookmarkCandidate_data() {
    QTest::addColumn<QString>("barText");
    QTest::addColumn<QString>("tabUrl");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("empty") << ""
                           << "https://a.org/"
                           << "" << bookmarks::kEmptyUrl;
    QTest::newRow("blank text") << "about:blank"
                                << "https://a.org/"
                                << "" << bookmarks::kEmptyTab;
    // A typed address that was never opened is not enough: the tab still shows a blank page.
    QTest::newRow("blank tab") << "https://typed.org/"
                               << "about:blank"
                               << "" << bookmarks::kEmptyTab;
    QTest::newRow("typed, no scheme") << "typed.org/x"
                                      << "https://shown.org/"
                                      << "https://typed.org/x"
                                      << "";
    QTest::newRow("http kept") << "http://a.org/"
                               << "http://a.org/"
                               << "http://a.org/"
                               << "";
}

void TestWeb::bookmarkCandidate() {
    QFETCH(QString, barText);
    QFETCH(QString, tabUrl);
    QFETCH(QString, address);
    QFETCH(QString, refusal);
    const bookmarks::Candidate c = bookmarks::candidateFor(barText, tabUrl);
    QCOMPARE(c.address, address);
    QCOMPARE(c.refusal, refusal);
}

void TestWeb::websiteEntriesSortedAndFiltered() {
    // A text value is a site, an object is a category, and values of other kinds are dropped at
    // every depth: the 7 at the top, and the 3 and the list inside Zeta.
    const Json catalogue = json::parse(QByteArray(R"({
        "alpha": "https://alpha.example/",
        "Zeta": {"b site": "https://b.example/", "A sub": {"deep": "https://deep.example/"}, "n": 3, "l": [1]},
        "count": 7
    })"));
    const std::vector<websites::Entry> top = websites::entriesOf(catalogue);
    QCOMPARE(namesOf(top), QStringList({"Zeta", "alpha"})); // code units: upper case first; 7 left out
    QVERIFY(top[0].isCategory);
    QVERIFY(top[1].isSite());
    QCOMPARE(top[1].address, QString("https://alpha.example/"));
    // The file has "b site" first. Sorting puts "A sub" ahead of it because children are ordered
    // by name alone, with no separate group for categories.
    QCOMPARE(namesOf(top[0].children), QStringList({"A sub", "b site"})); // sites and categories mixed
    QCOMPARE(namesOf(top[0].children[0].children), QStringList({"deep"}));

    QVERIFY(!websites::load(":/nothing/here.json").ok());
}

void TestWeb::websiteInfoMatching() {
    // Two of the keys differ only in case and a blank at the end, so they become the same name
    // once normalized.
    const Json info = json::parse(QByteArray(R"({
        "medlineplus": {"info": "first"},
        "Drug Interaction Checker": {"info": "checker"},
        "MedlinePlus ": {"info": "last wins"},
        "NoText": {"summary": "x"},
        "Number": 5
    })"));
    // Blanks are removed inside the name too, not just at its ends, and case is dropped. The
    // catalogue and the descriptions can thus spell a name differently and still match.
    QCOMPARE(websites::normalizeName(" Medline Plus "), QString("medlineplus"));
    // Both spellings match, and the later entry in the file is the one returned.
    QCOMPARE(websites::infoFor(info, "Medline Plus"), std::optional<QString>("last wins"));
    QCOMPARE(websites::infoFor(info, "druginteractionchecker"), std::optional<QString>("checker"));
    // An entry without an "info" text gives no description, just like an unknown name. The entry
    // "Number" is not even an object and must not cause a failure.
    QCOMPARE(websites::infoFor(info, "No Text"), std::nullopt);
    QCOMPARE(websites::infoFor(info, "Number"), std::nullopt);
    QCOMPARE(websites::infoFor(info, "Unknown"), std::nullopt);
    QVERIFY(!websites::readInfo("x", ":/nothing/here.json").ok());
}

// The catalogue that ships: every site is a web address the browser opens as it stands, and every site
// has a description.
void TestWeb::shippedCatalogue() {
    // The macro has to expand to a string literal, because it is joined with "/assets/" at compile
    // time.
    const QString assets = QStringLiteral(TOLVANEX_SOURCE_DIR "/assets/");
    Result<std::vector<websites::Entry>> catalogue = websites::load(assets + "websites.json");
    QVERIFY2(catalogue.ok(), qPrintable(catalogue.error()));
    QVERIFY(!catalogue.value().empty());
    const Json info = json::readFile(assets + "websites_info.json");
    int sites = 0;
    // A std::function, since the lambda has to call itself by name for nested categories. A
    // failing QVERIFY2 returns from the current call of walk only; the failure is recorded all the
    // same.
    std::function<void(const std::vector<websites::Entry>&)> walk = [&](const auto& entries) {
        for (const websites::Entry& e : entries) {
            if (e.isCategory) {
                // A category without entries would open an empty page, and its name in the message
                // tells which one to mend.
                QVERIFY2(!e.children.empty(), qPrintable(e.name));
                walk(e.children);
                continue;
            }
            ++sites;
            // Stricter than the address bar, which also accepts http.
            QVERIFY2(e.address.startsWith("https://"), qPrintable(e.address));
            // Strict mode rejects characters that QUrl's tolerant mode would quietly repair, such
            // as a blank in the path.
            QVERIFY2(QUrl(e.address, QUrl::StrictMode).isValid(), qPrintable(e.address));
            // The name is looked up in normalized form, so a new site needs an entry in
            // websites_info.json whose name matches apart from case and blanks.
            QVERIFY2(websites::infoFor(info, e.name).has_value(), qPrintable(e.name));
        }
    };
    walk(catalogue.value());
    QVERIFY(sites > 0);
}

// No display is needed to run these tests; the browser's rules work without a window or a web
// view.
QTEST_GUILESS_MAIN(TestWeb)
#include "tst_web.moc"
