#pragma once

// The browser's rules for addresses: what typed text opens, what the address bar shows for a page, the
// short form and placeholder colour of a tab, its keyword icon, and what the web view may load.

#include <QString>
#include <QUrl>
#include <optional>

namespace tolvanex::web {

// The empty page of a new tab.
inline const QString kBlankPage = QStringLiteral("about:blank");

// A bare host: dot-separated labels ending in one of two or more letters (from the start of the text),
// "localhost" or four dot-separated groups of digits (anywhere), no blank, and a valid address.
bool isValidUrl(const QString& text);

// Typed text that is an address of a known host form: a domain name (dot-separated labels ending in one
// of two or more letters), "localhost", an IPv4 address or a bracketed IPv6 address, then an optional
// port (1 to 65535) and an optional path, query or fragment, no blank. Whether the host is this
// machine's own (localhost, 127.x.x.x, [::1]). A single word with a port ("intranet:8080") is not known.
struct KnownHost {
    bool loopback = false;
};
std::optional<KnownHost> knownHostAddress(const QString& text);

// What the address bar opens for typed text: the text itself when it begins with "http://" or
// "https://" (case-sensitive); an address of a known host form (knownHostAddress) or a bare host
// (isValidUrl) behind "https://", behind "http://" when its host is this machine's; else a web search:
// searchUrl (to which the query is appended) with the text as a query component, blanks as "+". Empty
// when the trimmed text is. No typed text ever becomes a file:, data: or javascript: address: such text
// is searched for.
QString addressForInput(const QString& text, const QString& searchUrl);

// The address bar's text for a page: empty for the blank page.
QString displayUrl(const QString& url);

// A tab's short address: "Empty tab", the host, or the path cut to 15 characters.
QString urlExcerpt(const QString& url);

// The hue (0..359) of a tab's placeholder; -1 for the blank page, which is grey. Stable across runs.
int tabHue(const QString& url);

// The Material icon that stands for an address without a site icon of its own.
QString websiteIconName(const QString& url);

// What the web view does with a navigation, whoever started it.
enum class NavigationDecision {
    Allow,           // http, https and about: pages load in the web view
    Block,           // cancelled, handed to nobody
    AskToOpenOutside // cancelled; the user may hand it to another program
};

// Web content may only reach http, https and about: pages. file:, data:, javascript:, blob: and the
// engine's own schemes are refused outright (a javascript: link a user taps never gets here: the engine
// runs it as the page's own script). Any other scheme (mailto:, tel:, intent://, ...) is cancelled;
// on the main frame the user is asked whether another program should open it, in a sub-frame it is
// dropped. An empty address is allowed (the engine's initial empty document).
NavigationDecision decideNavigation(const QUrl& url, bool mainFrame);

// "Open in external browser": the address bar's text as an http or https address for another program.
enum class ExternalOpen {
    Nothing, // empty text, or text that is no address: nothing happens, no message
    Open,    // hand `url` over
    Refuse   // an address of another scheme, or without a host: "Could not open the URL ..."
};
struct ExternalTarget {
    ExternalOpen action = ExternalOpen::Nothing;
    QUrl url;
};
ExternalTarget externalOpenTarget(const QString& addressBarText);

inline const QString kExternalOpenFailed = QStringLiteral("Could not open the URL in an external browser");

} // namespace tolvanex::web
