#include "ui/web/browserprofile.h"

#include "core/platform/clock.h"
#include "core/storage/paths.h"
#include "core/web/webaddress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWidget>

namespace tolvanex {

namespace {

BrowserWebPage* waitingBrowserPage = nullptr; // the page of the UI thread's one waiting question

} // namespace

std::shared_ptr<QWebEngineProfile> acquireBrowserProfile() {
    static std::weak_ptr<QWebEngineProfile> shared;
    if (auto profile = shared.lock())
        return profile;
    auto* profile = new QWebEngineProfile(QStringLiteral("browser"));
    profile->setPersistentStoragePath(Paths::inApplicationSupport(QStringLiteral("browser")));
    profile->setCachePath(Paths::inApplicationSupport(QStringLiteral("browser/cache")));
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);

    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, true);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);

    std::shared_ptr<QWebEngineProfile> held(profile, [](QWebEngineProfile* p) { delete p; });
    shared = held;
    return held;
}

BrowserWebPage::BrowserWebPage(QWebEngineProfile* profile, Clock& clock, QObject* parent)
    : QWebEnginePage(profile, parent)
    , _clock(clock) {
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        // Only a window the user asked for, and only into this tab.
        if (!request.isUserInitiated())
            return;
        const QUrl url = request.requestedUrl();
        switch (web::decideNavigation(url, true)) {
        case web::NavigationDecision::Allow:
            load(url);
            break;
        case web::NavigationDecision::AskToOpenOutside:
            Q_EMIT outsideOpenRequested(url);
            break;
        case web::NavigationDecision::Block:
            Q_EMIT navigationRefused(url);
            break;
        }
    });
    // A new document: its dialogs are counted afresh and shown again; the one left asks no more.
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        _dialogCount = 0;
        _dialogsSuppressed = false;
    });
    // The page left is gone once another is in its place, or the load has ended.
    connect(this, &QWebEnginePage::urlChanged, this, [this] { _leaving = false; });
    connect(this, &QWebEnginePage::loadFinished, this, [this] { _leaving = false; });
}

BrowserWebPage::~BrowserWebPage() {
    *_alive = false;
    if (waitingBrowserPage == this)
        waitingBrowserPage = nullptr;
}

bool BrowserWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    switch (web::decideNavigation(url, isMainFrame)) {
    case web::NavigationDecision::Allow:
        if (isMainFrame && _leaveNavigates && _leaveStartedMs >= 0) {
            const bool late = _late() && !_retrying;
            _leaveStartedMs = -1;
            _retrying = false;
            if (late) {
                // The engine went ahead before the page answered: held until it has (and its tab goes
                // on loading meanwhile).
                _hold([this, again = _leaveAgain] {
                    _retrying = true;
                    _startLeaveClock();
                    if (again)
                        again();
                });
                return false;
            }
        }
        return true;
    case web::NavigationDecision::AskToOpenOutside:
        if (isMainFrame)
            _leaving = false; // the page stays
        Q_EMIT outsideOpenRequested(url);
        return false;
    case web::NavigationDecision::Block:
        if (isMainFrame)
            _leaving = false;
        Q_EMIT navigationRefused(url);
        break;
    }
    return false;
}

BrowserWebPage* BrowserWebPage::waitingPage() {
    return waitingBrowserPage;
}

BrowserWebPage::Answer BrowserWebPage::_ask(PageDialog dialog) {
    dialog.number = ++_dialogCount;
    const bool leaveQuestion = dialog.kind == PageDialog::Kind::Leave;
    // Answered at once: an alert goes on; any other question is "Cancel" ("Stay" before leaving).
    const Answer atOnce{dialog.kind == PageDialog::Kind::Alert, QString()};
    if (_disposed) // out of its tab, to be deleted: nobody is there to answer, and the page is left
        return Answer{dialog.kind == PageDialog::Kind::Alert || leaveQuestion, QString()};
    if (_leaving && !leaveQuestion) {
        Q_EMIT keepsAsking();
        return atOnce;
    }
    if (_dialogsSuppressed) // the user asked to leave when it is the question before leaving
        return Answer{dialog.kind == PageDialog::Kind::Alert || leaveQuestion, QString()};
    if (leaveQuestion)
        _askedSinceLeave = true; // the engine goes on by the answer to this question
    if (leaveQuestion && std::exchange(_leaveAgreed, false))
        return Answer{true, QString()}; // the user has said "Leave" to this way out
    // The page answers a held way out with its question: the user's answer decides.
    const bool heldWay = leaveQuestion && holdsLeave();
    if (waitingBrowserPage)
        dialog.answeredBy = PageDialog::AnsweredBy::OtherQuestionWaiting;
    else if (_showsNow && !_showsNow(dialog))
        dialog.answeredBy = PageDialog::AnsweredBy::TabNotShown;
    if (dialog.answeredBy != PageDialog::AnsweredBy::User) {
        Q_EMIT dialogShown(dialog);
        if (leaveQuestion) {
            _stayedSinceLeave = true;
            _stayInFlight = true;
            _leaveStartedMs = -1;
            _heldGo = {};
            Q_EMIT stayed();
        }
        return atOnce;
    }

    QEventLoop loop;
    waitingBrowserPage = this;
    // While the question before leaving waits, the page is still the one to be left.
    _waiting = true;
    _answered = false;
    _answer = {};
    _loop = &loop;
    Q_EMIT dialogShown(dialog);
    if (!_answered)
        loop.exec(); // ends with the answer, or with the program (QCoreApplication::exit ends every loop)
    _loop = nullptr;
    _waiting = false;
    if (waitingBrowserPage == this)
        waitingBrowserPage = nullptr;
    const Answer answer = _answered ? _answer : Answer{};
    const bool stays = leaveQuestion && !answer.accepted && !_disposed;
    if (stays) {
        _leaving = false; // the user stays: the page's later dialogs are its own again
        _stayedSinceLeave = true;
        _stayInFlight = true;
        _leaveStartedMs = -1;
        _heldGo = {};
    } else if (heldWay && answer.accepted && !_disposed) {
        _leaveAgreed = _leaveNavigates; // the navigation, taken again, asks no more
        _afterWait.push_back([this] { _releaseHeld(); });
    }
    // What waited on the answer runs once the engine has it, on a later turn of the event loop: nothing
    // may reach into the engine from inside its own call.
    if (!_afterWait.empty())
        QTimer::singleShot(0, this, [actions = std::exchange(_afterWait, {})] {
            for (const auto& action : actions)
                action();
        });
    if (_disposeHolder)
        _disposeHolder->deleteLater();
    else if (_disposeSelf)
        deleteLater();
    else
        Q_EMIT dialogEnded();
    if (stays)
        Q_EMIT stayed();
    return answer;
}

void BrowserWebPage::_endWait(bool accepted, const QString& text) {
    if (!_waiting || _answered)
        return;
    _answered = true;
    _answer = {accepted, text};
    if (_loop)
        _loop->quit();
}

void BrowserWebPage::answerDialog(bool accepted, const QString& text) {
    _endWait(accepted, text);
}

void BrowserWebPage::leave(std::function<void()> then, bool navigates) {
    // Only a page that has asked dialogs may be looping on them.
    if (_dialogCount > 0)
        _leaving = true;
    _heldGo = {};
    _retrying = false;
    _leaveAgreed = false;
    _askedSinceLeave = false;
    _stayedSinceLeave = false;
    _leaveNavigates = navigates;
    _leaveAgain = then;
    _leaveStartedMs = -1;
    if (then)
        then = [this, then] {
            const auto go = [this, then] {
                _startLeaveClock();
                then();
            };
            // The engine takes a way out only once it has the last "Stay": one asked of it before would
            // end with that answer, unasked. It has it once a script sent after it has run.
            if (_stayInFlight)
                return _hold(go, true);
            go();
        };
    if (_waiting) {
        if (then)
            _afterWait.push_back(std::move(then));
        _endWait(false, QString());
        return;
    }
    if (then)
        then();
}

void BrowserWebPage::_startLeaveClock() {
    _leaveStartedMs = _clock.nowMs();
    _leaveTimer.start();
}

bool BrowserWebPage::_late() const {
    // No question came, and the engine would have gone ahead on its own. Its wait is time as it passes
    // on this machine, whatever the program's clock says (a loaded machine, a slow renderer).
    return !_askedSinceLeave && _leaveStartedMs >= 0 &&
           (_clock.nowMs() - _leaveStartedMs >= kEngineLeaveWaitMs ||
            _leaveTimer.elapsed() >= kEngineLeaveWaitMs);
}

void BrowserWebPage::confirmLeave(std::function<void()> go) {
    // Only the answer to the close asked last: the engine may still agree to one the user stayed on
    // (it went ahead before the page asked), also once a later close waits to be asked.
    if (_stayedSinceLeave || _leaveStartedMs < 0)
        return;
    const bool late = _late();
    _leaveStartedMs = -1;
    if (!late)
        return go();
    _hold(std::move(go));
}

void BrowserWebPage::_hold(std::function<void()> go, bool afterStay) {
    _heldGo = std::move(go);
    _heldAfterStay = afterStay;
    // From a later turn: the engine may be in the call that asked.
    QTimer::singleShot(0, this, [this] {
        if (!holdsLeave())
            return;
        Q_EMIT leaveHeld();
        // A script of the page runs once its leave handler is over. The engine runs a script's
        // callback also as the page is destroyed, once this type is gone from the object: the callback
        // asks the page's own flag, never the page's type.
        runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                      [this, alive = _alive](const QVariant&) {
                          if (!*alive)
                              return;
                          _stayInFlight = false;
                          if (_heldAfterStay || !_stayedSinceLeave)
                              _releaseHeld();
                      });
    });
}

void BrowserWebPage::_releaseHeld() {
    _heldAfterStay = false;
    if (const auto go = std::exchange(_heldGo, {})) {
        Q_EMIT dialogEnded(); // the word that it does not answer, if shown, goes
        go();
    }
}

void BrowserWebPage::dispose(QWidget* holder, BrowserWebPage* page, std::shared_ptr<QWebEngineProfile> keep) {
    if (page && page->_waiting) {
        // Whatever the page asks until then is answered unseen, and nothing of its tab is asked.
        page->_disposed = true;
        page->_showsNow = {};
        // Out of the window at once; the page's every part goes once the engine's call has returned,
        // and the profile only after it.
        page->_endWait(false, QString());
        if (holder) {
            holder->hide();
            holder->setParent(nullptr);
            page->_disposeHolder = holder;
            QObject::connect(holder, &QObject::destroyed, [keep] {});
        } else {
            page->setParent(nullptr);
            page->_disposeSelf = true;
            QObject::connect(page, &QObject::destroyed, [keep] {});
        }
        return;
    }
    delete holder;
}

void BrowserWebPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
    _ask(PageDialog{PageDialog::Kind::Alert, securityOrigin, msg, {}, 1, {}});
}

bool BrowserWebPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
    // The engine asks its question before a page is left through this call, in its own words.
    static const QString leaving = QCoreApplication::translate(
        "QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
    const PageDialog::Kind kind = msg == leaving ? PageDialog::Kind::Leave : PageDialog::Kind::Confirm;
    return _ask(PageDialog{kind, securityOrigin, msg, {}, 1, {}}).accepted;
}

bool BrowserWebPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                                      const QString& defaultValue, QString* result) {
    const Answer answer =
        _ask(PageDialog{PageDialog::Kind::Prompt, securityOrigin, msg, defaultValue, 1, {}});
    if (answer.accepted && result)
        *result = answer.text;
    return answer.accepted;
}

} // namespace tolvanex
