#pragma once

// The web look-ups' dark view: every document the view loads is shown inverted (pictures keep their
// colours), and, when a script is given, it runs after every finished load (the image searches scroll
// their results below the engine's search bar). The style goes in as each document becomes ready, so
// it also reaches the documents that replace the first one.

#include <QString>

class QWebEngineView;

namespace tolvanex {

void makeWebViewDark(QWebEngineView* view, const QString& afterLoadScript = QString());

} // namespace tolvanex
