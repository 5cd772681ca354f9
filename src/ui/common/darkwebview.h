#pragma once

// The web look-ups' dark view: every document the view loads is shown inverted (pictures keep their
// colours), and, when a script is given, it runs after every finished load (the image searches scroll
// their results below the engine's search bar). The style goes in as each document becomes ready, so
// it also reaches the documents that replace the first one.
//
// The view's page is a `LookupWebPage`: a look-up stays on the web. Links to other schemes (mailto:,
// tel:, file:, custom handlers of other programs) go nowhere instead of being handed to the system.

#include <QString>
#include <QWebEnginePage>

class QBoxLayout;
class QWebEngineView;
class QWidget;

namespace tolvanex {

class LookupWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit LookupWebPage(QObject* parent = nullptr);
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

void makeWebViewDark(QWebEngineView* view, const QString& afterLoadScript = QString());

// What a page shows in place of its web view when the web engine cannot start in this process
// (webEngineBlockReason): the reason, centred and wrapped. Its object name is "webEngineNotice".
QWidget* webEngineNotice(const QString& reason);

// A look-up's dark web view (makeWebViewDark) for the caller to place, or, when the web engine cannot
// start in this process, null, with the notice that says why added to layout instead.
QWebEngineView* newLookupWebView(QBoxLayout* layout, const QString& afterLoadScript = QString());

} // namespace tolvanex
