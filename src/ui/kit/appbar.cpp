/*
 * Draws the coloured bar at the top of a page and places its children by hand, without a Qt
 * layout: a leading button on the left, action buttons on the right, and a title or a title widget
 * in the space between. The setters, a resize and an action being shown or hidden lead to
 * _layoutChildren(), which computes the places from scratch. Colours come from the current theme
 * through _applyColors(), which also runs when the style or the palette changes.
 */
#include "ui/kit/appbar.h"

#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace tolvanex {

namespace {
constexpr int buttonSize = 40;
constexpr int edgePadding = 8;       // between the bar's edge and the first or last button
constexpr int titleSpacing = 16;     // between the title and its neighbours (or the bar's edge)
constexpr int titlePixels = 20;      // the title's size, ...
constexpr int leastTitlePixels = 16; // ... down to which it shrinks before its buttons would cut it
} // namespace

AppBar::AppBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName("appBar");
    // paintEvent() fills the whole rectangle, as this attribute demands; Qt no longer clears the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _title = new QLabel(this);
    _title->setObjectName("appBarTitle");
    QFont font = _title->font();
    font.setPixelSize(titlePixels);
    font.setWeight(QFont::Medium);
    _title->setFont(font);
    _title->setTextFormat(Qt::PlainText);
    _title->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    _applyColors();
}

AppBar::~AppBar() = default;

QString AppBar::title() const {
    return _title->text();
}

void AppBar::setTitle(const QString& title) {
    _title->setText(title);
    _layoutChildren();
}

// The alignment matters beside the geometry: it places the text inside the label when the label is
// wider than the text.
void AppBar::setCenterTitle(bool center) {
    _centerTitle = center;
    _title->setAlignment(Qt::AlignVCenter | (center ? Qt::AlignHCenter : Qt::AlignLeft));
    _layoutChildren();
}

// The bar takes the widget over and deletes the one it replaces. Null brings the text title back,
// as the label is only hidden meanwhile.
void AppBar::setTitleWidget(QWidget* widget) {
    if (_titleWidget == widget)
        return;
    if (_titleWidget)
        _titleWidget->deleteLater();
    _titleWidget = widget;
    if (widget) {
        if (widget->parentWidget() != this) // one made in the bar is styled once
            widget->setParent(this);
        widget->show();
    }
    _title->setVisible(!widget);
    _layoutChildren();
}

// The former button is hidden, not deleted, unlike a replaced title widget; it stays a child of
// the bar. Null leaves the place empty, and the title moves left.
void AppBar::setLeading(QAbstractButton* button) {
    if (_leading == button)
        return;
    if (_leading)
        _leading->hide();
    _leading = button;
    if (button) {
        if (button->parentWidget() != this) // one made in the bar is styled once
            button->setParent(this);
        button->show();
    }
    _applyColors();
    _layoutChildren();
}

// Actions stand in the order they are added, the last one nearest the right edge. The button must
// not be null.
void AppBar::addButton(QAbstractButton* button) {
    if (button->parentWidget() != this) // one made in the bar is styled once
        button->setParent(this);
    button->show();
    // An action shown or hidden later moves the others and the title.
    button->installEventFilter(this);
    _actions.append(button);
    _applyColors();
    _layoutChildren();
}

// Null entries are left out, as _layoutChildren() leaves them out.
QList<QAbstractButton*> AppBar::actionButtons() const {
    QList<QAbstractButton*> list;
    for (const auto& b : _actions)
        if (b)
            list.append(b);
    return list;
}

QToolButton* AppBar::makeIconButton(const QIcon& icon, const QString& toolTip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(IconSize::standard);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // Reached with Tab, but a click leaves the keyboard focus where it was, in a text field for
    // example.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFixedSize(buttonSize, buttonSize);
    button->setProperty("appBarButton", true);
    return button;
}

QIcon AppBar::backArrowIcon(const QColor& color) {
    // Material's "arrow_back" on its 24-unit grid.
    QIcon icon;
    // One pixmap of 24 pixels and one of 48 for high-density screens. With the device pixel ratio
    // set before painting starts, the same path coordinates serve both sizes.
    for (int scale : {1, 2}) {
        QPixmap pm(24 * scale, 24 * scale);
        // A new QPixmap holds undefined pixels until it is filled.
        pm.fill(Qt::transparent);
        pm.setDevicePixelRatio(scale);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.moveTo(20, 11);
        path.lineTo(7.83, 11);
        path.lineTo(13.42, 5.41);
        path.lineTo(12, 4);
        path.lineTo(4, 12);
        path.lineTo(12, 20);
        path.lineTo(13.41, 18.59);
        path.lineTo(7.83, 13);
        path.lineTo(20, 13);
        path.closeSubpath();
        p.fillPath(path, color);
        // The painter has to let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QSize AppBar::sizeHint() const {
    return QSize(PanelSize::appBarWidth, barHeight);
}

void AppBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::current().primary);
}

bool AppBar::eventFilter(QObject* watched, QEvent* event) {
    // These two events report the button's own show and hide, not those of the window around it.
    // They are passed on untouched.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        _layoutChildren();
    return QWidget::eventFilter(watched, event);
}

void AppBar::resizeEvent(QResizeEvent*) {
    _layoutChildren();
}

// _applyColors() itself sets the palette and the variant, which brings events of these kinds back
// here; its comparisons with the present values end that circle.
void AppBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        _applyColors();
    QWidget::changeEvent(event);
}

void AppBar::_applyColors() {
    const Theme& theme = Theme::current();
    QPalette pal = palette();
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(role, theme.onPrimary);
    pal.setColor(QPalette::Window, theme.primary);
    pal.setColor(QPalette::Button, theme.primary);
    // Set only on a difference, as are the variants below, or changeEvent() would call this
    // function without end.
    if (pal != palette())
        setPalette(pal);
    if (property("variant").toString() != QLatin1String(Variant::appBarButtons))
        setVariant(this, Variant::appBarButtons);
    if (_title->property("variant").toString() != QLatin1String(Variant::onPrimary))
        setVariant(_title, Variant::onPrimary);
}

// Places the children from both edges inward. In a bar 400 wide with a leading button and two
// actions of 40, the actions start at 352 and 312, and the title runs from 48 + 16 = 64 to 312 - 8
// = 304. Hidden buttons take no room.
void AppBar::_layoutChildren() {
    const int w = width();
    const int top = (barHeight - buttonSize) / 2;
    int left = 0;
    if (_leading && _leading->isVisibleTo(this)) {
        _leading->setGeometry(edgePadding, top, buttonSize, buttonSize);
        left = edgePadding + buttonSize;
    }
    int right = w - edgePadding;
    for (int i = int(_actions.size()) - 1; i >= 0; --i) {
        QAbstractButton* b = _actions[i];
        if (!b || !b->isVisibleTo(this))
            continue;
        // An action with a text may ask for more than the square; a narrower one is widened to it.
        const int bw = qMax(buttonSize, b->sizeHint().width());
        right -= bw;
        b->setGeometry(right, top, bw, buttonSize);
    }
    // The edge has not moved, so no action is visible, and the title keeps its full spacing from
    // the bar's edge: 384 in a bar 400 wide.
    const bool noActions = right == w - edgePadding;
    const int titleLeft = left + titleSpacing;
    const int titleRight = noActions ? w - titleSpacing : right - titleSpacing / 2;
    if (_titleWidget) {
        const int h = qMin(barHeight, qMax(buttonSize, _titleWidget->sizeHint().height()));
        _titleWidget->setGeometry(titleLeft, (barHeight - h) / 2, qMax(0, titleRight - titleLeft), h);
        return;
    }
    // A title that its buttons leave too little room for is set smaller, step by step, rather than cut:
    // a narrow window with several actions still reads "Interactions Checker" whole.
    {
        QFont font = _title->font();
        const int room = titleRight - titleLeft;
        // Starts from the full size at each layout, so a title that was shrunk grows back when
        // there is room again. At 16 pixels it stops shrinking, even if the text is still too
        // wide.
        int pixels = titlePixels;
        font.setPixelSize(pixels);
        while (pixels > leastTitlePixels && QFontMetrics(font).horizontalAdvance(_title->text()) > room)
            font.setPixelSize(--pixels);
        if (font.pixelSize() != _title->font().pixelSize())
            _title->setFont(font);
    }
    if (_centerTitle) {
        // Centred on the whole bar while it fits between the buttons, else pushed aside.
        const int want = _title->sizeHint().width();
        // The half width is limited by the nearer neighbour, and the + 1 makes up for an odd
        // width. In the bar above, a title of 100 gets half = 51 and is centred from 149; one of
        // 220 gets min(111, 104) = 104, and 208 is too little, so it takes the space between the
        // buttons instead.
        const int half = qMin(want / 2 + 1, qMin(w / 2 - titleLeft, titleRight - w / 2));
        if (half > 0 && 2 * half >= want) {
            _title->setGeometry(w / 2 - half, 0, 2 * half, barHeight);
            return;
        }
    }
    // In a very narrow bar the buttons can leave less than nothing; the width then stops at 0.
    _title->setGeometry(titleLeft, 0, qMax(0, titleRight - titleLeft), barHeight);
}

} // namespace tolvanex
