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
inline const QColor yellow = QColor(0xFF, 0xEB, 0x3B);    // the warnings of the result lines, search hits
inline const QColor red = QColor(0xF4, 0x43, 0x36);
inline const QColor orange = QColor(0xFF, 0x98, 0x00);
inline const QColor darkYellow = QColor(0x99, 0x8A, 0x06); // FF998A06
inline const QColor green = QColor(0x4C, 0xAF, 0x50);
inline const QColor grey = QColor(0x9E, 0x9E, 0x9E);
// The always-dark boxes (drug details, calculator results): grey 900.
inline const QColor darkBox = QColor(0x21, 0x21, 0x21);
// The price chip of the drug results (green 800), on the dark card.
inline const QColor priceGreen = QColor(0x2E, 0x7D, 0x32);
// Amber 500: the ring around a chosen row, the website list's top categories; yellow 200: its deeper ones.
inline const QColor amber = QColor(0xFF, 0xC1, 0x07);
inline const QColor paleYellow = QColor(0xFF, 0xF5, 0x9D);
inline const QColor blue = QColor(0x21, 0x96, 0xF3); // blue 500: the browser's current tab, help icons
// With yellow, red, blue and green: the steps the drawer's news line changes colour through.
inline const QColor purple = QColor(0x9C, 0x27, 0xB0);
inline const QColor cyan = QColor(0x00, 0xBC, 0xD4);
inline const QColor purple300 = QColor(0xBA, 0x68, 0xC8); // a section heading on the dark box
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
// The speed dial's "Exit Productive Mode" action: red 600 at 78 %.
inline const QColor exitAction = QColor(0xE5, 0x39, 0x35, 200);
// The glow around a calculator card whose field holds an error: red at 50 %.
inline const QColor errorGlow = QColor(0xF4, 0x43, 0x36, 128);
// Greys of fixed shade: switches and handles (50, 300, 400), the statistics panel (700, 800) on the
// dark page colour, the browser's tabs other than the current one (800) and a blank tab's preview (600).
inline const QColor grey50 = QColor(0xFA, 0xFA, 0xFA);
inline const QColor grey300 = QColor(0xE0, 0xE0, 0xE0);
inline const QColor grey400 = QColor(0xBD, 0xBD, 0xBD);
inline const QColor grey600 = QColor(0x75, 0x75, 0x75);
inline const QColor grey700 = QColor(0x61, 0x61, 0x61);
inline const QColor grey800 = QColor(0x42, 0x42, 0x42);
inline const QColor darkPage = QColor(0x12, 0x12, 0x12);
inline const QColor snackBar = QColor(0x32, 0x32, 0x32);     // a snack bar's own fill
inline const QColor guideHeading = QColor(0x3F, 0x3D, 0x3D); // a treatment guide's headings on a light theme
// The price badge of the drug list, a deep green under white text.
inline const QColor priceBadge = QColor(15, 63, 17);
// Where the website list's dark diagonal ground starts (it ends in the theme's primary).
inline const QColor websiteGround = QColor(0x10, 0x14, 0x1C);
// The black under the glass of the theme picker, the favourites and the statistics dialogs; behind the
// web view's white toolbar buttons; under a form's round picture.
inline const QColor blackSurface = QColor(0, 0, 0);
inline const QColor textOnYellow = QColor(0, 0, 0); // a search hit marked on yellow
// White: the badge of the current reading card, shown inverted (its text in the primary).
inline const QColor invertedBadge = QColor(255, 255, 255);
// The lightest and the darkest a page behind something see-through can be: a translucent fill is judged
// over the one where what lies on it reads least.
inline const QColor whitePage = QColor(255, 255, 255);
inline const QColor blackPage = QColor(0, 0, 0);
// The bands inside a focus ring (paintFocusMark): white and black, the one farther from the ring first.
inline const QColor focusHaloLight = QColor(255, 255, 255);
inline const QColor focusHaloDark = QColor(0, 0, 0);
// The one shadow (Elevation): black, each layer at its own strength.
inline const QColor shadow = QColor(0, 0, 0);
// The scrim under a dialog or a sheet: black at 54 %; lighter veils: under the drugs bucket (30 %), under
// an open speed dial (20 %), over a page that is busy (50 %).
inline const QColor scrim = QColor(0, 0, 0, 138);
inline const QColor lightScrim = QColor(0, 0, 0, 77);
inline const QColor speedDialVeil = QColor(0, 0, 0, 0x33);
inline const QColor busyVeil = QColor(0, 0, 0, 128);
// Black at 60 %: the drugs bucket's panel, the strip under a feature card's label.
inline const QColor blackPanel = QColor(0, 0, 0, 153);
// A switch's track when off on a light page (black at 38 %), the soft shadow under its thumb.
inline const QColor switchTrackOff = QColor(0, 0, 0, 97);
inline const QColor switchThumbShadow = QColor(0, 0, 0, 40);
// A dark panel (FrostedDialog::darkPanel): grey 900 at 95 %; dark glass (FrostedDialog::setDarkGlass):
// black at 85 % below the frost.
inline const QColor darkPanel = QColor(0x21, 0x21, 0x21, 242);
inline const QColor darkGlassSurface = QColor(0, 0, 0, 217);
// A document viewer's backdrop and its floating bar of controls (black at 70 %).
inline const QColor viewerBackdrop = QColor(0x2B, 0x2B, 0x2E);
inline const QColor viewerControls = QColor(0, 0, 0, 179);
// The close badge on a browser tab's card (black at 70 %, 90 % pressed).
inline const QColor closeBadge = QColor(0, 0, 0, 0xB3);
inline const QColor closeBadgePressed = QColor(0, 0, 0, 0xE6);
} // namespace Named

// The interaction severities: the cards' titles (through Theme::readable), the filter chips (filled in
// the shade under which white reads) and the lighter ring of the chosen chip.
namespace Severity {
inline const QColor contraindicated = Named::red;
inline const QColor serious = Named::orange;
inline const QColor monitor = Named::darkYellow;
inline const QColor minor = Named::green;
inline const QColor other = Named::grey; // any other severity, and the "All" chip while a filter is set
inline const QColor contraindicatedRing = QColor(0xFF, 0x97, 0x8F);
inline const QColor seriousRing = QColor(0xFF, 0xC1, 0x66);
inline const QColor monitorRing = QColor(0xD6, 0xC1, 0x08);
inline const QColor minorRing = QColor(0x6A, 0xF5, 0x70);
inline const QColor otherRing = QColor(0xDD, 0xDD, 0xDD);
} // namespace Severity

// White on what is always dark (glass, the dark panels, bars, the dark box, a fill made for white text),
// at the strengths the pages use.
namespace OnDark {
inline const QColor text = QColor(255, 255, 255); // text, icons and strokes
// The address under a blank tab's title: white at 75 %.
inline const QColor caption = QColor::fromRgbF(1, 1, 1, 0.75f);
inline const QColor title = QColor(255, 255, 255, 230);     // a dark panel's title
inline const QColor secondary = QColor(255, 255, 255, 204); // dimmed text, a dark panel's rows
inline const QColor outline = QColor(255, 255, 255, 77);    // a hairline around a list or a button
inline const QColor hover = QColor(255, 255, 255, 26);      // a button under the mouse, a glass header
inline const QColor rowHover = QColor(255, 255, 255, 20);   // a row under the mouse
inline const QColor pressed = QColor(255, 255, 255, 41);    // a row pressed or chosen
inline const QColor rowPressed = QColor(255, 255, 255, 40); // a theme picker's row pressed
inline const QColor cardHover = QColor(255, 255, 255, 28);  // a dark card row under the mouse or chosen
// Glass: the frost of a glass dialog or tile (10 %, fading to 5 % across a tile; 20 % to 15 % pressed),
// its rim and its focus ring; the frost over an open speed dial on a light page.
inline const QColor glass = QColor(255, 255, 255, 26);
inline const QColor glassFaint = QColor(255, 255, 255, 13);
inline const QColor glassPressed = QColor(255, 255, 255, 51);
inline const QColor glassPressedFaint = QColor(255, 255, 255, 38);
inline const QColor glassRim = QColor(255, 255, 255, 51);
inline const QColor glassOnLight = QColor(255, 255, 255, 0x40);
inline const QColor menuTileRim = QColor(255, 255, 255, 90); // a calculator menu tile's rim
inline const QColor iconTile = QColor(255, 255, 255, 0x33);  // the tile behind a blank tab's icon
inline const QColor ripple = QColor(255, 255, 255);          // a tap's ripple, faded as it spreads
} // namespace OnDark

} // namespace tolvanex
