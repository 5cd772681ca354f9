#pragma once

// The keyboard's focus mark. Tab and Backtab put a ring, in the theme's link colour, around the control
// that takes the focus, so that every control in the Tab order shows where the keyboard is; a click
// moves the focus without one. Text fields keep their own focused border instead. Installed once for the
// application (Theme::setCurrent does it).

#include <QtGlobal>

class QColor;
class QPainter;
class QRectF;
class QWidget;

namespace tolvanex {

// The one way a focus mark is drawn: a ring of `width` in `colour` along `box` (the middle of its line on
// the box, rounded by `radius`), and inside it a halo as wide in white or black, whichever stands
// farther from the colour. The ring so reads at 3:1 or more against whatever surrounds it: the halo on
// one side, and on the other the ground the colour was chosen for.
void paintFocusMark(QPainter& painter, const QRectF& box, qreal radius, const QColor& colour, qreal width);

void installFocusRing();

// The ring on screen now, for tests; null when none shows.
QWidget* shownFocusRing();

} // namespace tolvanex
