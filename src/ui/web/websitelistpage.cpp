/*
 * Shows a catalogue of websites as a tree of tappable rows on a gradient and hands the chosen
 * address back through the navigator. The constructor starts the load, whose result or error is
 * stored in _catalogue before _showCatalogue turns it into a scrolling list or an error label.
 * _entryWidget calls itself for nested categories and builds the whole tree at once, so opening a
 * category later only shows widgets that exist. A tap on a site ends in choose(), its info button
 * in showInfo(), which runs a load of its own and answers with a dialog.
 */
#include "ui/web/websitelistpage.h"

#include "ui/kit/alertdialog.h"
#include "ui/kit/icons.h"
#include "ui/kit/navigator.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

// The page's ground: a dark diagonal gradient that ends in the theme's primary colour.
class GradientGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Made anew at each paint, so it follows the widget's size and the theme current at that
        // moment.
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, Named::websiteGround);
        g.setColorAt(1, Theme::current().primary);
        p.fillRect(rect(), g);
    }
};

// A row that reacts to a tap anywhere outside its own buttons.
class TapRow : public QWidget {
public:
    using QWidget::QWidget;
    // May stay empty: the row then ignores taps. Whatever it captures must live as long as the
    // row.
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Acts on release, and only while the pointer is still inside: pressing, dragging off the
        // row and letting go cancels the tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && onTap)
            onTap();
    }
    void paintEvent(QPaintEvent*) override {
        if (!underMouse())
            return;
        QPainter p(this);
        p.fillRect(rect(), OnDark::rowHover);
    }
    // The hover tint is painted from underMouse(), so crossing the edge in either direction needs
    // a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

QLabel* colouredLabel(const QString& text, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Names come from the catalogue: markup in one is shown as written, not rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    setTextSize(label, TextSize::bodyLarge);
    return label;
}

} // namespace

WebsiteListPage::WebsiteListPage(const QString& websitesPath, const QString& infoPath, QWidget* parent)
    : Page(parent)
    , _infoPath(infoPath) {
    setObjectName("WebsiteListPage");
    setTitle(QStringLiteral("Select a Website"));

    auto* ground = new GradientGround;
    // Stays empty until the load ends; _showCatalogue then adds the list or the error to it.
    auto* lay = new QVBoxLayout(ground);
    lay->setContentsMargins(0, 0, 0, 0);
    setBody(ground);
    _load.start(
        PageLoadShows::Page, [websitesPath] { return websites::load(websitesPath); },
        [this, ground](std::vector<websites::Entry> entries) {
            _catalogue = std::move(entries);
            _showCatalogue(ground);
        },
        [this, ground](const QString& error) {
            _catalogue = Failure{error};
            _showCatalogue(ground);
        });
}

// Reads _catalogue, so that must be set first. It only adds to the layout and removes nothing: a
// second call would put another list below the first. loaded() is emitted last, so a listener
// finds the widgets in place.
void WebsiteListPage::_showCatalogue(QWidget* ground) {
    QLayout* lay = ground->layout();
    if (!_catalogue) {
        auto* error = new QLabel(QStringLiteral("Error: ") + _catalogue.error(), ground);
        error->setObjectName("websiteListError");
        error->setAlignment(Qt::AlignCenter);
        error->setWordWrap(true);
        setVariant(error, Variant::onDark);
        lay->addWidget(error);
        error->show(); // the page is on screen already: shown now, not at the next turn
        Q_EMIT loaded(false);
        return;
    }
    auto* scroll = new QScrollArea(ground);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    setVariant(scroll, Variant::transparent);
    auto* list = new QWidget;
    list->setObjectName("websiteList");
    auto* ll = new QVBoxLayout(list);
    ll->setContentsMargins(0, Spacing::s, 0, Spacing::s);
    ll->setSpacing(0);
    for (const websites::Entry& e : _catalogue.value())
        ll->addWidget(_entryWidget(e, 0));
    // Takes the spare height, so that a short or collapsed list stays at the top instead of
    // spreading its rows.
    ll->addStretch(1);
    scroll->setWidget(list);
    lay->addWidget(scroll);
    scroll->show();
    Q_EMIT loaded(true);
}

WebsiteListPage::~WebsiteListPage() = default;

// Returns a widget without a parent; the layout the caller adds it to gives it one. The recursion
// ends at sites and at categories without children.
QWidget* WebsiteListPage::_entryWidget(const websites::Entry& entry, int level) {
    // Counted from the page's edge, not from the parent row, because the nested layouts have no
    // margins: a row at level 2 starts at Spacing::l + 2 * indentPerLevel.
    const int indent = indentPerLevel * level;
    if (entry.isSite()) {
        auto* row = new TapRow;
        row->setObjectName("siteRow");
        row->setAccessibleName(entry.name);
        row->setProperty("address", entry.address);
        row->setCursor(Qt::PointingHandCursor);
        row->setAttribute(Qt::WA_Hover);
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(Spacing::l + indent, Spacing::xs, Spacing::s, Spacing::xs);
        auto* name = colouredLabel(entry.name, OnDark::text, row);
        // The pointer passes through the label, so the row itself gets the press and release over
        // the name; the info button keeps its own clicks.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* info = new QToolButton(row);
        info->setObjectName("infoButton");
        info->setIcon(Icons::material(QStringLiteral("info"), OnDark::text));
        info->setIconSize(IconSize::row);
        info->setAccessibleName(QStringLiteral("About ") + entry.name);
        info->setToolTip(QStringLiteral("About this site"));
        info->setCursor(Qt::PointingHandCursor);
        rl->addWidget(name, 1);
        rl->addWidget(info);
        row->setMinimumHeight(ControlSize::roundIcon);
        // The address is copied, as the name is for the info button, so the handlers don't depend
        // on the entry this reference points to.
        row->onTap = [this, address = entry.address] {
            choose(address);
        };
        connect(info, &QToolButton::clicked, this, [this, name = entry.name] { showInfo(name); });
        return row;
    }

    // A category: a header that opens and closes its children, collapsed at first.
    auto* box = new QWidget;
    box->setObjectName("category");
    box->setAccessibleName(entry.name);
    auto* bl = new QVBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->setSpacing(0);
    auto* header = new TapRow(box);
    header->setObjectName("categoryHeader");
    header->setAccessibleName(entry.name);
    header->setCursor(Qt::PointingHandCursor);
    header->setAttribute(Qt::WA_Hover);
    header->setMinimumHeight(ControlSize::header);
    auto* hl = new QHBoxLayout(header);
    hl->setContentsMargins(Spacing::l + indent, Spacing::xs, Spacing::l, Spacing::xs);
    const QColor colour = level == 0 ? Named::amber : Named::paleYellow; // top-level categories, deeper ones
    auto* title = colouredLabel(entry.name, colour, header);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (level == 0)
        setTextSize(title, TextSize::bodyLarge, QFont::Medium);
    auto* arrow = new QLabel(header);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setPixmap(Icons::materialPixmap(QStringLiteral("expand_more"), 24, colour, devicePixelRatioF()));
    hl->addWidget(title, 1);
    hl->addWidget(arrow);
    bl->addWidget(header);

    auto* children = new QWidget(box);
    children->setObjectName("categoryChildren");
    auto* cl = new QVBoxLayout(children);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    // Built now although hidden: a category with 3 subcategories of 10 sites each makes 30 site
    // rows before it is first opened.
    for (const websites::Entry& child : entry.children)
        cl->addWidget(_entryWidget(child, level + 1));
    // Hidden explicitly, since Qt would otherwise show the children together with the box.
    children->hide();
    bl->addWidget(children);
    // The plain pointers are good for as long as the header can be tapped: all three widgets
    // belong to the same box.
    header->onTap = [children, arrow, colour, dpr = devicePixelRatioF()] {
        // Only this level is switched. A subcategory left open keeps that state while its parent
        // is closed and is open again when the parent reopens.
        children->setVisible(!children->isVisible());
        // Read after the switch, so the arrow shows the new state: "expand_less" once the children
        // are visible.
        arrow->setPixmap(Icons::materialPixmap(children->isVisible() ? QStringLiteral("expand_less")
                                                                     : QStringLiteral("expand_more"),
                                               24, colour, dpr));
    };
    return box;
}

// The address travels as the result of the pop. Outside a navigator nothing happens.
void WebsiteListPage::choose(const QString& address) {
    if (Navigator* nav = Navigator::of(this))
        nav->pop(address);
}

// Reads the text again at each call and keeps no copy of it in the page.
void WebsiteListPage::showInfo(const QString& siteName) {
    _info.start(
        PageLoadShows::Page, [siteName, path = _infoPath] { return websites::readInfo(siteName, path); },
        [this](const std::optional<QString>& info) {
            // An empty optional is an ordinary answer, not a failed load: it gets the not-found
            // title and text in the same kind of dialog.
            AlertDialog* dialog =
                info ? AlertDialog::showAlert(this, QStringLiteral("Info"), *info, {QStringLiteral("OK")})
                     : AlertDialog::showAlert(this, websites::kInfoNotFoundTitle, websites::kInfoNotFoundText,
                                              {QStringLiteral("OK")});
            dialog->setObjectName("websiteInfoDialog");
        },
        [](const QString&) {});
}

} // namespace tolvanex
