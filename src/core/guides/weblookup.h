#pragma once

// The two web look-up pages for a condition: a web search whose address the caller built, and the web
// search engine's image results for a name.

#include <QString>
#include <QUrl>

namespace tolvanex {

// The image search for name: the image-search address of the settings with the name as its query.
// The name is percent-encoded whole, so "&", "#", "+" or "=" in it search for exactly that name
// instead of ending the query or starting a fragment.
QUrl imageSearchUrl(const QString& name);

// App bar titles: "Image Search: " + the name, "Search: " + the whole address as given.
QString imageSearchTitle(const QString& name);
QString infoSearchTitle(const QString& address);

// Run after every finished load of the image search: the results start below the search bar.
inline const QString kScrollResultsScript = QStringLiteral("window.scrollTo(0, 200);");

} // namespace tolvanex
