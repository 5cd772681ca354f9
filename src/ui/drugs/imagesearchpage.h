#pragma once

// The web search engine's image results for one drug, in an embedded web view inside a thin amber
// outline. The drug details pages embed it below the fields and also push it as a page of its own,
// which keeps its app bar for the back arrow. The results are shown dark: the style goes in with every
// document the view loads (the results page replaces the first one), and every finished load scrolls
// the results below the engine's search bar.

#include "ui/kit/page.h"

#include <QUrl>

class QWebEngineView;

namespace tolvanex {

class ImageSearchPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageSearchPage)
public:
    enum class Shown { Embedded, OwnPage };

    // searchAddress: the image-search setting, up to where the query goes; encodedQuery: the drug's
    // name and " drug" as one URI component (imageSearchQuery).
    ImageSearchPage(const QString& searchAddress, const QString& encodedQuery, Shown shown,
                    QWidget* parent = nullptr);
    ~ImageSearchPage() override;

    QUrl address() const { return _address; }
    QString encodedQuery() const { return _encodedQuery; }
    // Null when the web engine cannot start in this process: the page then shows why.
    QWebEngineView* webView() const { return _view; }

private:
    QString _encodedQuery;
    QUrl _address;
    QWebEngineView* _view;
};

} // namespace tolvanex
