/*
 * Turns typed text into an address to load, shortens or labels an address for display, and decides
 * whether a navigation loads, is dropped or may go to another program. The functions share no
 * changing state: each answer depends on the arguments alone, and the static patterns and tables
 * stay fixed. For typed text, addressForInput tries the strict knownHostAddress before the looser
 * isValidUrl, and what neither accepts becomes a search.
 */
#include "core/web/webaddress.h"

#include <QRegularExpression>
#include <array>
#include <optional>
#include <utility>

namespace tolvanex::web {

bool isValidUrl(const QString& text) {
    if (text.isEmpty() || text.contains(QLatin1Char(' ')))
        return false;
    // The first alternative is anchored; "localhost" and a dotted quad may stand anywhere.
    static const QRegularExpression host(
        QStringLiteral(R"(^([a-zA-Z0-9-]+\.)+[a-zA-Z]{2,}|localhost|\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})"),
        QRegularExpression::CaseInsensitiveOption);
    if (!host.match(text).hasMatch())
        return false;
    // The pattern only finds something like a host; the strict parse then rejects text with
    // characters an address may not hold.
    return QUrl(text, QUrl::StrictMode).isValid();
}

std::optional<KnownHost> knownHostAddress(const QString& text) {
    // host, then an optional port, then an optional path, query or fragment; no blank anywhere
    static const QRegularExpression form(
        QStringLiteral(R"(^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9.-]+)(?::(\d{1,5}))?(?:[/?#]\S*)?$)"));
    // For "example.com:8080/a" the captures are "example.com" and "8080"; the path is checked for
    // form but not captured.
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString host = m.captured(1);
    const QString port = m.captured(2);
    // Five digits always fit an int, so 99999 is read correctly and then refused as out of range.
    if (!port.isEmpty() && (port.toInt() < 1 || port.toInt() > 65535))
        return std::nullopt;
    static const QRegularExpression domain(QStringLiteral(R"(^([A-Za-z0-9-]+\.)+[A-Za-z]{2,}$)"));
    static const QRegularExpression quad(QStringLiteral(R"(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)"));
    bool loopback = false;
    if (host.startsWith(QLatin1Char('['))) {
        // QUrl normalises the IPv6 text and drops the brackets, so "[0:0:0:0:0:0:0:1]" is
        // recognised as loopback too.
        loopback = QUrl(QStringLiteral("http://") + host + QLatin1Char('/'), QUrl::StrictMode).host() ==
                   QLatin1String("::1");
    } else if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        // A single word without a dot would fail the domain pattern below, so "localhost" needs
        // its own branch.
        loopback = true;
    } else if (const QRegularExpressionMatch q = quad.match(host); q.hasMatch()) {
        for (int i = 1; i <= 4; ++i)
            if (q.captured(i).toInt() > 255)
                return std::nullopt;
        loopback = q.captured(1) == QLatin1String("127");
    } else if (!domain.match(host).hasMatch()) {
        return std::nullopt;
    }
    // What the engine would be given must be a valid address with that host (an IPv6 address too).
    const QUrl url(QStringLiteral("http://") + text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return KnownHost{loopback};
}

QString addressForInput(const QString& text, const QString& searchUrl) {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return QString();
    // Text with a web scheme is returned before any host check, so a scheme the user typed is
    // never changed.
    if (typed.startsWith(QLatin1String("http://")) || typed.startsWith(QLatin1String("https://")))
        return typed;
    // A server on this machine rarely speaks https: a loopback host gets http.
    if (const std::optional<KnownHost> known = knownHostAddress(typed))
        return (known->loopback ? QStringLiteral("http://") : QStringLiteral("https://")) + typed;
    if (isValidUrl(typed))
        return QStringLiteral("https://") + typed;
    QByteArray query = QUrl::toPercentEncoding(typed);
    // A typed plus is already "%2B" by now, so the new "+" can only mean a blank: "C++ guide"
    // gives "C%2B%2B+guide".
    query.replace("%20", "+");
    return searchUrl + QString::fromLatin1(query);
}

QString displayUrl(const QString& url) {
    return url == kBlankPage ? QString() : url;
}

QString urlExcerpt(const QString& url) {
    if (url == kBlankPage)
        return QStringLiteral("Empty tab");
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return url.size() <= 20 ? url : url.left(20) + QStringLiteral("...");
    QString path = parsed.path();
    // An empty path or a lone "/" says nothing about the page, so the host stands in.
    if (path.size() < 2)
        return parsed.host();
    if (path.size() > 15)
        path = path.left(15) + QStringLiteral("...");
    // The slash goes after the cut and counts towards the 15, so a long path shows 14 characters
    // and the dots.
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

int tabHue(const QString& url) {
    if (url == kBlankPage)
        return -1;
    // FNV-1a over the UTF-16 code units: the same address gets the same colour in every run.
    quint32 h = 2166136261u;
    for (QChar c : url) {
        h ^= c.unicode();
        // The multiplication wraps modulo 2^32, which unsigned arithmetic defines; a signed type
        // would overflow.
        h *= 16777619u;
    }
    return int(h % 360u);
}

QString websiteIconName(const QString& url) {
    if (url == kBlankPage)
        return QStringLiteral("add");
    static const std::array<std::pair<const char*, const char*>, 12> keywords = {{
        {"google", "search"},
        {"youtube", "play_arrow"},
        {"facebook", "thumb_up"},
        {"twitter", "chat_bubble"},
        {"instagram", "photo_camera"},
        {"linkedin", "business"},
        {"github", "code"},
        {"reddit", "forum"},
        {"whatsapp", "chat"},
        {"amazon", "shopping_cart"},
        {"netflix", "movie"},
        {"spotify", "music_note"},
    }};
    // The first keyword found anywhere in the address wins, so the order of the table matters when
    // an address holds two. The match is case-sensitive.
    for (const auto& [keyword, icon] : keywords)
        if (url.contains(QLatin1String(keyword)))
            return QString::fromLatin1(icon);
    return QStringLiteral("public");
}

NavigationDecision decideNavigation(const QUrl& url, bool mainFrame) {
    if (url.isEmpty())
        return NavigationDecision::Allow;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"about")
        return NavigationDecision::Allow;
    // Local files, inline documents and scripts, and the engine's own pages never load from web content,
    // nor do they go to another program.
    static const QStringList refused = {QStringLiteral("file"),       QStringLiteral("data"),
                                        QStringLiteral("javascript"), QStringLiteral("blob"),
                                        QStringLiteral("filesystem"), QStringLiteral("view-source"),
                                        QStringLiteral("chrome"),     QStringLiteral("chrome-error"),
                                        QStringLiteral("qrc"),        QStringLiteral("devtools")};
    // A sub-frame cannot cause a question to the user: "mailto:" there is blocked, while in the
    // main frame it leads to AskToOpenOutside.
    if (scheme.isEmpty() || refused.contains(scheme) || !mainFrame)
        return NavigationDecision::Block;
    return NavigationDecision::AskToOpenOutside;
}

ExternalTarget externalOpenTarget(const QString& addressBarText) {
    if (addressBarText.isEmpty())
        return {};
    const QUrl url(addressBarText, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    // "example.com" parses as a relative address without a scheme, so it falls through to Refuse.
    if ((scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return {ExternalOpen::Open, url};
    return {ExternalOpen::Refuse, url};
}

} // namespace tolvanex::web
