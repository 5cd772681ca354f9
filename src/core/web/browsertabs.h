#pragma once

// The browser's tabs without their web views: the list (at most ten), the current index, ids that are
// never reused, and what each tab operation and each web view event does to them. The page holds one
// and keeps a web view per id beside it.

#include <QString>
#include <vector>

namespace tolvanex {

class Clock;

struct WebViewTab {
    QString id;         // "tab_<counter>_<epoch ms>"; identifies the tab's web view
    QString url;        // the current address
    QString title;      // "Loading..." for the start tab, "New Tab" for later ones, then the page title
    QString displayUrl; // the address bar's text for the tab: empty for the blank page, else url
    QString faviconUrl; // the site icon's address as the web engine reported it
    bool isLoading = false;
    bool isInitialized = false;    // the web view exists and had its first request
    bool hasScreenshot = false;    // of the loaded page: one taken while loading does not count
    qint64 lastScreenshotTime = 0; // ms since the epoch

    WebViewTab() = default;
    WebViewTab(QString id, QString title, const QString& url);
    void setUrl(const QString& address);
};

class BrowserTabs {
public:
    static constexpr int maxTabs = 10;
    // A tab left longer than this after its last screenshot gets a new one.
    static constexpr qint64 screenshotRefreshMs = 1000;

    explicit BrowserTabs(const Clock& clock);

    const std::vector<WebViewTab>& tabs() const { return _tabs; }
    int count() const { return int(_tabs.size()); }
    int currentIndex() const { return _current; }
    bool isValidIndex(int index) const { return index >= 0 && index < count(); }
    // Null when the list is empty.
    const WebViewTab* current() const;
    WebViewTab* current();
    int indexOf(const QString& id) const; // -1 when no tab has it
    WebViewTab* find(const QString& id);
    const WebViewTab* find(const QString& id) const;
    int counter() const { return _counter; }

    // "tab_" + the counter before it is incremented + "_" + now in ms.
    QString generateTabId();

    // The start tab: "Loading..." at the start page, made current.
    const WebViewTab& addInitialTab(const QString& startPage);
    // A blank "New Tab", made current; null (and nothing changes) with ten tabs open.
    const WebViewTab* addNewTab();

    // Makes index current; false for an index outside the list.
    bool switchTo(int index);
    // Whether leaving the current tab for index should take a screenshot of it first.
    bool shouldCaptureOnLeave(int index) const;

    struct Closed {
        bool closed = false;
        bool wasCurrent = false;
        QString id; // of the tab that went
    };
    // Refused (closed false) for the only tab or an index outside the list.
    Closed close(int index);

    // The address bar opens target in the current tab: its address, and loading until the load stops.
    // False without a current tab.
    bool navigateCurrent(const QString& target);

    // Web view events of the tab with id; a tab that is gone changes nothing (false).
    bool loadStarted(const QString& id, const QString& url);
    bool loadStopped(const QString& id, const QString& url);
    bool loadRequestFailed(const QString& id);
    bool titleChanged(const QString& id, const QString& title); // an empty title changes nothing
    bool screenshotTaken(const QString& id);

private:
    const Clock& _clock;
    std::vector<WebViewTab> _tabs;
    int _current = 0;
    int _counter = 0;
};

} // namespace tolvanex
