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
// the box, rounded by `radius`), and inside it two bands as wide, first white or black, whichever stands
// farther from the colour, then the other. White and black together read at 3:1 or more against any
// colour (one of them at 4.58:1 at least), so the mark stands out from whatever surrounds it, a picture
// included, not only from the ground the colour was chosen for.
void paintFocusMark(QPainter& painter, const QRectF& box, qreal radius, const QColor& colour, qreal width);

void installFocusRing();

// The ring on screen now, for tests; null when none shows.
QWidget* shownFocusRing();

} // namespace tolvanex
