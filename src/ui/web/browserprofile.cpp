#include "ui/web/browserprofile.h"

#include "core/storage/paths.h"
#include "core/web/webaddress.h"

#include <QCoreApplication>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace tolvanex {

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

BrowserWebPage::BrowserWebPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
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
}

BrowserWebPage::~BrowserWebPage() = default;

bool BrowserWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    switch (web::decideNavigation(url, isMainFrame)) {
    case web::NavigationDecision::Allow:
        return true;
    case web::NavigationDecision::AskToOpenOutside:
        Q_EMIT outsideOpenRequested(url);
        return false;
    case web::NavigationDecision::Block:
        Q_EMIT navigationRefused(url);
        break;
    }
    return false;
}

void BrowserWebPage::_show(PageDialog::Kind kind, const QUrl& origin, const QString& message) {
    ++_dialogCount;
    if (!_dialogsSuppressed)
        Q_EMIT dialogShown(PageDialog{kind, origin, message, _dialogCount});
}

void BrowserWebPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
    _show(PageDialog::Kind::Alert, securityOrigin, msg);
}

bool BrowserWebPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
    // The engine asks its question before a page is left through this call, in its own words.
    static const QString leaving = QCoreApplication::translate(
        "QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
    const bool leave = msg == leaving;
    _show(leave ? PageDialog::Kind::Leave : PageDialog::Kind::Confirm, securityOrigin, msg);
    return leave;
}

bool BrowserWebPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString&,
                                      QString*) {
    _show(PageDialog::Kind::Prompt, securityOrigin, msg);
    return false;
}

} // namespace tolvanex
