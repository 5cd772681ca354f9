#pragma once

// The browser's dark mode: one switch for the whole run, shared by every browser page, and the style
// scripts that restyle a web page: the browser's dark and light, and the inverted dark of the look-up
// views (ui/common/darkwebview). Each run of a script appends one style element; the last one wins.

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

// The look-up views' dark, run once the view exists: the page inverted, its pictures turned back to
// their own colours. The browser's dark above only recolours the body, so the two stay different.
inline const QString kInvertedDarkStyleScript = QStringLiteral(
    "(function() {"
    " var style = document.createElement('style');"
    " style.innerHTML = 'body { filter: invert(1) hue-rotate(180deg); background-color: black !important; }"
    " img, picture, video { filter: invert(1) hue-rotate(180deg); }';"
    " document.head.appendChild(style);"
    "})();");

} // namespace web
} // namespace tolvanex
