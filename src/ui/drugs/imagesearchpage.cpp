/*
 * Builds the address from the search setting and the encoded query, then loads it into a web view
 * framed by an outlined box.
 */
#include "ui/drugs/imagesearchpage.h"

#include "core/drugs/drugdetails.h"
#include "core/guides/weblookup.h"
#include "ui/common/darkwebview.h"
#include "ui/kit/style.h"

#include <QFrame>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace tolvanex {

ImageSearchPage::ImageSearchPage(const QString& searchAddress, const QString& encodedQuery, Shown shown,
                                 QWidget* parent)
    : Page(parent)
    , _encodedQuery(encodedQuery)
    , _address(imageSearchUrl(searchAddress, encodedQuery))
    , _view(nullptr) {
    setObjectName("ImageSearchPage");
    // Embedded, the surrounding page already has an app bar, so this one hides its own.
    setAppBarVisible(shown == Shown::OwnPage);
    auto* body = new QWidget;
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(0, 0, 0, 0);
    setBody(body);
    // A script run once would style only the first document, which the results then replace.
    _view = newLookupWebView(lay, kScrollResultsScript);
    // Without a view there is nothing to frame or load, and webView() stays null.
    if (!_view)
        return;
    _view->setObjectName("imageSearchView");

    auto* box = new QFrame;
    box->setObjectName("imageSearchBox");
    setVariant(box, Variant::accentOutline);
    auto* inner = new QVBoxLayout(box);
    // One pixel on each side keeps the web view from covering the box's outline.
    inner->setContentsMargins(1, 1, 1, 1);
    inner->addWidget(_view);
    lay->addWidget(box);
    _view->load(_address);
}

ImageSearchPage::~ImageSearchPage() = default;

} // namespace tolvanex
