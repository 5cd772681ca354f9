/*
 * Builds the frame of the reading and not-found dialogs and sizes it to the window. The
 * constructor builds the content first and then applies the look of the current mode. Later,
 * toggleFullScreen flips the mode, and layoutPanel turns it into margins and a size. The kind
 * decides whether the switch exists and whether the height follows the text.
 */
#include "ui/guides/readingdialog.h"

#include "ui/kit/colours.h"
#include "ui/kit/icons.h"
#include "ui/kit/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

const QColor kReadingdialogGlass = OnDark::glass;
const QColor kReadingdialogBorder = OnDark::outline;
constexpr int kRadius = Radius::medium;
constexpr int kMarginH = 20; // to the window's left and right edges, not full screen
constexpr int kMarginV = 40; // to its top and bottom
constexpr int kHeaderHeight = 56;

} // namespace

ReadingDialog::ReadingDialog(QWidget* anyWidgetInWindow, Kind kind, const QString& title, const QString& icon,
                             const QString& text)
    : FrostedDialog(anyWidgetInWindow)
    , _kind(kind) {
    setObjectName(kind == Kind::Reading ? "readingDialog" : "notFoundDialog");
    setSigma(20);
    setTint(kReadingdialogGlass);
    setBorder(kReadingdialogBorder, 1);
    setTextLayer(OnDark::outline); // the header bar, white at 30 %, under the title
    setRadius(kRadius);
    // The content comes before _applyGeometry, which sets the icon of the button created in it.
    // _kind is already set, as _buildContent reads it.
    setContent(_buildContent(title, icon, text));
    _applyGeometry();
}

ReadingDialog::~ReadingDialog() = default;

ReadingDialog* ReadingDialog::show(QWidget* anyWidgetInWindow, Kind kind, const QString& title,
                                   const QString& icon, const QString& text) {
    auto* dialog = new ReadingDialog(anyWidgetInWindow, kind, title, icon, text);
    dialog->open();
    return dialog;
}

QString ReadingDialog::text() const {
    return _text->text();
}

QWidget* ReadingDialog::_buildContent(const QString& title, const QString& icon, const QString& text) {
    auto* root = new QWidget;
    auto* lay = new QVBoxLayout(root);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    auto* bar = new QWidget(root);
    bar->setObjectName("readingHeader");
    bar->setAttribute(Qt::WA_StyledBackground);
    setVariant(bar, Variant::glassBar);
    bar->setFixedHeight(kHeaderHeight);
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(Spacing::l, 0, Spacing::s, 0);
    bl->setSpacing(Spacing::l);
    auto* iconLabel = new QLabel(bar);
    // White on the glass, which is dark enough for it over any page.
    iconLabel->setPixmap(Icons::materialPixmap(icon, 24, OnDark::text, devicePixelRatioF()));
    auto* titleLabel = new QLabel(title, bar);
    titleLabel->setObjectName("readingTitle");
    // Plain text, so that characters such as < in a title are shown and not taken as markup.
    titleLabel->setTextFormat(Qt::PlainText);
    setVariant(titleLabel, Variant::onDark);
    QFont tf = titleLabel->font();
    tf.setPixelSize(TextSize::title);
    tf.setWeight(QFont::Medium);
    titleLabel->setFont(tf);
    bl->addWidget(iconLabel);
    bl->addWidget(titleLabel, 1);
    // For a not-found dialog _fullScreen stays null, so _applyGeometry tests it before use.
    if (_kind == Kind::Reading) {
        _fullScreen = new QToolButton(bar);
        _fullScreen->setObjectName("fullScreenButton");
        _fullScreen->setAutoRaise(true);
        _fullScreen->setIconSize(IconSize::standard);
        _fullScreen->setCursor(Qt::PointingHandCursor);
        connect(_fullScreen, &QToolButton::clicked, this, &ReadingDialog::toggleFullScreen);
        bl->addWidget(_fullScreen);
    }
    lay->addWidget(bar);

    auto* box = new QWidget(root);
    auto* boxLay = new QVBoxLayout(box);
    boxLay->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    auto* scroll = new QScrollArea(box);
    scroll->setObjectName("readingScroll");
    // The label takes the viewport's width, so long text wraps and grows downwards; with the
    // horizontal bar off, a wider label would be cut.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A 0.5 border: a one-pixel line at half strength.
    setVariant(scroll, Variant::amberPanelSoft);
    scroll->viewport()->setAutoFillBackground(false);
    _text = new QLabel(text);
    _text->setObjectName("readingText");
    _text->setTextFormat(Qt::PlainText);
    setVariant(_text, Variant::onDark);
    _text->setWordWrap(true);
    _text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _text->setContentsMargins(Spacing::s, Spacing::s, Spacing::s, Spacing::s);
    QFont f = _text->font();
    f.setPixelSize(TextSize::bodyLarge);
    _text->setFont(f);
    scroll->setWidget(_text);
    boxLay->addWidget(scroll);
    lay->addWidget(box, 1);
    return root;
}

// Has no effect on a not-found dialog. A closed dialog only records the new mode and look; the
// next layoutPanel reads the flag and sizes the panel.
void ReadingDialog::toggleFullScreen() {
    if (_kind != Kind::Reading)
        return;
    _isFullScreen = !_isFullScreen;
    _applyGeometry();
    if (isOpen())
        layoutPanel();
}

// Brings the icon and corners in line with _isFullScreen, without moving anything. The icon shows
// what the next tap does, so in full screen it is the one for leaving it. Corners are square
// there, since the panel reaches the window's edges.
void ReadingDialog::_applyGeometry() {
    if (_fullScreen)
        _fullScreen->setIcon(Icons::material(
            _isFullScreen ? QStringLiteral("close_fullscreen") : QStringLiteral("fullscreen"), OnDark::text));
    setRadius(_isFullScreen ? 0 : kRadius);
    setPanelRadius(_isFullScreen ? 0 : kRadius);
}

// Works out margins and size from the dialog's own width and height. At 800 by 900 a reading panel
// is 800 - 40 = 760 wide and 900 - 80 = 820 high, or 800 by 900 in full screen. A not-found text
// that needs 100 px at the wrap width of 760 - 32 = 728 gives 56 + 16 + 102 = 174; one that needs
// 2000 is held to 630, which gives 702.
void ReadingDialog::layoutPanel() {
    // The frame fills the window less its margins (none in full screen); the not-found dialog's text
    // box is at most 70 % of the window's height.
    if (_laying)
        return FrostedDialog::layoutPanel();
    // While the dialog is open, the setters below call layoutPanel again. The flag sends those
    // calls to the base version; without it they would start this calculation over and recurse.
    _laying = true;
    const int mh = _isFullScreen ? 0 : kMarginH;
    const int mv = _isFullScreen ? 0 : kMarginV;
    int h = height() - 2 * mv;
    if (_kind == Kind::NotFound)
        h = qMin(h, kHeaderHeight + 16 +
                        qMin(_text->heightForWidth(width() - 2 * mh - 32) + 2, int(height() * 0.7)));
    setInsets(mh, mv);
    setContentSize(QSize(width() - 2 * mh, h)); // lays out again while open
    // A closed dialog is not laid out by the setters, so the base layout is run here.
    if (!isOpen())
        FrostedDialog::layoutPanel();
    // Cleared last, so that the next resize or toggle computes the size anew.
    _laying = false;
}

} // namespace tolvanex
