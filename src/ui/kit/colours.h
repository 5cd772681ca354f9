#pragma once

// The colours that are the same in every theme, each named for what it is or what it is for. Pages and
// the application style sheet use these names, never a colour written out; the theme's own colours are
// in Theme (theme.h).

#include <QColor>

namespace tolvanex {

// The named colours pages draw text and fills in (Material palette shades). A page shows text in one
// through Theme::readable (on the page) or readableOn (on a fill of its own).
namespace Named {
inline const QColor yellow700 = QColor(0xFB, 0xC0, 0x2D); // amber-yellow: labels, keys, headwords
inline const QColor yellow = QColor(0xFF, 0xEB, 0x3B);    // the warnings of the result lines
inline const QColor red = QColor(0xF4, 0x43, 0x36);
inline const QColor orange = QColor(0xFF, 0x98, 0x00);
inline const QColor darkYellow = QColor(0x99, 0x8A, 0x06); // FF998A06
inline const QColor green = QColor(0x4C, 0xAF, 0x50);
inline const QColor grey = QColor(0x9E, 0x9E, 0x9E);
// The always-dark boxes (drug details, calculator results): grey 900.
inline const QColor darkBox = QColor(0x21, 0x21, 0x21);
// The price chip of the drug results (green 800), on the dark card.
inline const QColor priceGreen = QColor(0x2E, 0x7D, 0x32);
inline const QColor amber = QColor(0xFF, 0xC1, 0x07);     // amber 500: the ring around a chosen row
inline const QColor purple300 = QColor(0xBA, 0x68, 0xC8); // a section heading on the dark box
// The lighter ring of a chosen severity chip, one per severity colour above.
inline const QColor redRing = QColor(0xFF, 0x97, 0x8F);
inline const QColor orangeRing = QColor(0xFF, 0xC1, 0x66);
inline const QColor darkYellowRing = QColor(0xD6, 0xC1, 0x08);
inline const QColor greenRing = QColor(0x6A, 0xF5, 0x70);
inline const QColor greyRing = QColor(0xDD, 0xDD, 0xDD);
// The light round button beside a floating button, and under the mouse.
inline const QColor lightButton = QColor(255, 255, 255, 217);
inline const QColor lightButtonHover = QColor(255, 255, 255, 242);
inline const QColor outlineGrey = QColor(128, 128, 128, 77); // the hairline of a guide's toolbar
// Material 600 shades: the exam's speed-dial actions, marks and flags.
inline const QColor green600 = QColor(0x43, 0xA0, 0x47);
inline const QColor red600 = QColor(0xE5, 0x39, 0x35);
inline const QColor orange600 = QColor(0xFB, 0x8C, 0x00);
inline const QColor blue600 = QColor(0x1E, 0x88, 0xE5);
inline const QColor purple600 = QColor(0x8E, 0x24, 0xAA);
inline const QColor deepOrange600 = QColor(0xF4, 0x51, 0x1E);
// Greys of fixed shade: switches and handles (50, 300, 400), the statistics panel (700, 800) on the
// dark page colour.
inline const QColor grey50 = QColor(0xFA, 0xFA, 0xFA);
inline const QColor grey300 = QColor(0xE0, 0xE0, 0xE0);
inline const QColor grey400 = QColor(0xBD, 0xBD, 0xBD);
inline const QColor grey700 = QColor(0x61, 0x61, 0x61);
inline const QColor grey800 = QColor(0x42, 0x42, 0x42);
inline const QColor darkPage = QColor(0x12, 0x12, 0x12);
inline const QColor snackBar = QColor(0x32, 0x32, 0x32); // a snack bar's own fill
// The scrim under a dialog or a sheet: black at 54 %.
inline const QColor scrim = QColor(0, 0, 0, 138);
// A dark panel (FrostedDialog::darkPanel): grey 900 at 95 %; dark glass (FrostedDialog::setDarkGlass):
// black at 85 % below the frost.
inline const QColor darkPanel = QColor(0x21, 0x21, 0x21, 242);
inline const QColor darkGlassSurface = QColor(0, 0, 0, 217);
// A document viewer's backdrop and its floating bar of controls (black at 70 %).
inline const QColor viewerBackdrop = QColor(0x2B, 0x2B, 0x2E);
inline const QColor viewerControls = QColor(0, 0, 0, 179);
} // namespace Named

// White on what is always dark (glass, the dark panels, bars, the dark box), at the strengths the
// pages use.
namespace OnDark {
inline const QColor text = QColor(255, 255, 255);
inline const QColor title = QColor(255, 255, 255, 230);     // a dark panel's title
inline const QColor secondary = QColor(255, 255, 255, 204); // dimmed text, a dark panel's rows
inline const QColor outline = QColor(255, 255, 255, 77);    // a hairline around a list or a button
inline const QColor hover = QColor(255, 255, 255, 26);      // a button under the mouse, a glass header
inline const QColor rowHover = QColor(255, 255, 255, 20);   // a row under the mouse
inline const QColor pressed = QColor(255, 255, 255, 41);    // a row pressed or chosen
} // namespace OnDark

} // namespace tolvanex
