#pragma once

// The toolkit's design tokens: the sizes (ui/kit/sizes.h), the style-sheet variants a
// widget chooses by property, and the one way elevation is painted. Pages say what a widget is
// (setVariant(button, Variant::text)), the theme's application style sheet says how it looks.

#include "core/base/result.h"
#include "ui/kit/sizes.h"

#include <QFont>
#include <QGraphicsEffect>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

namespace tolvanex {

// The values of the "variant" property the application style sheet knows. A widget without one gets
// its class's plain look (a QPushButton is filled in the primary colour).
namespace Variant {
inline constexpr char filled[] = "filled";       // QPushButton: primary fill, raised height
inline constexpr char text[] = "text";           // QPushButton: no fill, primary text (dialog actions)
inline constexpr char secondary[] = "secondary"; // QLabel: secondary text colour
inline constexpr char onDark[] =
    "onDark"; // QLabel, QLineEdit, QPushButton: white text on glass or a dark bar
inline constexpr char glassHeader[] = "glassHeader"; // the header strip of a frosted dialog
inline constexpr char glassTitle[] = "glassTitle";   // QLabel: the title in a frosted dialog's header
inline constexpr char glassList[] = "glassList";     // QListWidget, QTreeWidget on frosted glass
inline constexpr char onPrimary[] = "onPrimary";     // QLabel, QLineEdit on the primary colour (app bars)
inline constexpr char transparent[] = "transparent"; // QScrollArea that lets its parent show through
inline constexpr char search[] = "search";           // QLineEdit: the rounded search field of a page
inline constexpr char divider[] = "divider";         // QFrame: a hairline in the divider colour
inline constexpr char roundIcon[] = "roundIcon";     // QToolButton: a round, unfilled icon button
inline constexpr char resultBox[] = "resultBox"; // QFrame: the always-dark box of a calculator's result lines
inline constexpr char calcCard[] = "calcCard";   // QFrame: an always-dark card, radius 8, no frame
inline constexpr char calcCardError[] = "calcCardError"; // QFrame: the same with a red frame 2 wide
inline constexpr char darkCard[] = "darkCard";     // QFrame: a card in the dark primary colour (list rows)
inline constexpr char amberTitle[] = "amberTitle"; // QLabel: a bold amber title on a dark card
inline constexpr char cardList[] = "cardList";     // QListView: transparent, rows that are cards of their own
inline constexpr char card[] = "card";             // QFrame: a card in the card colour on the page, radius 8
// QLabel: a bold white title (18 px) or heading (16 px) on a dark card.
inline constexpr char onDarkTitle[] = "onDarkTitle";
inline constexpr char onDarkHeading[] = "onDarkHeading";
// QPushButton: the heading of an expandable section on a dark card, bold, in orange, red or purple.
inline constexpr char sectionOrange[] = "sectionOrange";
inline constexpr char sectionRed[] = "sectionRed";
inline constexpr char sectionPurple[] = "sectionPurple";
inline constexpr char detailsBox[] = "detailsBox";       // QFrame: always dark, amber outline (drug details)
inline constexpr char accentOutline[] = "accentOutline"; // QFrame: a thin amber outline (embedded web view)
inline constexpr char accent[] = "accent";               // QLabel: amber text (labels on a details box)
// The clinical guides' frames in amber (yellow 700): the treatment box (radius 15), the lab panel
// (radius 10) and the reading dialog's text box (radius 10, the border at half strength).
inline constexpr char amberFrame[] = "amberFrame";           // QFrame, radius 15
inline constexpr char amberPanel[] = "amberPanel";           // QFrame, radius 10
inline constexpr char amberPanelSoft[] = "amberPanelSoft";   // QScrollArea, radius 10, see-through
inline constexpr char outlineStrip[] = "outlineStrip";       // any widget: grey hairline, radius 8 (toolbars)
inline constexpr char glassBar[] = "glassBar";               // any widget: white at 30 % (dialog header bars)
inline constexpr char transparentText[] = "transparentText"; // QTextBrowser without fill or frame
// QPushButton: an outlined pill, light primary when checked; QFrame: the same pill around a chip's parts
inline constexpr char chip[] = "chip";
inline constexpr char outlined[] = "outlined";             // QPushButton: no fill, a primary outline and text
inline constexpr char outlinedDanger[] = "outlinedDanger"; // QPushButton: the same in the error colour
inline constexpr char danger[] = "danger";                 // QPushButton: a text button in the error colour
inline constexpr char successFilled[] = "successFilled";   // QPushButton: filled green, rounded (go on)
inline constexpr char infoFilled[] = "infoFilled";         // QPushButton: filled blue, rounded (go back)
inline constexpr char glassy[] = "glassy";           // QPushButton: a faint primary tint with a soft outline
inline constexpr char success[] = "success";         // QLabel: the success colour
inline constexpr char error[] = "error";             // QLabel: the error colour
inline constexpr char warning[] = "warning";         // QLabel: the warning colour
inline constexpr char primary[] = "primary";         // QLabel: the primary colour (the focus shade on dark)
inline constexpr char successBox[] = "successBox";   // QLabel: success text in a tinted, outlined box
inline constexpr char errorBox[] = "errorBox";       // QLabel: error text in a tinted, outlined box
inline constexpr char fab[] = "fab";                 // QToolButton: a round floating button, primary fill
inline constexpr char fabMini[] = "fabMini";         // QToolButton: a round light button beside a fab
inline constexpr char tag[] = "tag";                 // QLabel: a small card-coloured tag (speed-dial labels)
inline constexpr char suggestions[] = "suggestions"; // QListWidget: a floating list of suggestions
inline constexpr char appBarButtons[] = "appBarButtons";     // a bar on the primary colour: its tool buttons
inline constexpr char onPrimaryPanel[] = "onPrimaryPanel";   // a panel on the primary colour: its texts
inline constexpr char onDarkSecondary[] = "onDarkSecondary"; // QLabel: dimmed white text on dark glass
inline constexpr char amberRing[] = "amberRing";             // QFrame: a rounded amber ring around a row

// A dark panel (FrostedDialog::darkPanel): its title, its list of rows, its buttons and its round badge.
inline constexpr char darkPanelTitle[] = "darkPanelTitle"; // QLabel: white at 90 %, title size, bold
inline constexpr char darkPanelList[] = "darkPanelList";   // QListWidget: rows in white at 80 %, 16/20 inset
inline constexpr char onDarkOutlined[] = "onDarkOutlined"; // QPushButton: white text, faint white outline
inline constexpr char dangerFilled[] = "dangerFilled";     // QPushButton: filled in the error colour
inline constexpr char badge[] = "badge";                   // QLabel 64 x 64: an icon on a faint white circle
inline constexpr char badgeDanger[] = "badgeDanger";       // QLabel 64 x 64: an icon on a faint red circle
// QPushButton: the interaction checker's severity filter chips, a pill filled in the severity's colour
// (red, orange, dark yellow, green, grey for any other) or the "All" chip's blue, grey while a filter is
// set; the property selected=true rings the chip in a lighter shade.
inline constexpr char severityContraindicated[] = "severityContraindicated";
inline constexpr char severitySerious[] = "severitySerious";
inline constexpr char severityMonitor[] = "severityMonitor";
inline constexpr char severityMinor[] = "severityMinor";
inline constexpr char severityOther[] = "severityOther";
inline constexpr char severityAll[] = "severityAll";
inline constexpr char severityAllOff[] = "severityAllOff";
// A document viewer's own backdrop, the same in every theme so that pages and white texts read on it
// (any widget, QGraphicsView), and its floating bar of controls: black at 70 %, rounded (QFrame).
inline constexpr char viewerBackdrop[] = "viewerBackdrop";
inline constexpr char viewerControls[] = "viewerControls";
} // namespace Variant

// The program's text font: Roboto from the resources at TextSize::body, set as the application font.
// Call after the QApplication exists. Fails, naming the file, when a bundled face cannot be loaded (the
// platform's default font then stays).
//
// The faces are registered with the font database on a worker, which also fills the database: the first
// registration starts fontconfig, which reads its configuration and caches for several milliseconds.
// startProgramFontLoad() begins that as early as the program starts and returns at once;
// finishProgramFontLoad() waits for a load that has begun (and does nothing when none has) and sets the
// application font; installProgramFont() is the two at once. Nothing may measure or draw text on the UI
// thread in between: a family looked up before its face is registered would stay resolved to another
// font for the rest of the run. Each may be called again.
void startProgramFontLoad();
Status finishProgramFontLoad();
Status installProgramFont();
inline const QString kProgramFontFamily = QStringLiteral("Roboto");

// The program font's engines at every type size and weight the pages use, each made once (a face opened,
// its metrics and the advances of the common letters read), one size per timer turn from startMs on,
// so that the first page to show a size does not pay for it in the turn that builds it. The font load
// must have finished by then. Qt keeps the engines.
void warmUpProgramFontEngines(int startMs);

// Sets the "variant" property, in force at once: a widget not yet polished is polished now (and not again
// as it first shows), one already polished is polished again, so that a change after it was shown applies.
void setVariant(QWidget* widget, const char* variant);

// A font at a type size and weight, for text a widget paints itself.
QFont textFont(QFont base, int pixelSize, QFont::Weight weight = QFont::Normal);
// widget's font at a type size and weight.
void setTextSize(QWidget* widget, int pixelSize, QFont::Weight weight = QFont::Normal);

// Elevation: the soft shadow that lifts a box (a dialog panel, a floating button, a page) off what lies
// below. Level is roughly Material's dp; a box takes the level named for what it is.
namespace Elevation {
inline constexpr int chip = 1;   // a chip on a card
inline constexpr int raised = 2; // a row card, a tab card, a floating snack bar, a reading card
inline constexpr int card = 4;   // a raised card or list, a floating button, the app bar, the current card
inline constexpr int suggestion = 5; // a suggestion card of a type-ahead field or a drug list
inline constexpr int drawer = 6;     // the page the drawer moves aside
inline constexpr int dialog = 8;     // a dialog's panel, a side sheet, a page's cover panel

// Paints the shadow of box (rounded by radius) at level; opacity fades it (0..1). Paints only outside
// and under the box: paint the box itself after it.
void paint(QPainter& painter, const QRectF& box, qreal radius, int level, qreal opacity = 1.0);
// The same shadow with every layer painted on its own, where paint() puts it together from pieces
// painted once; what paint() does where the pieces do not fit (a box off whole pixels, a scaled painter).
void paintLayers(QPainter& painter, const QRectF& box, qreal radius, int level, qreal opacity = 1.0);
// How far the shadow reaches beyond the box on each side.
QMarginsF extent(int level);
// Gives widget its shadow through a graphics effect (for widgets that are not painted by their
// parent). radius < 0: the widget is round (half its smaller side).
void apply(QWidget* widget, int level, qreal radius = -1);
} // namespace Elevation

// The graphics effect Elevation::apply installs.
class ElevationEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    ElevationEffect(int level, qreal radius, QObject* parent = nullptr);
    QRectF boundingRectFor(const QRectF& rect) const override;
    int level() const { return _level; }

protected:
    void draw(QPainter* painter) override;

private:
    int _level;
    qreal _radius;
};

} // namespace tolvanex
