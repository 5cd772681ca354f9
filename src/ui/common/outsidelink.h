#pragma once

// Opening an address in another program (the browser, the mail program, a chat application). When
// nothing on the system takes it, the user is told in a snack bar rather than left with a control that
// seems to do nothing.

#include <QString>

class QUrl;
class QWidget;

namespace tolvanex {

class UrlLauncher;

inline const QString kCannotOpenOutsideText = QStringLiteral("No program on this system could open %1");
inline constexpr int kCannotOpenOutsideMs = 4000;

// Hands url to the launcher; false, with the snack bar over context, when nothing opened it.
bool openOutside(QWidget* context, UrlLauncher& launcher, const QUrl& url);

} // namespace tolvanex
