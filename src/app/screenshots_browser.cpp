// Screenshots of the web browser: pages from a local server that serves the sample repository's start
// page and two sample sites, so that the pictures never depend on the network.

#include "screenshots_browser.h"

#include "core/config/services.h"
#include "core/web/bookmarks.h"
#include "core/web/browserstyle.h"
#include "testhttpserver.h"
#include "ui/common/favouritesdialog.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/web/browserprofile.h"
#include "ui/web/browsertabbar.h"
#include "ui/web/pagedialogoverlay.h"
#include "ui/web/websitelistpage.h"
#include "ui/web/webviewpage.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWebEngineView>
#include <cstdio>
#include <memory>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tolvanex::screenshots {

namespace {

// How long a page of the local server may take to load.
constexpr int kBrowserLoadMs = 8000;

// Tested over and over by settleUntil. The placeholder title is checked besides the flag, so a tab
// that is no longer marked as loading but still bears "Loading..." keeps the wait going. With no
// current tab the answer is false.
bool loaded(WebViewPage* page) {
    const WebViewTab* t = page->tabs().current();
    return t && !t->isLoading && t->title != QLatin1String("Loading...");
}

// Used between pictures, so that a dialog of one step does not lie over the next one. The pause
// gives the window time to redraw without it.
void closeBrowserDialogs(QWidget* window) {
    for (ModalOverlay* d : ModalOverlay::openDialogs(window))
        d->dismiss();
    pause(300);
}

// The multi-argument arg() fills %1 to %4 in one pass, in the order title, heading, colour, body,
// so a percent sign followed by a digit inside a paragraph stays as it is. The texts go in without
// HTML escaping and must therefore already be valid markup. An empty paragraph list gives an empty
// main element.
QByteArray samplePage(const QString& title, const QString& heading, const QString& colour,
                      const QStringList& paragraphs) {
    QString body;
    for (const QString& p : paragraphs)
        body += QStringLiteral("<p>") + p + QStringLiteral("</p>");
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset='utf-8'><title>%1</title>"
                          "<style>body{font-family:sans-serif;margin:0;color:#222}"
                          "header{background:%3;color:white;padding:18px 20px;font-size:22px}"
                          "main{padding:8px 20px;line-height:1.5;max-width:760px}</style></head>"
                          "<body><header>%2</header><main>%4</main></body></html>")
        .arg(title, heading, colour, body)
        .toUtf8();
}

} // namespace

// One WebViewPage serves the whole run and the steps build on each other: the tabs opened first
// are the ones shown in the overview, the dark picture and the questions, so moving a step changes
// what later pictures show. A save that fails turns the result false but does not stop the steps
// after it.
bool shootBrowser(Services& services, QWidget* window, Navigator* nav, const SaveShot& save,
                  const QString& folder, const QString& prefix) {
    TestHttpServer server;
    // Listening comes first because the addresses below are built from server.baseUrl(). A failure
    // returns here, before the window's size or the dark-mode global has been touched.
    if (!server.listen())
        return false;
    server.serveDirectory(QStringLiteral("/"), QStringLiteral(TOLVANEX_SAMPLE_REPO_DIR));
    server.setBody(QStringLiteral("/guidelines/otitis-media.html"),
                   samplePage(QStringLiteral("Acute otitis media in children"),
                              QStringLiteral("Acute otitis media in children"), QStringLiteral("#3949ab"),
                              {QStringLiteral("Most children improve within three days without antibiotics. "
                                              "Offer pain relief with paracetamol or ibuprofen."),
                               QStringLiteral("Consider an antibiotic for children under two years with "
                                              "bilateral infection, or with otorrhoea."),
                               QStringLiteral("Sample text for the screenshots, not clinical guidance.")}),
                   "text/html; charset=utf-8");
    server.setBody(QStringLiteral("/monographs/amoxicillin.html"),
                   samplePage(QStringLiteral("Amoxicillin: monograph"), QStringLiteral("Amoxicillin"),
                              QStringLiteral("#00897b"),
                              {QStringLiteral("Aminopenicillin antibacterial."),
                               QStringLiteral("Sample text for the screenshots, not a drug reference.")}),
                   "text/html; charset=utf-8");
    // The engine refuses to start its sandbox for the root user; the pictures show local pages only.
#ifdef Q_OS_UNIX
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    // This is a copy, so the start page and search address of the running application stay as they
    // are. Just the page built on local sees the local server's addresses.
    AppConfig config = services.config();
    config.startPage = server.baseUrl();
    config.webSearchUrl = server.baseUrl() + QStringLiteral("search?q=");
    Services local(config, services.http(), services.urlLauncher(), services.clock(), nullptr);

    bool ok = true;
    // The size and the dark-mode global belong to the whole application, so both are kept here and
    // put back at the end.
    const QSize original = window->size();
    const bool darkBefore = globalWebDarkMode;
    // Cleared before the page is made, so the pictures start out light whatever was set before,
    // and the first toggleDarkMode() further down turns dark mode on rather than off.
    globalWebDarkMode = false;
    window->resize(1000, 720);
    auto* page = new WebViewPage(local);
    nav->push(page);
    settleUntil([&] { return loaded(page); }, 20000);
    pause(600);
    // Still in the first tab, so index 0 holds the otitis page from here on.
    page->navigateToUrl(server.url(QStringLiteral("guidelines/otitis-media.html")).toString());
    settleUntil([&] { return loaded(page); }, kBrowserLoadMs);
    pause(600);
    // navigateToUrl() names no tab and loaded() looks at the current one, so the new tab has to be
    // added before the second address is opened. The monograph becomes tab 1.
    page->addNewTab();
    page->navigateToUrl(server.url(QStringLiteral("monographs/amoxicillin.html")).toString());
    settleUntil([&] { return loaded(page); }, kBrowserLoadMs);
    pause(1200);
    // Leaving each tab takes its picture for the overview.
    page->switchTab(0);
    pause(1200);
    // Tab 1 was left by switchTab(0), tab 0 is left by adding this third tab, and the third is
    // left by switchTab(1). All three thus have a picture for the overview, and the monograph is
    // in front for the wide shot.
    page->addNewTab();
    pause(300);
    page->switchTab(1);
    pause(800);
    ok &= save(window, prefix + "browser-3tabs-1000x720");

    // The menu is a window of its own: drawn onto the window's picture where it opens.
    page->menuButton()->click();
    pause(300);
    if (QMenu* menu = page->menu(); menu->isVisible()) {
        QImage shot = window->grab().toImage();
        QPainter p(&shot);
        // The menu's position is in screen coordinates and the painter's in window coordinates.
        // With the window's corner at (100, 50) and the menu at (900, 90), the menu is drawn at
        // (800, 40).
        p.drawPixmap(window->mapFromGlobal(menu->pos()), menu->grab());
        // The painter has to finish with the image before the image is written to disk.
        p.end();
        // This picture is composed here and does not go through save, so its path is put together
        // and printed here as well.
        const QString path = folder + QLatin1Char('/') + prefix + QStringLiteral("browser-menu.png");
        ok &= shot.save(path);
        std::printf("%s\n", qPrintable(path));
        menu->hide();
    }

    // Bookmarks: the add dialog over the page, then the list.
    bookmarks::add(QStringLiteral("NICE guidance"), QStringLiteral("https://www.nice.org.uk/guidance"));
    // These two entries are added before the dialogs open, so the bookmark list has something to
    // show.
    bookmarks::add(QStringLiteral("DailyMed"), QStringLiteral("https://dailymed.nlm.nih.gov/dailymed/"));
    page->addBookmark();
    pause(300);
    ok &= save(window, prefix + "browser-add-bookmark");
    // The add dialog must be gone before the list opens, or both would be in the next picture.
    closeBrowserDialogs(window);
    page->showBookmarksDialog();
    pause(400);
    ok &= save(window, prefix + "browser-bookmarks");
    closeBrowserDialogs(window);

    // Narrow: the compact bar and the overview with the pictures of the tabs.
    window->resize(500, 780);
    pause(500);
    ok &= save(window, prefix + "browser-compact-500x780");
    page->showMobileTabOverview();
    pause(600);
    ok &= save(window, prefix + "browser-overview-500x780");
    closeBrowserDialogs(window);

    // Dark mode on the current page.
    window->resize(1000, 720);
    page->toggleDarkMode();
    pause(800);
    ok &= save(window, prefix + "browser-dark-mode");
    // The second toggle undoes the first, so the question pictures below are light again.
    page->toggleDarkMode();

    // A page's questions wait over its page: a confirm, then a prompt with its default text.
    page->switchTab(0);
    pause(600);
    // Dialogs belong to a tab and are looked up by its id, so the id is kept once for all the
    // questions asked on this tab.
    const QString asking = page->tabs().current()->id;
    // confirm() and prompt() hold their script until they are answered. The order is therefore:
    // the script asks, questionWaiting fires, the slot takes the picture and rejects the dialog,
    // the script ends, and its result callback sets answered. The connection is queued so that the
    // slot runs from the event loop and not inside the call that emitted the signal.
    const auto shootQuestion = [&](const QString& script, const QString& name) {
        bool shot = false;
        // The slot needs the connection to disconnect itself, but connect() returns it after the
        // lambda has been made. The shared pointer lets the lambda hold a place that is filled in
        // afterwards.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(
            page, &WebViewPage::questionWaiting, page,
            [&, connection](const QString&) {
                // Disconnecting before the pause keeps it to one picture for one question.
                QObject::disconnect(*connection);
                pause(400);
                ok &= save(window, prefix + name);
                shot = true;
                // Rejecting is what lets the waiting script go on; without it, answered would stay
                // false until the wait ran out.
                if (PageDialogOverlay* d = page->pageDialog(asking))
                    d->reject();
            },
            Qt::QueuedConnection);
        bool answered = false;
        page->currentWebView()->page()->runJavaScript(script,
                                                      [&answered](const QVariant&) { answered = true; });
        settleUntil([&] { return answered; }, kBrowserLoadMs);
        // Needed when no question came: the slot refers to shot, a local of this call, and must
        // not run after it. When the slot has already run, this does nothing.
        QObject::disconnect(*connection);
        // Still false if the question did not appear, which makes the whole run report failure.
        ok &= shot;
    };
    shootQuestion(QStringLiteral("confirm('Delete the saved dose chart for this child?')"),
                  QStringLiteral("browser-confirm"));
    shootQuestion(QStringLiteral("prompt('Weight of the child in kg:', '12.5')"),
                  QStringLiteral("browser-prompt"));
    // The question before leaving comes only once the user has used the page: shown as the tab shows it.
    if (PageDialogOverlay* d = page->pageDialog(asking)) {
        // The overlay is given a description directly, without a script waiting behind it. It
        // therefore ends with dismiss(), and the same overlay can show the next description.
        d->showDialog(PageDialog{
            PageDialog::Kind::Leave,
            page->currentWebView()->url(),
            QStringLiteral(
                "Are you sure you want to leave this page? Changes that you made may not be saved."),
            {},
            1,
            PageDialog::AnsweredBy::User});
        pause(300);
        ok &= save(window, prefix + "browser-leave-question");
        d->dismiss();
        // A page that does not answer whether it may be left; a question answered as the user turned
        // to another tab, as that tab shows it on the user's return.
        d->showDialog(PageDialog{PageDialog::Kind::NotAnswering,
                                 page->currentWebView()->url(),
                                 {},
                                 {},
                                 1,
                                 PageDialog::AnsweredBy::User});
        pause(300);
        ok &= save(window, prefix + "browser-page-not-answering");
        d->dismiss();
        // The same text and default as the real prompt above, so the picture differs from
        // browser-prompt by how the question was answered.
        d->showDialog(PageDialog{PageDialog::Kind::Prompt, page->currentWebView()->url(),
                                 QStringLiteral("Weight of the child in kg:"), QStringLiteral("12.5"), 1,
                                 PageDialog::AnsweredBy::UserTurnedAway});
        pause(300);
        ok &= save(window, prefix + "browser-question-turned-away");
        d->dismiss();
    }

    // The website list, one category open, then a site's description.
    page->openWebsiteList();
    pause(300);
    // The list is fetched from the top of the navigator. If another page is there, the cast gives
    // null and the list's pictures are left out.
    if (auto* list = qobject_cast<WebsiteListPage*>(nav->top())) {
        // The headers share one object name, so the wanted category is told apart by its
        // accessible name.
        const auto headers = list->findChildren<QWidget*>(QStringLiteral("categoryHeader"));
        for (QWidget* h : headers)
            if (h->accessibleName() == QLatin1String("Drug References")) {
                // Despite its name, this is a release: the left button has just gone up, so the
                // set of buttons still held is empty.
                QMouseEvent press(QEvent::MouseButtonRelease, QPointF(20, 10),
                                  h->mapToGlobal(QPointF(20, 10)), Qt::LeftButton, Qt::NoButton,
                                  Qt::NoModifier);
                // sendEvent() delivers at once and does not take ownership, so an event on the
                // stack is fine here.
                QApplication::sendEvent(h, &press);
            }
        pause(300);
        ok &= save(window, prefix + "browser-website-list");
        list->showInfo(QStringLiteral("DailyMed"));
        pause(300);
        ok &= save(window, prefix + "browser-website-info");
        closeBrowserDialogs(window);
    }
    // The page works with local and loads from server, both of which end with this function, so it
    // leaves the navigator before the return.
    nav->popToFirst();
    pause(300);
    globalWebDarkMode = darkBefore;
    window->resize(original);
    pause(300);
    return ok;
}

} // namespace tolvanex::screenshots
