#pragma once

// The browser's one web profile and the page type of its tabs. Every browser page open at a time (the
// route, a workspace tab, a floating window) shares the profile, so cookies, cache and history storage
// are one, kept under the application-support folder. The page enforces what web content may do.

#include <QWebEnginePage>
#include <memory>

class QWebEngineProfile;

namespace tolvanex {

// The shared persistent profile: made on first use under <application support>/browser and kept while
// anyone holds it. Every page that uses it must be gone before the last holder lets go.
std::shared_ptr<QWebEngineProfile> acquireBrowserProfile();

// A browser tab's page: web content reaches http, https and about: pages only; a link to another
// program's scheme is cancelled and offered to the user (outsideOpenRequested); nothing else leaves. A
// javascript: link is no navigation: the engine runs it as the page's own script, in the page.
// Scripts cannot open windows; a window the user asked for (a link meant for a new window) opens in the
// same tab.
class BrowserWebPage : public QWebEnginePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserWebPage)
public:
    BrowserWebPage(QWebEngineProfile* profile, QObject* parent);
    ~BrowserWebPage() override;

Q_SIGNALS:
    // A main-frame navigation to another program's scheme (mailto:, tel:, intent://, ...), cancelled.
    void outsideOpenRequested(const QUrl& url);
    // A navigation cancelled and handed to nobody (a local file, an inline document, a frame that leaves
    // the web).
    void navigationRefused(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

} // namespace tolvanex
