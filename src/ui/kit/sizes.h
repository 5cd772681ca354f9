#pragma once

// The toolkit's sizes, in logical pixels, each named for what it is for: gaps and margins, strokes,
// corner radii, type sizes, icon sizes, the heights and sides of controls and the sizes of dialogs and
// panels. A ui file takes its sizes from here (scripts/check-sizes fails on one written out), and so does
// the application style sheet: each @{Group.name} placeholder in it is filled from styleSizes().
// 0 and 1 are not sizes here: nothing, and the one-pixel hairline of a frame or divider.

#include <QSize>
#include <QString>
#include <utility>
#include <vector>

namespace tolvanex {

// Gaps, margins and paddings.
namespace Spacing {
inline constexpr int xxs = 2;
inline constexpr int cardGap = 3; // between the card rows of a list
inline constexpr int xs = 4;
inline constexpr int tileGap = 5; // around the tiles of a grid of small tiles
inline constexpr int tight = 6;   // the padding of dense rows: list items, menu items, tabs
inline constexpr int s = 8;
inline constexpr int snug = 10; // between an icon and its text in a row
inline constexpr int m = 12;
inline constexpr int lead = 14; // the leading inset of a list row's texts
inline constexpr int l = 16;
inline constexpr int panel = 20; // the inner margin of a panel or dialog body
inline constexpr int xl = 24;
inline constexpr int xxl = 32;
inline constexpr int clearFab = 60; // the room under a list that a floating button rests on
} // namespace Spacing

// Widths of lines and outlines.
namespace Stroke {
inline constexpr int hairline = 1; // a frame's or a divider's line
inline constexpr int focus = 2;    // a focus ring, a selected chip's ring, an error frame, a tab's mark
} // namespace Stroke

// Text sizes, in pixels (QFont::setPixelSize).
namespace TextSize {
inline constexpr int tiny = 10;      // counts and small labels under an icon
inline constexpr int optionKey = 11; // the letter in a multiple-choice option's ring
inline constexpr int caption = 12;
inline constexpr int optionCompact = 13; // a multiple-choice option's text in a narrow window
inline constexpr int body = 14;          // the program font's size; buttons, list rows
inline constexpr int prescribed = 15;    // a treatment's prescribed line
inline constexpr int option = 15;        // a multiple-choice option's text
inline constexpr int bodyLarge = 16;
inline constexpr int treatmentHeading = 17; // a heading in a treatment
inline constexpr int titleSmall = 18;       // dialog headers
inline constexpr int title = 20;            // app bars, alert titles
inline constexpr int titleLarge = 22;
inline constexpr int headline = 24;
} // namespace TextSize

// Square icons.
namespace IconSize {
inline constexpr QSize small{18, 18};    // an icon inside a small control (a row's remove button)
inline constexpr QSize compact{20, 20};  // an icon beside a text in a button or a row
inline constexpr QSize row{22, 22};      // an icon button in a list row
inline constexpr QSize standard{24, 24}; // app bars, tool buttons
inline constexpr QSize large{26, 26};    // the main floating button
} // namespace IconSize

// Heights and sides of controls.
namespace ControlSize {
inline constexpr int progressBar = 4;     // a slim progress bar's height (and a slider's groove)
inline constexpr int tabStrip = 6;        // the coloured strip at the start of the workspace tab bar
inline constexpr int scrollBar = 10;      // a scroll bar's thickness
inline constexpr int handleMark = 16;     // a slider's handle
inline constexpr int sizeGrip = 20;       // a window's resize grip
inline constexpr int chip = 18;           // a chip's least content height
inline constexpr int buttonContent = 22;  // a plain button's least content height
inline constexpr int tabClose = 24;       // a tab's close button
inline constexpr int field = 24;          // a combo box's least content height
inline constexpr int readingChip = 26;    // a chip in the reading cards
inline constexpr int scrollHandle = 32;   // the least length of a scroll bar's handle
inline constexpr int outlinedButton = 34; // a button with a hairline outline: 36 less the outline
inline constexpr int smallButton = 36;    // a small icon button; text buttons; a browser tab bar
inline constexpr int iconButton = 40;     // an icon button; buttons and fields of a form
inline constexpr int touch = 44;          // a search field, a button to tap
inline constexpr int roundIcon = 48;      // a round icon button; a text button's least width; a row
inline constexpr int header = 52;         // a header row; a one-line list row
inline constexpr int toolbar = 56;        // a dialog's bar
inline constexpr int fab = 56;            // a floating button
inline constexpr int tabBar = 60;         // the workspace tab bar
inline constexpr int badge = 64;          // a round badge; a two-line list row
inline constexpr int priceRow = 68;       // a row of the price list
inline constexpr int statRing = 80;       // a quiz statistic's ring
inline constexpr int menuTile = 120;      // the least side of a menu tile
// The drag handle on top of a bottom sheet.
inline constexpr QSize sheetHandle{40, 5};
} // namespace ControlSize

namespace Radius {
inline constexpr int bar = 2;     // progress bars and slider grooves
inline constexpr int small = 4;   // buttons, chips, tool tips
inline constexpr int menu = 6;    // fields, menus, rows of a list on glass
inline constexpr int card = 8;    // cards, outlined boxes, floating lists
inline constexpr int medium = 10; // dialogs, frosted lists
inline constexpr int panel = 12;  // dark panels' rows, floating bars
inline constexpr int pill = 14;   // a chip's pill
inline constexpr int box = 15;    // dark cards and framed boxes
inline constexpr int chip = 16;   // the interaction checker's filter chips, filled buttons on glass
inline constexpr int ring = 20;   // an amber ring around a row
inline constexpr int large = 22;  // rounded search fields
// Round controls: half their side.
inline constexpr int roundIcon = ControlSize::roundIcon / 2;
inline constexpr int fab = ControlSize::fab / 2;
inline constexpr int badge = ControlSize::badge / 2;
} // namespace Radius

// The paddings of the style sheet's controls that are not a step of Spacing.
namespace Padding {
// A plain button's padding above and below its least content height, to the height of a small button.
inline constexpr int buttonV = (ControlSize::smallButton - ControlSize::buttonContent) / 2;
// A focused field's padding: its unfocused padding less what the focus ring adds to the frame, so
// that its text stays where it was.
inline constexpr int fieldFocusedV = Spacing::tight - (Stroke::focus - Stroke::hairline);
inline constexpr int fieldFocusedH = Spacing::snug - (Stroke::focus - Stroke::hairline);
inline constexpr int searchFocused = Spacing::l - (Stroke::focus - Stroke::hairline);
inline constexpr int chipV = 5; // above and below a chip's or a tag's text
} // namespace Padding

// Widths and sizes of dialogs, panels and lists.
namespace PanelSize {
inline constexpr int leastMessage = 48;       // the least height of a web page dialog's message
inline constexpr int viewerControlsRoom = 96; // below a document's last page, room for the viewer's controls
inline constexpr int leastCard = 120;         // the least height of a web page dialog
inline constexpr int narrowList = 160;        // the least width of a narrow list
inline constexpr int sidePanel = 200;         // the least width of a side strip or a picker
inline constexpr int listHeight = 240;        // the least height of a list in a dialog
inline constexpr int suggestions = 260;
inline constexpr int questionCard = 260; // a question card's preferred width
inline constexpr int shortDialog = 300;  // the height of a short dialog's body
inline constexpr int appBarWidth = 320;  // an app bar's preferred width
inline constexpr int dialogWidth = 360;  // the least width of a dialog's body
inline constexpr int readingWidth = 420; // the widest a reading prompt grows
inline constexpr int wideDialog = 700;   // the widest a statistics dialog grows
inline constexpr int tabList = 360;      // a browser's list of tabs
inline constexpr QSize dialog{400, 600}; // a frosted dialog's size
inline constexpr QSize editDialog{520, 420};
inline constexpr QSize questionDialog{420, 200};
inline constexpr QSize pickerDialog{360, 200};
} // namespace PanelSize

// The program window.
namespace WindowSize {
inline constexpr QSize minimum{500, 720};
inline constexpr QSize first{500, 780};
} // namespace WindowSize

// Every size the application style sheet names, as "Group.name" with its value.
std::vector<std::pair<QString, int>> styleSizes();

} // namespace tolvanex
