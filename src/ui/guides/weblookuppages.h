#pragma once

// The two web look-up pages of a condition, each an embedded web view filling the page with a refresh
// action: InfoSearchPageConditions opens a web search whose address the caller built, and
// ImageSearchPagePres the web search engine's image results for a name. Both show the web page in a
// dark style; they store nothing.

#include "ui/kit/page.h"

#include <QUrl>

class QWebEngineView;

namespace tolvanex {

class WebLookupPage : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebLookupPage)
public:
    ~WebLookupPage() override;

    // Null when the web engine cannot start in this process: the page then shows why.
    QWebEngineView* webView() const { return _view; }
    QUrl address() const { return _address; }
    void refresh();

protected:
    // scrollScript: run after every finished load; empty for none.
    WebLookupPage(const QString& title, const QUrl& address, const QString& scrollScript, QWidget* parent);

private:
    QUrl _address;
    QWebEngineView* _view;
};

class InfoSearchPageConditions : public WebLookupPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoSearchPageConditions)
public:
    // address: the whole search address; the title shows it as given.
    explicit InfoSearchPageConditions(const QString& address, QWidget* parent = nullptr);
    // An address already built whole (its query percent-encoded); the title shows it in full, decoded
    // so that it reads as typed ("site:medscape.com Hand, foot & mouth").
    explicit InfoSearchPageConditions(const QUrl& address, QWidget* parent = nullptr);
    ~InfoSearchPageConditions() override;
};

class ImageSearchPagePres : public WebLookupPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageSearchPagePres)
public:
    // name: the condition, not empty (the callers refuse an empty one).
    explicit ImageSearchPagePres(const QString& name, QWidget* parent = nullptr);
    ~ImageSearchPagePres() override;
};

} // namespace tolvanex
