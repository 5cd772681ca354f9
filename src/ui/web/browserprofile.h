#pragma once

// The browser's one web profile and the page type of its tabs. Every browser page open at a time (the
// route, a workspace tab, a floating window) shares the profile, so cookies, cache and history storage
// are one, kept under the application-support folder. The page enforces what web content may do.

#include <QElapsedTimer>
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

class Clock;

// The shared persistent profile: made on first use under <application support>/browser and kept while
// anyone holds it. Every page that uses it must be gone before the last holder lets go.
std::shared_ptr<QWebEngineProfile> acquireBrowserProfile();

// A script's dialog (alert, confirm, prompt, or the question before a page with unsaved changes is left),
// as the tab shows it.
struct PageDialog {
    // NotAnswering: the browser's own word that the page has not answered whether it may be left.
    enum class Kind { Alert, Confirm, Prompt, Leave, NotAnswering };
    // Who answers: the user, while the page waits, or the browser at once, for the reason given (an
    // alert then goes on, any other question is answered "Cancel", or "Stay" before leaving).
    // UserTurnedAway: it waited, and the user turned to another tab.
    enum class AnsweredBy { User, OtherQuestionWaiting, TabNotShown, UserTurnedAway };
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
    // `clock` tells how long a way out has waited for the page (see leave()).
    BrowserWebPage(QWebEngineProfile* profile, Clock& clock, QObject* parent);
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

    // The user takes the page elsewhere (an address, Back, Forward, Reload: `navigates`; or closing it): a
    // waiting question is answered "Cancel" and `then` runs once the engine has the answer, else at once.
    // Until another page is in its place (or the load ends, or the user stays), a script dialog other
    // than the question before leaving, from a page that had asked dialogs, shows that its script asks
    // without end, its renderer too busy for the navigation: it is answered at once and keepsAsking()
    // is emitted.
    //
    // The engine gives a page's leave handler kEngineLeaveWaitMs and then goes ahead as if the page had
    // agreed, though it may still ask ("Leave this page?") and the user may stay. So a navigation that
    // the engine starts later than that after `then`, with no question asked, is held (refused) until
    // the page answers: its question (the user's "Leave" takes it again, and the handler is not asked
    // twice; "Stay" drops it) or, asking nothing, a probe script. Closing goes through confirmLeave.
    // The engine drops a way out asked of it before it has the last "Stay" (it ends with that answer,
    // unasked): `then` right after a "Stay" is held the same way until a probe script has run.
    void leave(std::function<void()> then, bool navigates = true);
    static constexpr int kEngineLeaveWaitMs = 500;
    // The engine says the page agreed to close: `go` runs at once, or, should the engine have gone ahead
    // without the page's answer, once the page answers, and never after the user stayed nor before the
    // close asked last has gone to the engine (its word then is on an earlier close).
    void confirmLeave(std::function<void()> go);
    // Whether a way out waits for the page's answer (leaveHeld() was emitted), and the user's word that
    // it goes without it: the held way out is dropped, for the browser to leave the page another way.
    bool holdsLeave() const { return bool(_heldGo); }
    // Drops the held way out and gives what takes it again.
    std::function<void()> dropHeldLeave() {
        _heldGo = {};
        return _leaveAgain;
    }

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
    // A way out waits for the page's answer (see leave()).
    void leaveHeld();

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
    void _hold(std::function<void()> go, bool afterStay = false);
    void _releaseHeld();
    bool _late() const;
    void _startLeaveClock();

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
    Clock& _clock;
    // The last way out: since when the engine has it (-1: it has it no more), whether it navigates,
    // what takes it again, what the page said of it, and what runs once the page answers.
    qint64 _leaveStartedMs = -1;
    QElapsedTimer _leaveTimer; // started with _leaveStartedMs
    bool _leaveNavigates = false;
    std::function<void()> _leaveAgain;
    bool _askedSinceLeave = false;
    bool _stayedSinceLeave = false;
    std::function<void()> _heldGo;
    bool _heldAfterStay = false; // held until the engine has a "Stay" given before this way out
    bool _stayInFlight = false;  // a "Stay" given, that the engine may not have yet
    bool _retrying = false;      // the held navigation, taken again: the engine's is accepted
    bool _leaveAgreed = false;   // the user said "Leave" while the way out was held
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true); // false from the destructor on
};

} // namespace tolvanex
