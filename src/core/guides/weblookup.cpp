/*
 * Builds the image-search address and the titles of the look-up pages.
 */
#include "core/guides/weblookup.h"

#include "core/config/appconfig.h"

namespace tolvanex {

QUrl imageSearchUrl(const QString& name) {
    const QByteArray query = QUrl::toPercentEncoding(name);
    // Percent-encoding leaves only ASCII, so fromLatin1 loses nothing; StrictMode makes a
    // malformed address an invalid URL instead of repairing it.
    return QUrl(AppConfig::current().imageSearchUrl + QString::fromLatin1(query), QUrl::StrictMode);
}

QString imageSearchTitle(const QString& name) {
    return QStringLiteral("Image Search: ") + name;
}

QString infoSearchTitle(const QString& address) {
    return QStringLiteral("Search: ") + address;
}

} // namespace tolvanex
