#pragma once

// The browser's one web profile and the page type of its tabs. Every browser page open at a time (the
// route, a workspace tab, a floating window) shares the profile, so cookies, cache and history storage
// are one, kept under the application-support folder. The page enforces what web content may do.

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>
#include <memory>
#include <vector>

class QEventLoop;
class QWebEngineProfile;
class QWidget;

namespace tolvanex {

// The shared persistent profile: made on first use under <application support>/browser and kept while
// anyone holds it. Every page that uses it must be gone before the last holder lets go.
std::shared_ptr<QWebEngineProfile> acquireBrowserProfile();

// A script's dialog (alert, confirm, prompt, or the question before a page with unsaved changes is left),
// as the tab shows it.
struct PageDialog {
    enum class Kind { Alert, Confirm, Prompt, Leave };
    // Who answers: the user, while the page waits, or the browser at once, for the reason given (an
    // alert then goes on, any other question is answered "Cancel", or "Stay" before leaving).
    enum class AnsweredBy { User, OtherQuestionWaiting, TabNotShown };
    Kind kind = Kind::Alert;
    QUrl origin;
    QString message;
    QString defaultText; // a prompt's
    int number = 1;      // the page's how-manieth dialog
    AnsweredBy answeredBy = AnsweredBy::User;
};

// A browser tab's page: web content reaches http, https and about: pages only; a link to another
// program's scheme is cancelled and offered to the user (outsideOpenRequested); nothing else leaves. A
// javascript: link is no navigation: the engine runs it as the page's own script, in the page.
// Scripts cannot open windows; a window the user asked for (a link meant for a new window) opens in the
// same tab.
//
// A script's dialog waits for the user's answer (answerDialog), as the engine asks it: in a loop of its
// own inside the engine's call, so the window stays in use while every page's own work pauses until the
// answer. One question waits at a time in the whole program: a dialog asked meanwhile, or in a tab that
// is not shown, is answered at once and shown with the reason (dialogShown). Every way the user takes
// the tab elsewhere goes through leave(), which answers a waiting question "Cancel" at once.
//
// A page that waits must not be deleted: the engine's call is on the stack. dispose() deletes it, or
// once the wait has unwound.
class BrowserWebPage : public QWebEnginePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowserWebPage)
public:
    BrowserWebPage(QWebEngineProfile* profile, QObject* parent);
    ~BrowserWebPage() override;

    // "Don't show more dialogs from this page", until it next starts loading: its dialogs are then
    // answered at once and not shown.
    void suppressDialogs(bool suppress) { _dialogsSuppressed = suppress; }
    bool dialogsSuppressed() const { return _dialogsSuppressed; }
    // The dialogs the page has asked since it last started loading, shown or not.
    int dialogCount() const { return _dialogCount; }

    // Asked as each dialog comes: whether its tab shows it now, so that the page may wait for the user.
    void setDialogGate(std::function<bool(const PageDialog&)> showsNow) { _showsNow = std::move(showsNow); }
    bool isWaiting() const { return _waiting; }
    // The page whose question waits, if any.
    static BrowserWebPage* waitingPage();
    // The user's answer to the waiting question: OK (or "Leave") or Cancel (or "Stay"), and a prompt's
    // text. Ignored when nothing waits.
    void answerDialog(bool accepted, const QString& text = QString());

    // The user takes the page elsewhere (an address, Back, Forward, Reload, closing): a waiting question
    // is answered "Cancel" and `then` runs once the engine has the answer, else at once. Until another
    // page is in its place (or the load ends, or the user stays), a script dialog other than the question
    // before leaving, from a page that had asked dialogs, shows that its script asks
    // without end, its renderer too busy for the navigation: it is answered at once and keepsAsking()
    // is emitted.
    void leave(std::function<void()> then);

    // Deletes the widget that holds the page (and the page with it) now, or, while the page waits, once
    // the wait has unwound; `keep` is held until then.
    static void dispose(QWidget* holder, BrowserWebPage* page, std::shared_ptr<QWebEngineProfile> keep);

Q_SIGNALS:
    // A dialog to show: one that waits (answeredBy User) or one already answered.
    void dialogShown(const tolvanex::PageDialog& dialog);
    // The waiting question has its answer.
    void dialogEnded();
    // See leave().
    void keepsAsking();
    // The question before leaving was answered "Stay", by the user or at once: the page is not left.
    void stayed();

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
    struct Answer {
        bool accepted = false;
        QString text;
    };
    Answer _ask(PageDialog dialog);
    void _endWait(bool accepted, const QString& text);

    std::function<bool(const PageDialog&)> _showsNow;
    bool _dialogsSuppressed = false;
    int _dialogCount = 0;
    bool _leaving = false;
    bool _waiting = false;
    bool _answered = false;
    Answer _answer;
    QEventLoop* _loop = nullptr;
    std::vector<std::function<void()>> _afterWait;
    QPointer<QWidget> _disposeHolder;
    bool _disposeSelf = false;
    bool _disposed = false;
};

} // namespace tolvanex
