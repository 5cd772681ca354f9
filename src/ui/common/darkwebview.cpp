#include "ui/common/darkwebview.h"

#include "core/guides/weblookup.h"
#include "core/web/webaddress.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace tolvanex {

LookupWebPage::LookupWebPage(QObject* parent)
    : QWebEnginePage(parent) {}

bool LookupWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    // The browser's rule, without its question: a look-up has no reason to start another program.
    return web::decideNavigation(url, isMainFrame) == web::NavigationDecision::Allow;
}

void makeWebViewDark(QWebEngineView* view, const QString& afterLoadScript) {
    if (!qobject_cast<LookupWebPage*>(view->page()))
        view->setPage(new LookupWebPage(view));
    QWebEngineScript dark;
    dark.setName(QStringLiteral("darkStyle"));
    dark.setSourceCode(kDarkStyleScript);
    dark.setInjectionPoint(QWebEngineScript::DocumentReady);
    dark.setWorldId(QWebEngineScript::ApplicationWorld);
    dark.setRunsOnSubFrames(false);
    view->page()->scripts().insert(dark);
    if (afterLoadScript.isEmpty())
        return;
    QObject::connect(view, &QWebEngineView::loadFinished, view, [view, afterLoadScript](bool) {
        view->page()->runJavaScript(afterLoadScript, QWebEngineScript::ApplicationWorld);
    });
}

} // namespace tolvanex
