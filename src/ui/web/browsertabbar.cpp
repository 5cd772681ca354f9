/*
 * Shows the browser's tabs in three forms, all fed with the same list of TabLook values: a
 * scrolling strip, a compact bar for the current tab, and a sheet of preview cards. The widgets
 * hold copies and change no tab themselves: a click in the strip or on a card goes out as a signal
 * with the tab's index in the list last given, and the view stays as it was until setTabs() is
 * called again. Strip and sheet rebuild their items on each setTabs(), which keeps those indexes
 * right. Loading rings are child widgets placed in resizeEvent() over the spot where paintEvent()
 * leaves the icon out, so the offsets in both must change together.
 */
#include "ui/web/browsertabbar.h"

#include "core/web/webaddress.h"
#include "ui/kit/circularprogressindicator.h"
#include "ui/kit/icons.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// The strip's colours: the current tab in blue, the others in dark grey, white writing on both.
const QColor kCurrentTab = Named::blue; // deepened under the writing: fillUnderWhite
const QColor kOtherTab = Named::grey800;

constexpr int kItemRadius = Radius::card;
constexpr int kItemTextArea = 150; // icon and title together at most this wide
constexpr int kBrowsertabbarCardRadius = Radius::panel;
// Read by both the painting and the resizing of TabCard, which must agree on where the header ends
// and the preview begins.
constexpr int kCardHeader = 30;
constexpr qreal kCardAspect = 0.7; // width over height

// Callers get the width by subtracting icons and margins from the widget's size, so in a very
// narrow widget it can come out negative; it is then taken as 0.
QString elided(const QFont& font, const QString& text, int width) {
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, qMax(0, width));
}

// The name serves as tooltip and as accessible name, since the button shows no text. The icon
// takes its colour here, once, unlike painted text, which asks for its colour at every paint.
QToolButton* iconButton(const QString& icon, const QColor& color, int size, const QString& name,
                        QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setIcon(Icons::material(icon, color));
    b->setIconSize(QSize(size, size));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(name);
    b->setAccessibleName(name);
    return b;
}

// The ring starts hidden and belongs to no layout: the caller shows it while its tab loads and
// gives it its place in resizeEvent().
CircularProgressIndicator* ring(int diameter, const QColor& color, QWidget* parent) {
    auto* r = new CircularProgressIndicator(parent);
    r->setDiameter(diameter);
    r->setStrokeWidth(2);
    r->setColor(color);
    r->setObjectName("tabLoading");
    r->hide();
    return r;
}

// One tab of the desktop strip.
class TabItem : public QWidget {
public:
    // The layout holds an empty space for the painted icon and title, then the close button if
    // there is one. The space is added at full width and narrowed at the end, once the font is set
    // and the title can be measured.
    TabItem(const TabLook& look, bool closable, QWidget* parent)
        : QWidget(parent)
        , _look(look) {
        setObjectName("tabItem");
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(look.title);
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(Spacing::s, 0, Spacing::xs, 0);
        lay->setSpacing(Spacing::xs);
        _ring = ring(12, OnDark::text, this);
        _ring->setVisible(look.loading);
        // Must stay the first thing in the layout: itemAt(0) below is taken to be this spacer.
        lay->addSpacing(kItemTextArea);
        if (closable) {
            close = iconButton(QStringLiteral("close"), OnDark::text, 16, QStringLiteral("Close tab"), this);
            close->setObjectName("closeTab");
            close->setFixedSize(ControlSize::tabClose, ControlSize::tabClose);
            lay->addWidget(close);
        }
        // The font is set on the widget too, so that paintEvent(), which uses font(), draws the
        // title in the size it was measured in.
        QFont f = font();
        f.setPixelSize(TextSize::caption);
        setFont(f);
        const int textWidth = QFontMetrics(f).horizontalAdvance(look.title);
        // Icon, gap and title, with 2 pixels to spare so that a title under the limit is not cut
        // by rounding. A title 60 wide makes the area 78 plus the gap; one 200 wide would need
        // over 218, so the area stops at 150 and the title is elided.
        _area = qMin(kItemTextArea, 16 + Spacing::xs + textWidth + 2);
        lay->itemAt(0)->spacerItem()->changeSize(_area, 0);
        setFixedHeight(ControlSize::smallButton);
    }

    // Stays null when the tab may not be closed, so check it before connecting.
    QToolButton* close = nullptr;
    // The class has no Q_OBJECT and so no signals of its own; whoever makes the item sets this
    // callback instead. It may be empty.
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_look.current ? fillUnderWhite(kCurrentTab) : kOtherTab);
        p.drawRoundedRect(QRectF(rect()), kItemRadius, kItemRadius);
        const int x = Spacing::s;
        const int cy = height() / 2;
        if (!_look.loading)
            p.drawPixmap(x, cy - 8, siteIconPixmap(_look, 16, devicePixelRatioF()));
        p.setPen(OnDark::text);
        // The title starts after the icon's 16 pixels whether the icon or the ring is there, so it
        // does not jump when loading ends.
        const int textX = x + 16 + Spacing::xs;
        const QRect text(textX, 0, _area - 16 - Spacing::xs, height());
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, elided(font(), _look.title, text.width()));
    }
    // The ring is 12 wide in the icon's 16-pixel slot, so 2 pixels in from the left centres it
    // there.
    void resizeEvent(QResizeEvent*) override { _ring->setGeometry(Spacing::s + 2, height() / 2 - 6, 12, 12); }
    // A tap counts when the left button is let go inside the item, so dragging off it first
    // cancels. The area ends where the title does: a near miss beside the close button does not
    // switch tabs. The callback comes last, as it may lead to setTabs(), which discards this item.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && e->pos().x() < Spacing::s + _area &&
            onTap)
            onTap();
    }

private:
    TabLook _look;
    CircularProgressIndicator* _ring = nullptr;
    int _area = kItemTextArea;
};

} // namespace

// `size` is in logical pixels and the result carries the device ratio, so it draws at that size on
// any screen. For 16 at a ratio of 1.5 the icon is asked for at 32, scaled to 24 and marked 1.5.
// Without a site icon, and for the blank page even with one, it is the keyword icon in the light
// colour, which needs a dark ground under it.
QPixmap siteIconPixmap(const TabLook& tab, int size, qreal dpr) {
    if (!tab.siteIcon.isNull() && tab.url != web::kBlankPage) {
        // Drawn from the engine's picture at twice the shown size, never at the picture's own size.
        QPixmap pm = tab.siteIcon.pixmap(QSize(size, size) * 2)
                         .scaled(QSize(size, size) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pm.setDevicePixelRatio(dpr);
        return pm;
    }
    return Icons::materialPixmap(web::websiteIconName(tab.url), size, OnDark::text, dpr);
}

// The card's ground when there is no screenshot. A negative hue means the address has none, which
// gives grey. Otherwise degrees become the fraction Qt expects, 180 giving 0.5, and the lightness
// of 0.3 keeps the ground dark enough for the light writing on it.
QColor tabColor(const QString& url) {
    const int hue = web::tabHue(url);
    if (hue < 0)
        return Named::grey600;
    return QColor::fromHslF(hue / 360.0, 0.7, 0.3, 1.0);
}

// ---- Desktop strip -------------------------------------------------------------------------------

DesktopTabStrip::DesktopTabStrip(QWidget* parent)
    : QScrollArea(parent) {
    setObjectName("desktopTabStrip");
    setFixedHeight(barHeight);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The row fills the whole width of the strip when the tabs need less; the stretch at its end
    // then takes the rest, so tabs and add button stay packed together at the start.
    setWidgetResizable(true);
    setVariant(this, Variant::transparent);
    _row = new QWidget;
    auto* lay = new QHBoxLayout(_row);
    setWidget(_row); // while empty, so that its buttons are made in place
    lay->setContentsMargins(Spacing::s, Spacing::xs, Spacing::s, Spacing::xs);
    lay->setSpacing(Spacing::xs);
    _add = iconButton(QStringLiteral("add"), Theme::current().text, 20, QStringLiteral("Add new tab"), _row);
    _add->setObjectName("stripAddTab");
    connect(_add, &QToolButton::clicked, this, &DesktopTabStrip::addRequested);
    lay->addWidget(_add);
    lay->addStretch(1);
}

DesktopTabStrip::~DesktopTabStrip() = default;

// New items go in at the front, before any old ones still awaiting deletion, so the add button and
// the stretch stay last. The old ones are hidden, and a box layout gives hidden widgets no room.
// They cannot be deleted on the spot because this may run inside a click handler of one of them.
void DesktopTabStrip::setTabs(const QList<TabLook>& tabs) {
    auto* lay = static_cast<QHBoxLayout*>(_row->layout());
    for (QWidget* item : std::as_const(_items)) {
        item->hide(); // gone from the strip at once, deleted once control is back in the event loop
        item->deleteLater();
    }
    _items.clear();
    // A lone tab gets no close button in the strip.
    const bool closable = tabs.size() > 1;
    for (int i = 0; i < tabs.size(); ++i) {
        auto* item = new TabItem(tabs[i], closable, _row);
        // The index is fixed when the item is made and is good for this list alone; changing one
        // item in place after a tab is added or removed would leave the others reporting the wrong
        // tab.
        item->onTap = [this, i] {
            Q_EMIT switchRequested(i);
        };
        if (item->close)
            connect(item->close, &QToolButton::clicked, this, [this, i] { Q_EMIT closeRequested(i); });
        lay->insertWidget(i, item);
        _items << item;
    }
}

// ---- Compact bar --------------------------------------------------------------------------------

class CompactTabBar::CurrentBox : public QWidget {
public:
    explicit CurrentBox(QWidget* parent)
        : QWidget(parent) {
        setObjectName("currentTabBox");
        setCursor(Qt::PointingHandCursor);
        _ring = ring(14, Theme::current().text, this);
    }
    TabLook look;
    QString position;
    std::function<void()> onTap;
    // Hides QWidget::update() to bring the ring in line with `look` before repainting. Call it
    // after changing `look` or `position`; a call through a QWidget pointer would repaint and
    // leave the ring as it was.
    void update() {
        _ring->setVisible(look.loading);
        QWidget::update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& t = Theme::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = t.text;
        // A faint tint of the text colour stands out a little from the ground in a light theme and
        // a dark one alike.
        fill.setAlphaF(0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 4, 0, -4), kItemRadius, kItemRadius);
        int x = Spacing::m;
        const int cy = height() / 2;
        if (!look.loading) {
            // The keyword icon is white; on a light ground it sits in a dark disc.
            p.setBrush(kOtherTab);
            // The disc reaches from x - 2 to x + 22 and the 16-pixel icon from x + 2 to x + 18, so
            // both are centred on x + 10.
            p.drawEllipse(QPointF(x + 10, cy), 12, 12);
            p.drawPixmap(x + 2, cy - 8, siteIconPixmap(look, 16, devicePixelRatioF()));
        }
        x += 20 + Spacing::s;
        QFont small = font();
        small.setPixelSize(TextSize::caption);
        // The position is measured first and keeps its full width; the title gets what is left and
        // is the one to be elided.
        const int posWidth = QFontMetrics(small).horizontalAdvance(position) + Spacing::m;
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(t.text);
        const QRect title(x, 0, width() - x - posWidth - Spacing::s, height());
        p.drawText(title, Qt::AlignVCenter | Qt::AlignLeft, elided(bold, look.title, title.width()));
        p.setFont(small);
        p.setPen(t.secondaryText);
        p.drawText(QRect(width() - posWidth - Spacing::s, 0, posWidth, height()),
                   Qt::AlignVCenter | Qt::AlignRight, position);
    }
    // Centred on the same point as the disc in paintEvent(): 3 pixels in plus half of 14 is 10.
    void resizeEvent(QResizeEvent*) override { _ring->setGeometry(Spacing::m + 3, height() / 2 - 7, 14, 14); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && onTap)
            onTap();
    }

private:
    CircularProgressIndicator* _ring = nullptr;
};

CompactTabBar::CompactTabBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName("compactTabBar");
    setFixedHeight(DesktopTabStrip::barHeight);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(Spacing::xs, 0, Spacing::s, 0);
    lay->setSpacing(Spacing::xs);
    auto* overview =
        iconButton(QStringLiteral("tab"), Theme::current().text, 24, QStringLiteral("Show all tabs"), this);
    overview->setObjectName("tabOverviewButton");
    connect(overview, &QToolButton::clicked, this, &CompactTabBar::overviewRequested);
    _box = new CurrentBox(this);
    // The box asks for the same thing as the button beside it, so a tap anywhere on the current
    // tab's title opens the list as well.
    _box->onTap = [this] {
        Q_EMIT overviewRequested();
    };
    lay->addWidget(overview);
    lay->addWidget(_box, 1);
}

CompactTabBar::~CompactTabBar() = default;

// Takes over the tab marked current and its place counted from 1: the third of five gives "3/5".
// If none is marked, the box keeps its earlier tab and position; if several are, the last one
// wins.
void CompactTabBar::setTabs(const QList<TabLook>& tabs) {
    for (int i = 0; i < tabs.size(); ++i) {
        if (tabs[i].current) {
            _box->look = tabs[i];
            _box->position = QStringLiteral("%1/%2").arg(i + 1).arg(tabs.size());
        }
    }
    _box->update();
}

QString CompactTabBar::titleText() const {
    return _box->look.title;
}

QString CompactTabBar::positionText() const {
    return _box->position;
}

// ---- Overview sheet -----------------------------------------------------------------------------

namespace {

// The card's close badge: a small dark circle with a white cross.
class CloseBadge : public QToolButton {
public:
    explicit CloseBadge(QWidget* parent)
        : QToolButton(parent) {
        setObjectName("closeBadge");
        setAccessibleName(QStringLiteral("Close tab"));
        setToolTip(accessibleName());
        setCursor(Qt::PointingHandCursor);
        setFixedSize(ControlSize::tabClose, ControlSize::tabClose);
    }

protected:
    // Replaces the button's own drawing entirely, so the pressed state has to be shown here, by
    // the darker or lighter disc colour the style names for it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? Named::closeBadgePressed : Named::closeBadge);
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        p.drawPixmap(5, 5,
                     Icons::materialPixmap(QStringLiteral("close"), 14, OnDark::text, devicePixelRatioF()));
    }
};

// A tab's card: header with icon and title, the preview below, a close badge at the top right.
class TabCard : public QWidget {
public:
    // The children are given no layout; resizeEvent() places them.
    TabCard(const TabLook& look, QWidget* parent)
        : QWidget(parent)
        , _look(look) {
        setObjectName("tabCard");
        setAccessibleName(look.title);
        setCursor(Qt::PointingHandCursor);
        badge = new CloseBadge(this);
        _headerRing = ring(12, Theme::current().text, this);
        _headerRing->setVisible(look.loading);
        _previewRing = ring(16, OnDark::text, this);
        // The large ring is for a tab with nothing to show yet. A tab that loads again while it
        // has a screenshot keeps the picture clear and turns the ring in the header alone.
        _previewRing->setVisible(look.loading && look.screenshot.isNull());
    }
    QToolButton* badge = nullptr;
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& t = Theme::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The card is drawn 4 pixels inside the widget, which leaves room for its shadow;
        // resizeEvent() counts the same 4 pixels.
        const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
        Elevation::paint(p, box, kBrowsertabbarCardRadius, Elevation::raised, 0.6);
        QPainterPath clip;
        clip.addRoundedRect(box, kBrowsertabbarCardRadius, kBrowsertabbarCardRadius);
        p.fillPath(clip, t.card);

        // Header: ring, "add" for the blank page, else the site icon; then the title.
        const QRectF header(box.left(), box.top(), box.width(), kCardHeader);
        if (!_look.loading) {
            // The keyword icon is fetched here in the theme's text colour because siteIconPixmap()
            // would give it in the light colour meant for dark grounds, and the header has the
            // card's colour.
            const QString keyword = web::websiteIconName(_look.url);
            QPixmap icon = _look.url == web::kBlankPage || _look.siteIcon.isNull()
                               ? Icons::materialPixmap(keyword, 12, t.text, devicePixelRatioF())
                               : siteIconPixmap(_look, 12, devicePixelRatioF());
            p.drawPixmap(QPointF(header.left() + Spacing::s, header.center().y() - 6), icon);
        }
        QFont f = font();
        f.setPixelSize(TextSize::tiny);
        p.setFont(f);
        p.setPen(t.text);
        // The 28 pixels taken off at the right keep the title from running under the close badge.
        const QRectF titleBox = header.adjusted(Spacing::s + 12 + Spacing::xs, 0, -28, 0);
        p.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeft, elided(f, _look.title, int(titleBox.width())));

        // Preview, clipped to the card's lower corners.
        const QRectF preview(box.left(), header.bottom(), box.width(), box.bottom() - header.bottom());
        // The clip holds for the preview only; restoring the painter before the outline lets the
        // outline be drawn whole.
        p.save();
        p.setClipPath(clip);
        if (!_look.screenshot.isNull()) {
            const QSizeF shot = QSizeF(_look.screenshot.size()) / _look.screenshot.devicePixelRatio();
            // The larger of the two ratios fills the preview with no empty strip, and what sticks
            // out is clipped. For a preview of 200 by 250 and a shot of 1000 by 800 the ratios are
            // 0.2 and 0.3125; the shot is drawn 312.5 by 250 and loses 112.5 at the side away from
            // where the page begins. A picture that is not null has no zero side, so the division
            // holds.
            const qreal scale = qMax(preview.width() / shot.width(), preview.height() / shot.height());
            const QSizeF drawn = shot * scale;
            // Covers the area from the top corner where the page begins: the left one, or the right
            // one for a page written right to left.
            const qreal left = _look.rightToLeft ? preview.right() - drawn.width() : preview.left();
            // The target is in the card's logical units but the source rectangle is in the
            // picture's own pixels, so the size goes in undivided by the device ratio.
            p.drawPixmap(QRectF(left, preview.top(), drawn.width(), drawn.height()), _look.screenshot,
                         QRectF(QPointF(0, 0), QSizeF(_look.screenshot.size())));
        } else {
            p.fillRect(preview, tabColor(_look.url));
            _paintPlaceholder(p, preview);
        }
        p.restore();
        // Drawn last, so that neither header nor preview covers the mark of the current tab.
        if (_look.current) {
            p.setPen(QPen(kCurrentTab, Stroke::focus));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(1, 1, -1, -1), kBrowsertabbarCardRadius, kBrowsertabbarCardRadius);
        }
    }

    void resizeEvent(QResizeEvent*) override {
        badge->move(width() - badge->width() - 4, 4);
        _headerRing->setGeometry(4 + Spacing::s, 4 + kCardHeader / 2 - 6, 12, 12);
        const QRect preview = rect().adjusted(4, 4 + kCardHeader, -4, -4);
        // The ring ends about 20 pixels above the lower edge, near the foot of the preview.
        _previewRing->setGeometry(preview.center().x() - 8, preview.bottom() - 36, 16, 16);
    }

    // The badge is a button and takes its own clicks, so closing a tab does not also switch to it.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && onTap)
            onTap();
    }

private:
    // Stacks icon tile, title and address downwards from 22 percent of the height, each starting
    // where the one before ends: in an area 200 high the tile runs from 44 to 88 and the title
    // starts one gap below. The painter's font, pen and brush are left changed; paintEvent() sets
    // what it needs afterwards.
    void _paintPlaceholder(QPainter& p, const QRectF& area) {
        const qreal cx = area.center().x();
        qreal y = area.top() + area.height() * 0.22;
        const QRectF iconBox(cx - 22, y, 44, 44);
        p.setPen(Qt::NoPen);
        p.setBrush(OnDark::iconTile);
        p.drawRoundedRect(iconBox, Radius::card, Radius::card);
        p.drawPixmap(QPointF(cx - 12, y + 10), Icons::materialPixmap(web::websiteIconName(_look.url), 24,
                                                                     OnDark::text, devicePixelRatioF()));
        y += 44 + Spacing::s;
        QFont title = font();
        title.setPixelSize(TextSize::caption);
        title.setWeight(QFont::Medium);
        p.setFont(title);
        p.setPen(OnDark::text);
        const QRectF titleBox(area.left() + Spacing::s, y, area.width() - 2 * Spacing::s,
                              QFontMetricsF(title).lineSpacing() * 2);
        // At most two lines, the second cut with an ellipsis.
        QString text = _look.title;
        const QFontMetrics fm(title);
        // Wrapping at words leaves part of the first line unused, so the text is cut to 1.8 lines'
        // worth, not 2: for a box 100 wide, to 180. A full 200 could spill onto a third line and
        // lose its ellipsis.
        if (fm.boundingRect(titleBox.toRect(), Qt::TextWordWrap, text).height() > titleBox.height())
            text = fm.elidedText(text, Qt::ElideRight, int(titleBox.width() * 1.8));
        p.drawText(titleBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
        y = titleBox.bottom() + Spacing::xs;
        QFont small = font();
        small.setPixelSize(TextSize::tiny);
        p.setFont(small);
        p.setPen(OnDark::caption);
        const QRectF excerpt(area.left() + Spacing::s, y, area.width() - 2 * Spacing::s, 14);
        p.drawText(excerpt, Qt::AlignHCenter | Qt::AlignTop,
                   elided(small, web::urlExcerpt(_look.url), int(excerpt.width())));
    }

    TabLook _look;
    CircularProgressIndicator* _headerRing = nullptr;
    CircularProgressIndicator* _previewRing = nullptr;
};

} // namespace

// Two columns of cards 0.7 times as wide as high.
class TabOverviewSheet::Grid : public QWidget {
public:
    using QWidget::QWidget;
    // The cards are children of the grid, which owns them; the list gives their order. Call
    // place() after changing it.
    QList<TabCard*> cards;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override {
        // Rounds up, so an odd last card gets a row of its own: five cards make three rows. With
        // no cards the height is a single gap.
        const int rows = int((cards.size() + 1) / 2);
        return rows * (_cell(w).height() + Spacing::s) + Spacing::s;
    }
    QSize sizeHint() const override { return QSize(PanelSize::tabList, heightForWidth(PanelSize::tabList)); }
    // Fills row by row, left to right: card 3, counting from 0, lands in column 1 of row 1.
    void place() {
        const QSize cell = _cell(width());
        for (int i = 0; i < cards.size(); ++i) {
            const int col = i % 2, row = i / 2;
            cards[i]->setGeometry(Spacing::s + col * (cell.width() + Spacing::s),
                                  Spacing::s + row * (cell.height() + Spacing::s), cell.width(),
                                  cell.height());
        }
        // The scroll area fits the grid to its viewport but not below this minimum, and that is
        // what makes rows beyond the viewport reachable by scrolling. It can bring on another
        // resizeEvent(), which at the same width sets the same height and so comes to rest.
        setMinimumHeight(heightForWidth(width()));
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    // Three gaps come off the width: left, middle and right. If 280 remain, a cell is 140 by 200.
    // Below 120 the cell stays 60 wide and 85 high, and the columns then need more room than the
    // grid has.
    static QSize _cell(int w) {
        const int cw = qMax(60, (w - 3 * Spacing::s) / 2);
        return QSize(cw, int(cw / kCardAspect));
    }
};

TabOverviewSheet::TabOverviewSheet(QWidget* anyWidgetInWindow)
    : BottomSheet(anyWidgetInWindow) {
    setObjectName("tabOverview");
    setHeightFraction(0.8);
    auto* content = new QWidget;
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(Spacing::l, 0, Spacing::l, 0);
    lay->setSpacing(Spacing::s);
    auto* head = new QHBoxLayout;
    _header = new QLabel(content);
    _header->setObjectName("tabOverviewTitle");
    setTextSize(_header, TextSize::titleSmall, QFont::Bold);
    const QColor ink = Theme::current().text;
    auto* add = iconButton(QStringLiteral("add"), ink, 24, QStringLiteral("Add new tab"), content);
    add->setObjectName("overviewAddTab");
    auto* close = iconButton(QStringLiteral("close"), ink, 24, QStringLiteral("Close"), content);
    close->setObjectName("overviewClose");
    head->addWidget(_header, 1);
    head->addWidget(add);
    head->addWidget(close);
    lay->addLayout(head);
    auto* scroll = new QScrollArea(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVariant(scroll, Variant::transparent);
    _grid = new Grid;
    scroll->setWidget(_grid);
    lay->addWidget(scroll, 1);
    setContent(content);
    // The sheet goes away before the request is sent, so the receiver acts with the sheet already
    // dismissed. The signal still comes from this object, so dismiss() must not delete it on the
    // spot.
    connect(add, &QToolButton::clicked, this, [this] {
        dismiss();
        Q_EMIT addRequested();
    });
    connect(close, &QToolButton::clicked, this, &TabOverviewSheet::dismiss);
}

TabOverviewSheet::~TabOverviewSheet() = default;

// A close request leaves the sheet open, so this can run inside the click of a badge whose card is
// being replaced; hence the old cards are hidden now and deleted later.
void TabOverviewSheet::setTabs(const QList<TabLook>& tabs) {
    _header->setText(QStringLiteral("Tabs (%1)").arg(tabs.size()));
    for (TabCard* card : std::as_const(_grid->cards)) {
        card->hide();
        card->deleteLater();
    }
    _grid->cards.clear();
    for (int i = 0; i < tabs.size(); ++i) {
        auto* card = new TabCard(tabs[i], _grid);
        card->onTap = [this, i] {
            dismiss();
            Q_EMIT switchRequested(i);
        };
        connect(card->badge, &QToolButton::clicked, this, [this, i] { Q_EMIT closeRequested(i); });
        // A child made after its parent is on screen stays hidden until shown, and the grid has no
        // layout that would do it.
        card->show();
        _grid->cards << card;
    }
    // The grid's width need not have changed, so no resizeEvent() can be counted on to lay out the
    // new cards.
    _grid->place();
}

QString TabOverviewSheet::headerText() const {
    return _header->text();
}

// Hands the cards out as plain widgets, in tab order, since their class is known in this source
// alone. The pointers are good until the next setTabs().
QList<QWidget*> TabOverviewSheet::cards() const {
    QList<QWidget*> out;
    for (TabCard* c : _grid->cards)
        out << c;
    return out;
}

} // namespace tolvanex
