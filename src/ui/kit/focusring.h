#pragma once

// The keyboard's focus mark. Tab and Backtab put a ring, in the theme's link colour, around the control
// that takes the focus, so that every control in the Tab order shows where the keyboard is; a click
// moves the focus without one. Text fields keep their own focused border instead. Installed once for the
// application (Theme::setCurrent does it).

class QWidget;

namespace tolvanex {

void installFocusRing();

// The ring on screen now, for tests; null when none shows.
QWidget* shownFocusRing();

} // namespace tolvanex
