/*
 * Keeps the list of open tabs, the index of the one in front and the counter behind the ids, and
 * updates them as tabs are opened, switched, closed or loaded. Switching and closing take an
 * index, while web view events take an id, because an index shifts when an earlier tab closes and
 * an id does not. Those events go through find, so one that arrives after its tab has closed
 * changes nothing and returns false.
 */
#include "core/web/browsertabs.h"

#include "core/platform/clock.h"
#include "core/web/webaddress.h"

namespace tolvanex {

WebViewTab::WebViewTab(QString id_, QString title_, const QString& url_)
    : id(std::move(id_))
    , title(std::move(title_)) {
    setUrl(url_);
}

void WebViewTab::setUrl(const QString& address) {
    url = address;
    // Setting both fields here keeps the address bar's text in step with the address; writing url
    // alone would leave it stale.
    displayUrl = web::displayUrl(address);
}

BrowserTabs::BrowserTabs(const Clock& clock)
    : _clock(clock) {}

const WebViewTab* BrowserTabs::current() const {
    return isValidIndex(_current) ? &_tabs[size_t(_current)] : nullptr;
}

WebViewTab* BrowserTabs::current() {
    return isValidIndex(_current) ? &_tabs[size_t(_current)] : nullptr;
}

int BrowserTabs::indexOf(const QString& id) const {
    for (int i = 0; i < count(); ++i)
        if (_tabs[size_t(i)].id == id)
            return i;
    return -1;
}

WebViewTab* BrowserTabs::find(const QString& id) {
    const int i = indexOf(id);
    // The pointer refers into the vector, so adding or closing a tab can leave it dangling.
    return i < 0 ? nullptr : &_tabs[size_t(i)];
}

const WebViewTab* BrowserTabs::find(const QString& id) const {
    const int i = indexOf(id);
    return i < 0 ? nullptr : &_tabs[size_t(i)];
}

QString BrowserTabs::generateTabId() {
    // The counter keeps ids apart even within one millisecond: two first calls at 5000 give
    // tab_0_5000 and tab_1_5000.
    return QStringLiteral("tab_%1_%2").arg(_counter++).arg(_clock.nowMs());
}

const WebViewTab& BrowserTabs::addInitialTab(const QString& startPage) {
    _tabs.emplace_back(generateTabId(), QStringLiteral("Loading..."), startPage);
    _current = count() - 1;
    return _tabs.back();
}

const WebViewTab* BrowserTabs::addNewTab() {
    if (count() >= maxTabs)
        return nullptr;
    _tabs.emplace_back(generateTabId(), QStringLiteral("New Tab"), web::kBlankPage);
    _current = count() - 1;
    return &_tabs.back();
}

bool BrowserTabs::switchTo(int index) {
    if (!isValidIndex(index))
        return false;
    _current = index;
    return true;
}

bool BrowserTabs::shouldCaptureOnLeave(int index) const {
    if (!isValidIndex(index) || !isValidIndex(_current) || index == _current)
        return false;
    // A tab never captured has time 0, so the difference is large and the answer true; exactly
    // 1000 ms still gives false. Ask before switchTo, which replaces the index used here.
    return _clock.nowMs() - _tabs[size_t(_current)].lastScreenshotTime > screenshotRefreshMs;
}

BrowserTabs::Closed BrowserTabs::close(int index) {
    if (count() <= 1 || !isValidIndex(index))
        return {};
    // The id is copied out before erase destroys the tab.
    Closed result{true, index == _current, _tabs[size_t(index)].id};
    _tabs.erase(_tabs.begin() + index);
    if (result.wasCurrent) {
        // The index now names the right-hand neighbour; it steps back only when the last tab went.
        if (_current >= count())
            _current = count() - 1;
    } else if (index < _current) {
        // With tab 3 current, closing tab 1 moves the same tab to index 2.
        --_current;
    }
    return result;
}

bool BrowserTabs::navigateCurrent(const QString& target) {
    WebViewTab* tab = current();
    if (!tab)
        return false;
    tab->setUrl(target);
    tab->isLoading = true;
    return true;
}

bool BrowserTabs::loadStarted(const QString& id, const QString& url) {
    WebViewTab* tab = find(id);
    if (!tab)
        return false;
    tab->isLoading = true;
    // An event without an address keeps the one already known.
    if (!url.isEmpty())
        tab->setUrl(url);
    return true;
}

bool BrowserTabs::loadStopped(const QString& id, const QString& url) {
    WebViewTab* tab = find(id);
    if (!tab)
        return false;
    tab->isLoading = false;
    if (!url.isEmpty())
        tab->setUrl(url);
    return true;
}

bool BrowserTabs::loadRequestFailed(const QString& id) {
    WebViewTab* tab = find(id);
    if (!tab)
        return false;
    tab->isLoading = false;
    return true;
}

bool BrowserTabs::titleChanged(const QString& id, const QString& title) {
    WebViewTab* tab = find(id);
    if (!tab || title.isEmpty())
        return false;
    tab->title = title;
    return true;
}

bool BrowserTabs::screenshotTaken(const QString& id) {
    WebViewTab* tab = find(id);
    if (!tab)
        return false;
    // A picture of a page still loading stands in until the load stops, which takes the real one.
    if (!tab->isLoading)
        tab->hasScreenshot = true;
    // The time advances even for a picture taken while loading, which delays the next capture on
    // leaving.
    tab->lastScreenshotTime = _clock.nowMs();
    return true;
}

} // namespace tolvanex
