#include "ui/web/webviewpage.h"

#include "core/config/services.h"
#include "core/platform/clock.h"
#include "core/platform/urllauncher.h"
#include "core/platform/webenginecheck.h"
#include "core/web/browserstyle.h"
#include "core/web/webaddress.h"
#include "ui/common/darkwebview.h"
#include "ui/common/outsidelink.h"
#include "ui/kit/alertdialog.h"
#include "ui/kit/appbar.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"
#include "ui/web/bookmarkdialogs.h"
#include "ui/web/browserprofile.h"
#include "ui/web/browsertabbar.h"
#include "ui/web/pagedialogoverlay.h"
#include "ui/web/websitelistpage.h"

#include <QChildEvent>
#include <QDataStream>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWheelEvent>

namespace tolvanex {

namespace {

constexpr int kFirstScreenshotDelayMs = 300;

// The toolbar's ground: black, as the buttons on it are white.
class BlackBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Named::blackSurface); }
};

QToolButton* makeToolbarButton(const QString& objectName, const QString& icon, const QString& label,
                               QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setAccessibleName(label);
    b->setToolTip(label);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIconSize(IconSize::standard);
    b->setMinimumSize(ControlSize::iconButton, ControlSize::iconButton);
    if (!icon.isEmpty())
        b->setIcon(Icons::material(icon, OnDark::text));
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, OnDark::text);
    b->setPalette(pal);
    return b;
}

// The page may ask before it is closed (a question it waits on is answered "Cancel" first); it answers
// through windowCloseRequested or stayed.
void askPageToClose(BrowserWebPage* asked) {
    const QPointer<BrowserWebPage> page = asked;
    page->leave(
        [page] {
            if (page)
                page->triggerAction(QWebEnginePage::RequestClose);
        },
        false);
}

} // namespace

WebViewPage::WebViewPage(Services& services, QWidget* parent)
    : Page(parent)
    , _services(services)
    // Without the engine there is no profile and no tab: the page says why instead.
    , _engineBlocked(!webEngineBlockReason().isEmpty())
    , _tabs(services.clock()) {
    setObjectName("WebViewPage");
    // Esc is the web page's (its menus, suggestion lists and players close with it): a browser is never
    // left by it, from the page or the address field.
    setKeepsEscape(true);

    // Built from the page down, each widget made where it stays (a subtree moved in later would be
    // styled again).
    _urlField = new QLineEdit(appBar());
    _urlField->setObjectName("urlField");
    _urlField->setAccessibleName(QStringLiteral("URL input field"));
    _urlField->setPlaceholderText(QStringLiteral("Enter URL or search term"));
    _urlField->setClearButtonEnabled(false);
    setVariant(_urlField, Variant::onPrimary);
    QPalette pal = _urlField->palette();
    QColor hint = Theme::current().onPrimary;
    hint.setAlphaF(0.7);
    pal.setColor(QPalette::PlaceholderText, hint);
    _urlField->setPalette(pal);
    connect(_urlField, &QLineEdit::returnPressed, this, [this] { navigateToUrl(_urlField->text()); });
    setTitleWidget(_urlField);

    QToolButton* go = addActionButton(Icons::material(QStringLiteral("arrow_forward")),
                                      QStringLiteral("Navigate to the entered URL or search"),
                                      [this] { navigateToUrl(_urlField->text()); });
    go->setObjectName("navigateButton");

    _menu = new QMenu(this);
    _menu->setObjectName("browserMenu");
    const QList<std::pair<int, QString>> items = {{1, QStringLiteral("New Tab")},
                                                  {2, QStringLiteral("Clear all cookies")},
                                                  {3, QStringLiteral("Clear cache (includes cookies)")}};
    for (const auto& [value, label] : items) {
        QAction* a = _menu->addAction(label);
        a->setData(value);
        connect(a, &QAction::triggered, this, [this, value = value] { chooseMenuItem(value); });
    }
    _menuButton =
        addActionButton(Icons::material(QStringLiteral("more_vert")), QStringLiteral("Menu"), [this] {
            _menu->popup(_menuButton->mapToGlobal(
                QPoint(_menuButton->width() - _menu->sizeHint().width(), _menuButton->height())));
        });
    _menuButton->setObjectName("menuButton");

    auto* body = new QWidget(this);
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(_buildTabBars(body));
    auto* area = new QWidget(body);
    area->setObjectName("tabArea");
    _tabArea = area;
    _viewStack = new QStackedLayout(area);
    _viewStack->setContentsMargins(0, 0, 0, 0);
    // Every tab's view stays shown below the current one, so a page loaded in the background is drawn
    // and has its preview; only the current one takes input (_showCurrentView).
    _viewStack->setStackingMode(QStackedLayout::StackAll);
    lay->addWidget(area, 1);
    QWidget* toolbar = _buildToolbar(body);
    lay->addWidget(toolbar);
    setBody(body);

    if (_engineBlocked) {
        _viewStack->addWidget(webEngineNotice(webEngineBlockReason()));
        for (QWidget* w : {static_cast<QWidget*>(_tabBars), toolbar, static_cast<QWidget*>(go),
                           static_cast<QWidget*>(_menuButton)})
            w->hide();
        _urlField->setEnabled(false);
        return;
    }

    // The first tab is there at once; the engine (the profile, the tab's view and its page) starts once
    // the page's first frame is out, or when something needs it before.
    _tabs.addInitialTab(_services.config().startPage);
    _updateUrlControllerForCurrentTab();
    _refresh();
    installEventFilter(this);
    QTimer::singleShot(kEngineStartLatestMs, this, [this] { _startEngine(); }); // should no frame come
}

void WebViewPage::_startEngine() {
    if (_engineBlocked || _profile)
        return;
    removeEventFilter(this);
    _profile = acquireBrowserProfile();
    // The profile is shared by every browser page open; each refuses the downloads of its own tabs.
    connect(_profile.get(), &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                bool ours = false;
                for (const TabView& tv : std::as_const(_views))
                    ours |= download->page() == tv.page;
                if (!ours)
                    return;
                download->cancel();
                SnackBar::showMessage(this, kNoDownloadsText, kNoDownloadsMs);
            });
    for (const WebViewTab& tab : _tabs.tabs())
        if (!_views.contains(tab.id))
            _createWebView(tab);
    _refresh();
}

// The engine is made when first asked for, from the accessors too: the page itself is the same before.
void WebViewPage::_startEngineFor() const {
    const_cast<WebViewPage*>(this)->_startEngine();
}

QWebEngineProfile* WebViewPage::profile() const {
    _startEngineFor();
    return _profile.get();
}

WebViewPage::~WebViewPage() {
    // Nothing may rebuild a page that is going, possibly inside a window that is going too: the
    // overview closes with the page, quietly (the toolkit sees to it), and the views report nothing more.
    const QHash<QString, TabView> views = std::exchange(_views, {});
    for (const TabView& tv : views) {
        disconnect(tv.view, nullptr, this, nullptr);
        disconnect(tv.page, nullptr, this, nullptr);
    }
    if (_overview)
        disconnect(_overview, nullptr, this, nullptr);
    // Every page of the profile goes before the profile may; a page that waits on its question goes
    // once the engine's call has returned, and holds the profile until then.
    for (const TabView& tv : views)
        BrowserWebPage::dispose(tv.view, tv.page, _profile);
    _profile.reset();
}

QWidget* WebViewPage::_buildTabBars(QWidget* parent) {
    _tabBars = new QStackedWidget(parent);
    _tabBars->setObjectName("tabBars");
    _tabBars->setFixedHeight(DesktopTabStrip::barHeight);
    _strip = new DesktopTabStrip(_tabBars);
    _compactBar = new CompactTabBar(_tabBars);
    _tabBars->addWidget(_compactBar);
    _tabBars->addWidget(_strip);
    connect(_strip, &DesktopTabStrip::switchRequested, this, &WebViewPage::switchTab);
    connect(_strip, &DesktopTabStrip::closeRequested, this, &WebViewPage::closeTabByIndex);
    connect(_strip, &DesktopTabStrip::addRequested, this, &WebViewPage::addNewTab);
    connect(_compactBar, &CompactTabBar::overviewRequested, this, &WebViewPage::showMobileTabOverview);
    return _tabBars;
}

QWidget* WebViewPage::_buildToolbar(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName("browserToolbar");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true); // at least as wide as the page; scrolls when narrower
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVariant(scroll, Variant::transparent);
    _toolbar = new BlackBar;
    auto* row = new QHBoxLayout(_toolbar);
    scroll->setWidget(_toolbar); // while empty, so that its buttons are made in place
    row->setContentsMargins(Spacing::xs, Spacing::xs, Spacing::xs, Spacing::xs);
    row->setSpacing(0);
    struct Button {
        const char* name;
        const char* icon;
        const char* label;
        void (WebViewPage::*action)();
    };
    const Button buttons[] = {
        {"backButton", "arrow_back", "Navigate back", &WebViewPage::goBack},
        {"forwardButton", "arrow_forward", "Navigate forward", &WebViewPage::goForward},
        {"reloadButton", "refresh", "Reload page", &WebViewPage::reload},
        {"addBookmarkButton", "bookmark", "Add bookmark", &WebViewPage::addBookmark},
        {"addTabButton", "add", "Add new tab", &WebViewPage::addNewTab},
        {"externalButton", "open_in_browser", "Open in external browser",
         &WebViewPage::openInExternalBrowser},
        {"darkModeButton", "brightness_6", "Toggle dark mode", &WebViewPage::toggleDarkMode},
        {"bookmarksButton", "", "Show bookmarks", &WebViewPage::showBookmarksDialog},
        {"websiteListButton", "list", "Open website list", &WebViewPage::openWebsiteList},
    };
    row->addStretch(1);
    for (const Button& b : buttons) {
        QToolButton* button = makeToolbarButton(QString::fromLatin1(b.name), QString::fromLatin1(b.icon),
                                                QString::fromLatin1(b.label), _toolbar);
        if (!*b.icon) {
            button->setText(QStringLiteral("Bookmarks"));
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        connect(button, &QToolButton::clicked, this, [this, action = b.action] { (this->*action)(); });
        row->addWidget(button);
        row->addStretch(1);
    }
    scroll->setFixedHeight(_toolbar->sizeHint().height());
    return scroll;
}

QToolButton* WebViewPage::toolbarButton(const QString& objectName) const {
    return _toolbar->findChild<QToolButton*>(objectName);
}

QWebEngineView* WebViewPage::webView(const QString& tabId) const {
    _startEngineFor();
    return _views.value(tabId).view;
}

PageDialogOverlay* WebViewPage::pageDialog(const QString& tabId) const {
    return _views.value(tabId).dialog;
}

PageDialogOverlay* WebViewPage::_dialogFor(const QString& tabId) {
    TabView& tv = _views[tabId];
    if (!tv.dialog) {
        tv.dialog = new PageDialogOverlay(_tabArea);
        connect(tv.dialog, &PageDialogOverlay::suppressRequested, this, [this, tabId] {
            if (BrowserWebPage* page = _views.value(tabId).page)
                page->suppressDialogs(true);
        });
        connect(tv.dialog, &PageDialogOverlay::answered, this,
                [this, tabId](bool accepted, const QString& text) {
                    const TabView view = _views.value(tabId);
                    if (!view.page || !view.dialog)
                        return;
                    if (view.dialog->kind() != PageDialog::Kind::NotAnswering)
                        return view.page->answerDialog(accepted, text);
                    if (!accepted)
                        return _watchHeldLeave(tabId); // "Wait": asked again later
                    // "Leave": the tab goes, or goes on in a fresh page, without the page's answer.
                    if (const auto again = view.page->dropHeldLeave(); again && !view.closing)
                        _views[tabId].going = [again](QWebEngineView*) {
                            again();
                        };
                    _replaceLoopingPage(tabId);
                });
    }
    return tv.dialog;
}

void WebViewPage::_showPageDialog(const QString& tabId, const PageDialog& dialog) {
    if (!_views.contains(tabId))
        return;
    PageDialogOverlay* overlay = _dialogFor(tabId);
    // A question the page waits on (not the browser's own word that it does not answer).
    const bool waits =
        dialog.answeredBy == PageDialog::AnsweredBy::User && dialog.kind != PageDialog::Kind::NotAnswering;
    // The tab overview covers the tab: it makes way for a question the user must see to answer.
    if (dialog.answeredBy == PageDialog::AnsweredBy::User && _overview && _overview->isOpen())
        _overview->dismiss();
    overlay->showDialog(dialog);
    _showCurrentView();
    if (waits)
        Q_EMIT questionWaiting(tabId);
}

void WebViewPage::_watchHeldLeave(const QString& tabId) {
    const QPointer<BrowserWebPage> page = _views.value(tabId).page;
    _services.clock().after(kNoAnswerMs, this, [this, tabId, page] {
        if (!page || _views.value(tabId).page != page || !page->holdsLeave() || page->isWaiting())
            return;
        PageDialog word;
        word.kind = PageDialog::Kind::NotAnswering;
        word.origin = page->url();
        _showPageDialog(tabId, word);
    });
}

bool WebViewPage::_mayWaitFor(const QString& tabId, const PageDialog& dialog) {
    const int index = _tabs.indexOf(tabId);
    if (index < 0 || !isVisible())
        return false;
    // The question before leaving follows what the user just did to the tab (closing it from the tab
    // bar, say): the tab is shown for it.
    if (dialog.kind == PageDialog::Kind::Leave && !_isCurrent(tabId)) {
        _tabs.switchTo(index);
        _updateUrlControllerForCurrentTab();
        _refresh();
    }
    return _isCurrent(tabId);
}

void WebViewPage::_leaveCurrentPage(std::function<void(QWebEngineView*)> go) {
    const WebViewTab* tab = _tabs.current();
    if (!tab || !_views.contains(tab->id))
        return;
    const QString id = tab->id;
    TabView& tv = _views[id];
    if (!tv.page || !tv.view)
        return;
    tv.going = go;
    QPointer<WebViewPage> self(this);
    tv.page->leave([self, id, go = std::move(go)] {
        if (QWebEngineView* view = self ? self->webView(id) : nullptr)
            go(view);
    });
}

void WebViewPage::_replaceLoopingPage(const QString& id) {
    if (!_views.contains(id))
        return;
    TabView& tv = _views[id];
    if (tv.closing) {
        _removeTab(id);
        return;
    }
    // Too busy asking to answer whether it may go with the browser page: it goes.
    if (const auto leaving = std::exchange(tv.leavingWithPage, {}))
        return leaving(true);
    if (!tv.page || !tv.view || tv.page->isWaiting() || !tv.going)
        return;
    // Its renderer, busy in the script that asks, would never take the navigation.
    QByteArray history;
    {
        QDataStream out(&history, QIODevice::WriteOnly);
        out << *tv.page->history();
    }
    const QPointer<BrowserWebPage> old(tv.page);
    disconnect(old, nullptr, this, nullptr);
    auto* page = new BrowserWebPage(_profile.get(), _services.clock(), tv.view);
    _connectPage(id, page);
    tv.page = page;
    tv.view->setPage(page); // deletes the old page, its child
    delete old.data();
    QDataStream in(history);
    in >> *page->history();
    if (tv.dialog)
        tv.dialog->dismiss();
    const auto go = std::exchange(tv.going, {});
    go(tv.view);
}

QWebEngineView* WebViewPage::currentWebView() const {
    const WebViewTab* tab = _tabs.current();
    return tab ? webView(tab->id) : nullptr;
}

TabOverviewSheet* WebViewPage::tabOverview() const {
    return _overview && _overview->isOpen() ? _overview.data() : nullptr;
}

QPixmap WebViewPage::screenshot(const QString& tabId) const {
    return _views.value(tabId).screenshot;
}

QIcon WebViewPage::siteIcon(const QString& tabId) const {
    return _views.value(tabId).icon;
}

bool WebViewPage::isRightToLeft(const QString& tabId) const {
    return _views.value(tabId).rightToLeft;
}

bool WebViewPage::_isCurrent(const QString& tabId) const {
    const WebViewTab* tab = _tabs.current();
    return tab && tab->id == tabId;
}

void WebViewPage::addNewTab() {
    if (_engineBlocked)
        return;
    _startEngine();
    if (_tabs.count() < BrowserTabs::maxTabs)
        _turnAwayFromCurrent();
    const WebViewTab* tab = _tabs.addNewTab();
    if (!tab) {
        SnackBar::showMessage(this, kTabLimitText, kTabLimitMs);
        return;
    }
    _createWebView(*tab);
    _updateUrlControllerForCurrentTab();
    _refresh();
}

QWebEngineView* WebViewPage::_createWebView(const WebViewTab& tab) {
    const QString id = tab.id;
    auto* view = new QWebEngineView;
    view->setObjectName("webView");
    view->setProperty("tabId", id);
    auto* page = new BrowserWebPage(_profile.get(), _services.clock(), view);
    view->setPage(page);
    _views.insert(id, TabView{view, page, nullptr, {}, {}, false, false, {}, {}});
    // The engine draws into a child of the view (see eventFilter), made with the page or later.
    view->installEventFilter(this);
    for (QObject* child : view->children())
        if (child->isWidgetType())
            child->installEventFilter(this);
    _viewStack->addWidget(view);

    connect(view, &QWebEngineView::loadStarted, this, [this, id] {
        if (_tabs.loadStarted(id, QString()))
            _refresh();
    });
    connect(view, &QWebEngineView::urlChanged, this, [this, id](const QUrl& url) {
        WebViewTab* t = _tabs.find(id);
        if (!t || url.isEmpty())
            return;
        t->setUrl(url.toString());
        if (_isCurrent(id))
            _urlField->setText(t->displayUrl);
        _refresh();
    });
    connect(view, &QWebEngineView::loadFinished, this, [this, id, view](bool ok) {
        // The end of a navigation held until the page answers: the tab goes on loading.
        if (const BrowserWebPage* page = _views.value(id).page; page && page->holdsLeave())
            return;
        if (!_tabs.loadStopped(id, view->url().isEmpty() ? QString() : view->url().toString()))
            return;
        const WebViewTab* t = _tabs.find(id);
        if (_isCurrent(id))
            _urlField->setText(t->displayUrl);
        // The first picture once the finished page has been drawn.
        if (!t->hasScreenshot)
            _services.clock().after(kFirstScreenshotDelayMs, this, [this, id] {
                if (const WebViewTab* tab = _tabs.find(id); tab && !tab->hasScreenshot)
                    _captureTabScreenshot(id);
            });
        if (globalWebDarkMode && _isCurrent(id))
            _runStyleScript(id, true);
        _readDirection(id);
        _refresh();
        Q_EMIT tabLoadFinished(id, ok);
    });
    connect(view, &QWebEngineView::titleChanged, this, [this, id](const QString& title) {
        if (_tabs.titleChanged(id, title))
            _refresh();
    });
    // The site icon is the engine's own: whatever the page declares, fetched and decoded by the engine.
    connect(view, &QWebEngineView::iconChanged, this, [this, id](const QIcon& icon) {
        if (!_views.contains(id))
            return;
        _views[id].icon = icon;
        _refresh();
    });
    _connectPage(id, page);

    if (WebViewTab* t = _tabs.find(id)) {
        t->isInitialized = true;
        view->load(QUrl(t->url));
    }
    return view;
}

void WebViewPage::_connectPage(const QString& id, BrowserWebPage* page) {
    connect(page, &QWebEnginePage::iconUrlChanged, this, [this, id](const QUrl& url) {
        if (WebViewTab* t = _tabs.find(id))
            t->faviconUrl = url.toString();
    });
    connect(page, &BrowserWebPage::outsideOpenRequested, this, &WebViewPage::_onOutsideOpen);
    connect(page, &BrowserWebPage::leaveHeld, this, [this, id] { _watchHeldLeave(id); });
    page->setDialogGate([this, id](const PageDialog& dialog) { return _mayWaitFor(id, dialog); });
    connect(page, &BrowserWebPage::dialogShown, this,
            [this, id](const PageDialog& dialog) { _showPageDialog(id, dialog); });
    connect(page, &BrowserWebPage::dialogEnded, this, [this, id] {
        if (PageDialogOverlay* d = _views.value(id).dialog; d && d->asks())
            d->dismiss();
    });
    // A dialog ends with the page that asked it.
    connect(page, &QWebEnginePage::loadStarted, this, [this, id] {
        if (!_views.contains(id))
            return;
        if (PageDialogOverlay* d = _views[id].dialog)
            d->dismiss();
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this, id] {
        if (_views.contains(id))
            _views[id].going = {};
    });
    // "Stay": the tab keeps its page and shows it as it is; a close it was asked for is off.
    connect(page, &BrowserWebPage::stayed, this, [this, id] {
        if (!_views.contains(id))
            return;
        TabView& tv = _views[id];
        tv.closing = false;
        tv.going = {};
        if (const auto leaving = std::exchange(tv.leavingWithPage, {}))
            QTimer::singleShot(0, this, [leaving] { leaving(false); }); // out of the engine's call
        if (tv.view && _tabs.loadStopped(id, tv.view->url().toString())) {
            if (_isCurrent(id))
                _urlField->setText(_tabs.find(id)->displayUrl);
            _refresh();
        }
    });
    // Both come from inside the engine's call: the page goes on a later turn.
    connect(page, &BrowserWebPage::keepsAsking, this,
            [this, id] { QTimer::singleShot(0, this, [this, id] { _replaceLoopingPage(id); }); });
    connect(page, &QWebEnginePage::windowCloseRequested, this, [this, id] {
        QTimer::singleShot(0, this, [this, id] {
            const QPointer<BrowserWebPage> asked = _views.value(id).page;
            if (!asked)
                return;
            // Unless the engine went ahead without the page's answer: then once the page has answered.
            asked->confirmLeave([this, id, asked] {
                if (!_views.contains(id) || _views[id].page != asked)
                    return;
                if (const auto leaving = std::exchange(_views[id].leavingWithPage, {}))
                    return leaving(true);
                if (_views.value(id).closing)
                    _removeTab(id);
            });
        });
    });
}

void WebViewPage::_updateUrlControllerForCurrentTab() {
    const WebViewTab* tab = _tabs.current();
    _urlField->setText(tab ? tab->displayUrl : QString());
}

void WebViewPage::_turnAwayFromCurrent() {
    const WebViewTab* tab = _tabs.current();
    const TabView tv = tab ? _views.value(tab->id) : TabView{};
    if (!tv.page || !tv.page->isWaiting())
        return;
    // Its page would hold every tab's engine work while it waits unseen.
    if (tv.dialog)
        tv.dialog->showAnswered(PageDialog::AnsweredBy::UserTurnedAway);
    tv.page->answerDialog(false);
}

void WebViewPage::switchTab(int index) {
    _startEngine();
    if (!_tabs.isValidIndex(index))
        return;
    if (index != _tabs.currentIndex())
        _turnAwayFromCurrent();
    if (_tabs.shouldCaptureOnLeave(index))
        _captureTabScreenshot(_tabs.current()->id);
    _tabs.switchTo(index);
    _updateUrlControllerForCurrentTab();
    _refresh();
}

void WebViewPage::closeTabByIndex(int index) {
    _startEngine();
    if (!_tabs.isValidIndex(index) || _tabs.count() < 2)
        return;
    const QString id = _tabs.tabs()[size_t(index)].id;
    TabView& tv = _views[id];
    if (!tv.page) {
        _removeTab(id);
        return;
    }
    // Asked once: its question stays until the user answers it.
    if (tv.closing || tv.leavingWithPage)
        return;
    // The page may ask before it is left (a question it waits on is answered "Cancel" first), and goes
    // once it agrees (windowCloseRequested).
    tv.closing = true;
    askPageToClose(tv.page);
}

void WebViewPage::requestLeave(std::function<void(bool)> decide) {
    if (_engineBlocked || !_profile)
        return decide(true);
    _leaveAnswers.push_back(std::move(decide));
    if (_leaveAnswers.size() > 1)
        return; // the tabs are being asked: this way out gets the same answer
    QStringList ids;
    if (const WebViewTab* current = _tabs.current())
        ids << current->id;
    for (const WebViewTab& tab : _tabs.tabs())
        if (!ids.contains(tab.id))
            ids << tab.id;
    _askTabsToLeave(ids);
}

void WebViewPage::_askTabsToLeave(QStringList ids) {
    while (!ids.isEmpty() && !_views.value(ids.first()).page)
        ids.removeFirst();
    if (ids.isEmpty())
        return _answerLeave(true);
    const QString id = ids.takeFirst();
    TabView& tv = _views[id];
    QPointer<WebViewPage> self(this);
    tv.leavingWithPage = [self, ids](bool agreed) {
        if (!self)
            return;
        if (agreed)
            self->_askTabsToLeave(ids);
        else
            self->_answerLeave(false);
    };
    // Shown while its page is asked, as the question shows over its own tab.
    if (const int index = _tabs.indexOf(id); index != _tabs.currentIndex())
        switchTab(index);
    askPageToClose(tv.page);
}

void WebViewPage::_answerLeave(bool agreed) {
    const auto answers = std::exchange(_leaveAnswers, {});
    for (const auto& answer : answers)
        answer(agreed); // the first may end the page: nothing of it is touched after
}

void WebViewPage::_removeTab(const QString& id) {
    const BrowserTabs::Closed closed = _tabs.close(_tabs.indexOf(id));
    if (!closed.closed) {
        if (_views.contains(id))
            _views[id].closing = false;
        return;
    }
    const TabView tv = _views.take(closed.id);
    delete tv.dialog;
    if (tv.leavingWithPage) // gone with its page's agreement
        QTimer::singleShot(0, this, [leaving = tv.leavingWithPage] { leaving(true); });
    BrowserWebPage::dispose(tv.view, tv.page, _profile);
    if (closed.wasCurrent)
        _updateUrlControllerForCurrentTab();
    _refresh();
}

void WebViewPage::navigateToUrl(const QString& text) {
    _startEngine();
    const QString target = web::addressForInput(text, _services.config().webSearchUrl);
    if (target.isEmpty())
        return;
    WebViewTab* tab = _tabs.current();
    if (!tab)
        return;
    _tabs.navigateCurrent(target);
    _urlField->setText(target);
    const QUrl url(target);
    QWebEngineView* view = currentWebView();
    if (view && tab->isInitialized) {
        if (url.isValid())
            _leaveCurrentPage([url](QWebEngineView* v) { v->load(url); });
        else
            _tabs.loadRequestFailed(tab->id);
    }
    _urlField->clearFocus();
    _refresh();
}

void WebViewPage::goBack() {
    if (QWebEngineView* v = currentWebView(); v && v->history()->canGoBack())
        _leaveCurrentPage([](QWebEngineView* view) { view->back(); });
}

void WebViewPage::goForward() {
    if (QWebEngineView* v = currentWebView(); v && v->history()->canGoForward())
        _leaveCurrentPage([](QWebEngineView* view) { view->forward(); });
}

void WebViewPage::reload() {
    if (currentWebView())
        _leaveCurrentPage([](QWebEngineView* view) { view->reload(); });
}

void WebViewPage::_captureTabScreenshot(const QString& tabId) {
    const WebViewTab* tab = _tabs.find(tabId);
    if (!tab || tab->url == web::kBlankPage || !_views.contains(tabId))
        return;
    TabView& tv = _views[tabId];
    // A hidden view has nothing on screen to take.
    if (!tv.view || !tv.view->isVisible())
        return;
    const QPixmap shot = tv.view->grab();
    if (shot.isNull())
        return;
    tv.screenshot = shot;
    _tabs.screenshotTaken(tabId);
}

void WebViewPage::_readDirection(const QString& tabId) {
    const TabView tv = _views.value(tabId);
    if (!tv.page)
        return;
    QPointer<WebViewPage> self(this);
    tv.page->runJavaScript(
        QStringLiteral("getComputedStyle(document.body || document.documentElement).direction"),
        QWebEngineScript::ApplicationWorld, [self, tabId](const QVariant& direction) {
            if (!self || !self->_views.contains(tabId))
                return;
            const bool rtl = direction.toString() == QLatin1String("rtl");
            if (std::exchange(self->_views[tabId].rightToLeft, rtl) != rtl)
                self->_refresh();
        });
}

void WebViewPage::_runStyleScript(const QString& tabId, bool dark) {
    const TabView tv = _views.value(tabId);
    if (tv.page)
        tv.page->runJavaScript(dark ? web::kDarkStyleScript : web::kLightStyleScript,
                               QWebEngineScript::ApplicationWorld);
}

void WebViewPage::toggleDarkMode() {
    globalWebDarkMode = !globalWebDarkMode;
    for (const WebViewTab& tab : _tabs.tabs())
        if (tab.isInitialized)
            _runStyleScript(tab.id, globalWebDarkMode);
    _refresh();
}

void WebViewPage::openInExternalBrowser() {
    const web::ExternalTarget target = web::externalOpenTarget(_urlField->text());
    if (target.action == web::ExternalOpen::Nothing)
        return;
    UrlLauncher& launcher = _services.urlLauncher();
    if (target.action == web::ExternalOpen::Open && launcher.canLaunch(target.url) &&
        launcher.launch(target.url))
        return;
    SnackBar::showMessage(this, web::kExternalOpenFailed, kExternalFailedMs);
}

void WebViewPage::_onOutsideOpen(const QUrl& url) {
    // One question at a time: a page that keeps asking gets no pile of dialogs.
    if (_askingOutside)
        return;
    _askingOutside = true;
    QPointer<WebViewPage> self(this);
    AlertDialog::showAlert(
        this, QStringLiteral("Open in another application?"),
        QStringLiteral("This page wants to open \"%1\" in another application.").arg(url.toDisplayString()),
        {QStringLiteral("Cancel"), QStringLiteral("Open")}, [self, url](int choice) {
            if (!self)
                return;
            self->_askingOutside = false;
            // The navigation stays cancelled; a launch that fails is told.
            if (choice == 1)
                openOutside(self, self->_services.urlLauncher(), url);
        });
}

void WebViewPage::_confirm(std::function<void()> onYes) {
    QPointer<WebViewPage> self(this);
    AlertDialog* dialog = AlertDialog::showAlert(
        this, QStringLiteral("Confirmation"), QStringLiteral("Are you sure?"),
        {QStringLiteral("Yes"), QStringLiteral("No")}, [self, onYes = std::move(onYes)](int choice) {
            if (self && choice == 0)
                onYes();
        });
    dialog->setDestructiveAction(0); // "Yes" clears, though it comes first; Enter keeps ("No")
}

void WebViewPage::chooseMenuItem(int value) {
    if (_engineBlocked)
        return;
    _startEngine();
    switch (value) {
    case 1:
        addNewTab();
        break;
    case 2:
        _confirm([this] {
            _profile->cookieStore()->deleteAllCookies();
            Q_EMIT browsingDataCleared(2);
        });
        break;
    case 3:
        _confirm([this] {
            if (!currentWebView())
                return;
            // The tabs share one profile: its cache and, as the label says, its cookies.
            _profile->clearHttpCache();
            _profile->cookieStore()->deleteAllCookies();
            Q_EMIT browsingDataCleared(3);
        });
        break;
    default:
        break;
    }
}

void WebViewPage::addBookmark() {
    const WebViewTab* tab = _tabs.current();
    if (!tab)
        return;
    showAddBookmarkDialog(this, _urlField->text(), tab->url, [this, tab] {
        if (tab->title != QLatin1String("New Tab"))
            return tab->title;
        QWebEngineView* view = currentWebView();
        return view ? view->title() : QString();
    });
}

void WebViewPage::showBookmarksDialog() {
    showBookmarksListDialog(this, [this](const QString& address) { navigateToUrl(address); });
}

void WebViewPage::openWebsiteList() {
    Navigator* nav = Navigator::of(this);
    if (!nav)
        return;
    QPointer<WebViewPage> self(this);
    nav->push(new WebsiteListPage, [self](const QVariant& result) {
        if (self && result.isValid())
            self->navigateToUrl(result.toString());
    });
}

void WebViewPage::showMobileTabOverview() {
    if (tabOverview())
        return;
    _overview = new TabOverviewSheet(this);
    _overview->setTabs(_looks());
    connect(_overview, &TabOverviewSheet::switchRequested, this, &WebViewPage::switchTab);
    connect(_overview, &TabOverviewSheet::closeRequested, this, &WebViewPage::closeTabByIndex);
    connect(_overview, &TabOverviewSheet::addRequested, this, &WebViewPage::addNewTab);
    connect(_overview, &ModalOverlay::finished, this, [this] { _refresh(); });
    _overview->open();
}

QList<TabLook> WebViewPage::_looks() const {
    QList<TabLook> looks;
    const auto& tabs = _tabs.tabs();
    for (int i = 0; i < int(tabs.size()); ++i) {
        const WebViewTab& t = tabs[size_t(i)];
        const TabView tv = _views.value(t.id);
        TabLook look;
        look.title = t.url == web::kBlankPage ? QStringLiteral("New Tab") : t.title;
        look.url = t.url;
        look.loading = t.isLoading;
        look.current = i == _tabs.currentIndex();
        look.siteIcon = tv.icon;
        look.screenshot = tv.screenshot;
        look.rightToLeft = tv.rightToLeft;
        looks << look;
    }
    return looks;
}

void WebViewPage::_refresh() {
    const QList<TabLook> looks = _looks();
    _strip->setTabs(looks);
    _compactBar->setTabs(looks);
    if (_overview && _overview->isOpen())
        _overview->setTabs(looks);
    _showCurrentView();
    Q_EMIT tabsChanged();
}

void WebViewPage::_showCurrentView() {
    const WebViewTab* tab = _tabs.current();
    QWebEngineView* current = tab ? _views.value(tab->id).view : nullptr; // none before the engine starts
    if (!current)
        return;
    if (_viewStack->currentWidget() != current)
        _viewStack->setCurrentWidget(current); // raised over the others
    // The views below keep drawing but take no input: no pointer, no keys, no focus. A page's dialog
    // shows over its own tab only.
    for (const TabView& tv : std::as_const(_views)) {
        if (tv.view)
            tv.view->setEnabled(tv.view == current);
        if (tv.dialog) {
            tv.dialog->setVisible(tv.view == current && tv.dialog->isOpen());
            if (tv.dialog->isVisible())
                tv.dialog->raise();
        }
    }
}

bool WebViewPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::Paint && !_profile) {
        // After this frame is out, on a later turn: a timer of 0 ms would run within this one.
        QTimer::singleShot(1, this, &WebViewPage::_startEngine);
        return Page::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (auto* child = static_cast<QChildEvent*>(event)->child();
            qobject_cast<QWebEngineView*>(watched) && child->isWidgetType())
            child->installEventFilter(this);
        break;
    case QEvent::Wheel:
        if (static_cast<QWheelEvent*>(event)->modifiers() & Qt::ControlModifier)
            return true;
        break;
    case QEvent::NativeGesture: {
        const Qt::NativeGestureType type = static_cast<QNativeGestureEvent*>(event)->gestureType();
        if (type == Qt::ZoomNativeGesture || type == Qt::SmartZoomNativeGesture)
            return true;
        break;
    }
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::ControlModifier) &&
            (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal || key->key() == Qt::Key_Minus ||
             key->key() == Qt::Key_0))
            return true;
        break;
    }
    default:
        break;
    }
    return Page::eventFilter(watched, event);
}

void WebViewPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    const bool compact = width() < compactBelow;
    if (compact != _compact ||
        _tabBars->currentWidget() != (compact ? static_cast<QWidget*>(_compactBar) : _strip)) {
        _compact = compact;
        _tabBars->setCurrentWidget(compact ? static_cast<QWidget*>(_compactBar) : _strip);
    }
}

} // namespace tolvanex
