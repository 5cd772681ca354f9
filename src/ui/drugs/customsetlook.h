#pragma once

// The look the custom set dialogs share: frosted glass that fills the window, a bold title, raised
// buttons and the small icon buttons of their rows.

class QLabel;
class QPushButton;
class QString;
class QToolButton;

namespace tolvanex {

class FrostedDialog;

namespace customsetlook {

void styleFrosted(FrostedDialog* d);
QLabel* dialogTitle(const QString& text, int size);
QPushButton* raisedButton(const QString& text);
QToolButton* iconButton(const QString& icon, const QString& tip);

} // namespace customsetlook

} // namespace tolvanex
