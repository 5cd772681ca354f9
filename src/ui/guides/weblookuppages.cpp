/*
 * Shows a web address in a page with a refresh button. The base page builds the view and starts
 * loading in its constructor; the derived pages work out title, address and scroll script for it.
 */
#include "ui/guides/weblookuppages.h"

#include "core/guides/weblookup.h"
#include "ui/common/darkwebview.h"
#include "ui/kit/icons.h"

#include <QVBoxLayout>
#include <QWebEngineView>

namespace tolvanex {

WebLookupPage::WebLookupPage(const QString& title, const QUrl& address, const QString& scrollScript,
                             QWidget* parent)
    : Page(parent)
    , _address(address)
    , _view(nullptr) {
    setTitle(title);
    auto* body = new QWidget;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(0, 0, 0, 0);
    setBody(body);
    // The dark style goes in as soon as each document is ready, so it reaches the first page too.
    _view = newLookupWebView(lay, scrollScript);
    // Without a web view the page stays up with no refresh button and loads nothing.
    if (!_view)
        return;
    addActionButton(Icons::material(QStringLiteral("refresh")), QStringLiteral("Refresh"),
                    [this] { refresh(); });
    _view->setObjectName("webView");
    lay->addWidget(_view);
    _view->load(_address);
}

WebLookupPage::~WebLookupPage() = default;

// Reloads the document now shown, which may differ from _address once a link has been followed.
void WebLookupPage::refresh() {
    if (_view)
        _view->reload();
}

InfoSearchPageConditions::InfoSearchPageConditions(const QString& address, QWidget* parent)
    : WebLookupPage(infoSearchTitle(address), QUrl(address), QString(), parent) {
    setObjectName("InfoSearchPageConditions");
}

// The title is made from the address without its password and with escapes decoded, so "a%20b"
// reads "a b". The page still loads the address as given.
InfoSearchPageConditions::InfoSearchPageConditions(const QUrl& address, QWidget* parent)
    : WebLookupPage(infoSearchTitle(QUrl::fromPercentEncoding(address.toEncoded(QUrl::RemovePassword))),
                    address, QString(), parent) {
    setObjectName("InfoSearchPageConditions");
}

InfoSearchPageConditions::~InfoSearchPageConditions() = default;

ImageSearchPagePres::ImageSearchPagePres(const QString& name, QWidget* parent)
    : WebLookupPage(imageSearchTitle(name), imageSearchUrl(name), kScrollResultsScript, parent) {
    setObjectName("ImageSearchPagePres");
}

ImageSearchPagePres::~ImageSearchPagePres() = default;

} // namespace tolvanex
