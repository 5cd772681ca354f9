#pragma once

// The browser's dark mode: one switch for the whole run, shared by every browser page, and the two style
// scripts that restyle a page. Each run of a script appends one style element; the last one wins.

#include <QString>

namespace tolvanex {

// Off at the start of each run; changed only by the browser's "Toggle dark mode". UI thread only.
inline bool globalWebDarkMode = false;

namespace web {

inline const QString kDarkStyleScript =
    QStringLiteral("(function() {"
                   " var style = document.createElement('style');"
                   " style.textContent = 'body { filter: none; background-color: black !important; color: "
                   "white !important; }"
                   " img, picture, video { filter: none; }';"
                   " document.head.appendChild(style);"
                   "})();");

inline const QString kLightStyleScript =
    QStringLiteral("(function() {"
                   " var style = document.createElement('style');"
                   " style.textContent = 'body { filter: none; background-color: white !important; color: "
                   "black !important; }"
                   " img, picture, video { filter: none; }';"
                   " document.head.appendChild(style);"
                   "})();");

} // namespace web
} // namespace tolvanex
