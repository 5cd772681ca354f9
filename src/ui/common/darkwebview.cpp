#include "ui/common/darkwebview.h"

#include "core/guides/weblookup.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace tolvanex {

void makeWebViewDark(QWebEngineView* view, const QString& afterLoadScript) {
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
