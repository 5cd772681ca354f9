#pragma once

#include <QUrl>

namespace tolvanex {

// Opens an address outside the program: a web page in the user's browser, a "mailto:" in the mail
// program, a file in the program the desktop chooses. The desktop launcher lives in the UI layer; tests
// hand a recording one, so nothing in a test opens a real program.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // Whether launch(url) has a chance: a valid address with a scheme.
    virtual bool canLaunch(const QUrl& url) const { return url.isValid() && !url.scheme().isEmpty(); }
    // Hands url to the desktop; false when nothing took it.
    virtual bool launch(const QUrl& url) = 0;
};

} // namespace tolvanex
