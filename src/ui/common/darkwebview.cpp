/*
 * Makes the look-ups' web views. newLookupWebView creates a view, or puts a notice into the layout
 * when the engine is blocked; makeWebViewDark gives the view its LookupWebPage and then the dark
 * style, in that order because scripts belong to the page and not to the view.
 */
#include "ui/common/darkwebview.h"

#include "core/platform/webenginecheck.h"
#include "core/web/browserstyle.h"
#include "core/web/webaddress.h"
#include "ui/kit/style.h"

#include <QBoxLayout>
#include <QLabel>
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
    // A LookupWebPage already in place is kept, along with its scripts.
    if (!qobject_cast<LookupWebPage*>(view->page()))
        view->setPage(new LookupWebPage(view));
    QWebEngineScript dark;
    dark.setName(QStringLiteral("darkStyle"));
    dark.setSourceCode(web::kInvertedDarkStyleScript);
    dark.setInjectionPoint(QWebEngineScript::DocumentReady);
    // This world keeps the script's variables apart from the site's own, while both work on the
    // same document.
    dark.setWorldId(QWebEngineScript::ApplicationWorld);
    dark.setRunsOnSubFrames(false);
    view->page()->scripts().insert(dark);
    if (afterLoadScript.isEmpty())
        return;
    // The success flag is ignored, so the script also runs after a failed load.
    QObject::connect(view, &QWebEngineView::loadFinished, view, [view, afterLoadScript](bool) {
        view->page()->runJavaScript(afterLoadScript, QWebEngineScript::ApplicationWorld);
    });
}

QWebEngineView* newLookupWebView(QBoxLayout* layout, const QString& afterLoadScript) {
    // Checked before any view is constructed, so a blocked engine is not started here.
    if (const QString reason = webEngineBlockReason(); !reason.isEmpty()) {
        layout->addWidget(webEngineNotice(reason));
        return nullptr;
    }
    auto* view = new QWebEngineView;
    makeWebViewDark(view, afterLoadScript);
    return view;
}

QWidget* webEngineNotice(const QString& reason) {
    auto* notice = new QLabel(reason);
    notice->setObjectName(QStringLiteral("webEngineNotice"));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    notice->setMargin(Spacing::xl);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return notice;
}

} // namespace tolvanex
