#pragma once

// The in-app web browser: an address and search bar in the app bar, up to ten tabs each with its own web
// view (all alive while their tabs are, so switching never reloads), a tab bar (a strip when the page is
// at least 768 px wide, else a compact bar with an overview of cards), a toolbar, a menu, dark mode,
// bookmarks and the website list. It works as a root route and as the first page of a nested navigator:
// everything it opens goes on the navigator that holds it.

#include "core/web/browsertabs.h"
#include "ui/kit/page.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QMenu;
class QStackedLayout;
class QStackedWidget;
class QToolButton;
class QWebEngineProfile;
class QWebEngineView;

namespace tolvanex {

class BrowserWebPage;
class CompactTabBar;
class DesktopTabStrip;
class PageDialogOverlay;
class Services;
class TabOverviewSheet;
struct TabLook;
struct PageDialog;

class WebViewPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebViewPage)
public:
    // Below this width the page uses the compact tab bar.
    static constexpr int compactBelow = 768;
    static inline const QString kTabLimitText = QStringLiteral("Maximum tab limit reached (10)");
    static constexpr int kTabLimitMs = 2000;
    static constexpr int kExternalFailedMs = 4000;
    // A download the web content asked for is refused, with this word to the user.
    static inline const QString kNoDownloadsText = QStringLiteral("The browser does not download files");
    static constexpr int kNoDownloadsMs = 3000;

    explicit WebViewPage(Services& services, QWidget* parent = nullptr);
    ~WebViewPage() override;

    const BrowserTabs& tabs() const { return _tabs; }
    QWebEngineView* webView(const QString& tabId) const;
    QWebEngineView* currentWebView() const;
    // The tab's script dialog, once its page has shown one (open or closed), else null.
    PageDialogOverlay* pageDialog(const QString& tabId) const;
    QPixmap screenshot(const QString& tabId) const;
    QIcon siteIcon(const QString& tabId) const;
    // Whether the tab's page is written right to left (its preview then keeps the right side).
    bool isRightToLeft(const QString& tabId) const;
    QLineEdit* addressField() const { return _urlField; }
    QToolButton* toolbarButton(const QString& objectName) const;
    QToolButton* menuButton() const { return _menuButton; }
    QMenu* menu() const { return _menu; }
    bool isCompact() const { return _compact; }
    DesktopTabStrip* desktopTabStrip() const { return _strip; }
    CompactTabBar* compactTabBar() const { return _compactBar; }
    TabOverviewSheet* tabOverview() const; // the open overview, else null
    // The shared profile (null without the engine). The engine starts once the page's first frame is out
    // (at the latest kEngineStartLatestMs after the page was made); asking for the profile or a view
    // starts it at once.
    QWebEngineProfile* profile() const;
    static constexpr int kEngineStartLatestMs = 100;
    // How long a way out waits for a page's answer before the tab says that the page does not answer
    // and offers to leave it all the same.
    static constexpr int kNoAnswerMs = 4000;

    // The page's operations, as the toolbar, the menu and the tab bar call them.
    void navigateToUrl(const QString& text);
    void addNewTab();
    void switchTab(int index);
    void closeTabByIndex(int index);
    void goBack();
    void goForward();
    void reload();
    void toggleDarkMode();
    void openInExternalBrowser();
    void addBookmark();
    void showBookmarksDialog();
    void openWebsiteList();
    void showMobileTabOverview();
    // The menu's items by their values: 1 "New Tab", 2 "Clear all cookies", 3 "Clear cache (includes
    // cookies)"; 2 and 3 ask first.
    void chooseMenuItem(int value);

    // Before the page goes (Back, its workspace tab or window closing, the workspace left): each tab's
    // page is asked as closing its tab asks it, in turn, its tab shown; the page goes only once every
    // one has agreed, and stays at the first "Stay". Asked again meanwhile, the answer is the same one.
    void requestLeave(std::function<void(bool)> decide) override;

Q_SIGNALS:
    // After every change of the tabs, the current tab or a tab's fields.
    void tabsChanged();
    // A tab's page finished loading (ok as the engine said), after the page has handled it.
    void tabLoadFinished(const QString& tabId, bool ok);
    // A tab's page waits on the question its tab now shows.
    void questionWaiting(const QString& tabId);
    // A cookie or cache clearing the user confirmed has been started.
    void browsingDataCleared(int menuValue);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Keeps the pages at their own size: zooming by Ctrl+wheel, pinch or Ctrl+plus/minus is turned off.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TabView {
        QWebEngineView* view = nullptr;
        BrowserWebPage* page = nullptr;
        PageDialogOverlay* dialog = nullptr;
        QPixmap screenshot;
        QIcon icon;
        bool rightToLeft = false;
        // The user asked to close the tab; it goes once its page agrees.
        bool closing = false;
        // Where the user last took the tab, to be taken again should its page be replaced.
        std::function<void(QWebEngineView*)> going;
        // Asked whether it may go with the browser page: its page's answer.
        std::function<void(bool)> leavingWithPage;
    };

    void _startEngine();
    void _startEngineFor() const;
    QWebEngineView* _createWebView(const WebViewTab& tab);
    void _updateUrlControllerForCurrentTab();
    void _captureTabScreenshot(const QString& tabId);
    void _runStyleScript(const QString& tabId, bool dark);
    void _onOutsideOpen(const QUrl& url);
    void _connectPage(const QString& tabId, BrowserWebPage* page);
    void _showPageDialog(const QString& tabId, const PageDialog& dialog);
    PageDialogOverlay* _dialogFor(const QString& tabId);
    // After kNoAnswerMs of a held way out: the tab says its page does not answer, and offers "Leave".
    void _watchHeldLeave(const QString& tabId);
    // The user takes the current tab elsewhere: a question its page waits on is answered "Cancel", and
    // `go` runs once the engine has the answer.
    void _leaveCurrentPage(std::function<void(QWebEngineView*)> go);
    // The tab's page asks without end, too busy to be left: the tab goes on in a fresh page that carries
    // its history, and is taken again where the user was taking it.
    void _replaceLoopingPage(const QString& tabId);
    bool _mayWaitFor(const QString& tabId, const PageDialog& dialog);
    void _removeTab(const QString& tabId);
    void _readDirection(const QString& tabId);
    void _showCurrentView();
    void _refresh();
    QList<TabLook> _looks() const;
    QWidget* _buildToolbar(QWidget* parent);
    QWidget* _buildTabBars(QWidget* parent);
    bool _isCurrent(const QString& tabId) const;
    void _confirm(std::function<void()> onYes);
    // Asks the tabs in turn whether they may go with the page (requestLeave).
    void _askTabsToLeave(QStringList ids);
    void _answerLeave(bool agreed);
    // The current tab's question, answered "Cancel" as the user turns to another tab.
    void _turnAwayFromCurrent();

    Services& _services;
    bool _engineBlocked;
    std::shared_ptr<QWebEngineProfile> _profile;
    BrowserTabs _tabs;
    QHash<QString, TabView> _views;
    QLineEdit* _urlField = nullptr;
    QToolButton* _menuButton = nullptr;
    QMenu* _menu = nullptr;
    QStackedWidget* _tabBars = nullptr;
    DesktopTabStrip* _strip = nullptr;
    CompactTabBar* _compactBar = nullptr;
    QWidget* _tabArea = nullptr;
    QStackedLayout* _viewStack = nullptr;
    QWidget* _toolbar = nullptr;
    QPointer<TabOverviewSheet> _overview;
    bool _compact = true;
    bool _askingOutside = false;
    std::vector<std::function<void(bool)>> _leaveAnswers;
};

} // namespace tolvanex
