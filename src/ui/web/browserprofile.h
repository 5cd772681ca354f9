#pragma once

// The browser's one web profile and the page type of its tabs. Every browser page open at a time (the
// route, a workspace tab, a floating window) shares the profile, so cookies, cache and history storage
// are one, kept under the application-support folder. The page enforces what web content may do.

#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <memory>

class QWebEngineProfile;

namespace tolvanex {

// The shared persistent profile: made on first use under <application support>/browser and kept while
// anyone holds it. Every page that uses it must be gone before the last holder lets go.
std::shared_ptr<QWebEngineProfile> acquireBrowserProfile();

// A script's dialog (alert, confirm, prompt, or the question before a page with unsaved changes is left),
// as the tab shows it.
struct PageDialog {
    enum class Kind { Alert, Confirm, Prompt, Leave };
    Kind kind = Kind::Alert;
    QUrl origin;
    QString message;
    int number = 1; // the page's how-manieth dialog
};

// A browser tab's page: web content reaches http, https and about: pages only; a link to another
// program's scheme is cancelled and offered to the user (outsideOpenRequested); nothing else leaves. A
// javascript: link is no navigation: the engine runs it as the page's own script, in the page.
// Scripts cannot open windows; a window the user asked for (a link meant for a new window) opens in the
// same tab.
//
// A script's dialog is answered at once and then shown in the tab (dialogShown), never in a loop of its
// own: the engine serves every page on the UI thread and runs none of its work while such a loop waits,
// so waiting for the user would stop every tab and window and keep the program from closing. An alert
// goes on as the user reads it, a confirm or a prompt is answered "Cancel", and the question before
// leaving is answered "Leave" (the user asked to leave). Once dialogs are suppressed, later ones are
// answered the same way and not shown. The tab leaves such a page in a fresh one (WebViewPage).
class BrowserWebPage : public QWebEnginePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserWebPage)
public:
    BrowserWebPage(QWebEngineProfile* profile, QObject* parent);
    ~BrowserWebPage() override;

    // "Don't show more dialogs from this page", for the page's life.
    void suppressDialogs(bool suppress) { _dialogsSuppressed = suppress; }
    bool dialogsSuppressed() const { return _dialogsSuppressed; }
    // The dialogs this page has asked, shown or not.
    int dialogCount() const { return _dialogCount; }

Q_SIGNALS:
    void dialogShown(const tolvanex::PageDialog& dialog);

    // A main-frame navigation to another program's scheme (mailto:, tel:, intent://, ...), cancelled.
    void outsideOpenRequested(const QUrl& url);
    // A navigation cancelled and handed to nobody (a local file, an inline document, a frame that leaves
    // the web).
    void navigationRefused(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;

private:
    void _show(PageDialog::Kind kind, const QUrl& origin, const QString& message);

    bool _dialogsSuppressed = false;
    int _dialogCount = 0;
};

} // namespace tolvanex
