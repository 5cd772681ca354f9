/*
 * Builds menu pages whose tiles open further pages. A target page is made only when its tile is
 * tapped, so opening a menu creates none of them; pushFrom then hands the new page to the
 * navigator found from the tile. The base class sets up the title and the scrolling grid, and the
 * derived constructors fill that grid. The category menu also records the chosen category on a
 * tap, before it creates the selection page.
 */
#include "ui/calc/calcmenus.h"

#include "core/dose/calculatorfiles.h"
#include "core/dose/selecteddrugstate.h"
#include "ui/calc/drugselectionpage.h"
#include "ui/common/featurecard.h"
#include "ui/common/tilegrid.h"
#include "ui/kit/navigator.h"
#include "ui/kit/style.h"
#include "ui/kit/theme.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tolvanex {

namespace {

constexpr char kMenuTitle[] = "Select Drug Type";

// A rounded translucent tile with its label in white and a glow of the theme's light primary colour.
class GlassTile : public QAbstractButton {
public:
    explicit GlassTile(const QString& label, QWidget* parent = nullptr)
        : QAbstractButton(parent) {
        setObjectName(QStringLiteral("glassTile"));
        setText(label);
        // Some labels end in blanks, such as "Respiratory  "; the accessible name drops them while
        // text() keeps them.
        setAccessibleName(label.trimmed());
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QVBoxLayout(this);
        // A plain-text QLabel lets mouse presses through to its parent, so a click on the words
        // still reaches the button.
        auto* text = new QLabel(label, this);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        // White, 18 px and bold: the sheet's variant sets the size, so the theme's font cannot shrink it.
        setVariant(text, Variant::onDarkTitle);
        auto* glow = new QGraphicsDropShadowEffect(text);
        glow->setColor(Theme::current().primaryLight);
        glow->setBlurRadius(16);
        glow->setOffset(0, 0);
        text->setGraphicsEffect(glow);
        layout->addWidget(text);
    }

protected:
    // Draws the background only; the child label paints itself on top afterwards.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme& theme = Theme::current();
        // Leaves 6 px free on each side, so a 120 x 100 widget gets a 108 x 88 tile and the rim,
        // centred on its edge, is not cut off.
        const QRectF r = QRectF(rect()).adjusted(6, 6, -6, -6);
        QLinearGradient g(r.topLeft(), r.bottomRight());
        QColor a = theme.primary, b = theme.primaryDark;
        // A press shows as higher opacity: both ends of the gradient go to 230 of 255, from 190
        // and 170 at rest.
        a.setAlpha(isDown() ? 230 : 190);
        b.setAlpha(isDown() ? 230 : 170);
        g.setColorAt(0, a);
        g.setColorAt(1, b);
        p.setPen(QPen(OnDark::menuTileRim, 1.5));
        p.setBrush(g);
        p.drawRoundedRect(r, Radius::box, Radius::box);
    }
};

// Takes over the page: it goes to the navigator, or is deleted when the tile has none, so that
// such a tap opens nothing and leaks nothing.
void pushFrom(QWidget* tile, Page* page) {
    if (Navigator* navigator = Navigator::of(tile))
        navigator->push(page);
    else
        delete page;
}

} // namespace

CalcMenuPage::CalcMenuPage(const QString& name, std::function<int(int)> columnsFor, QWidget* parent)
    : Page(parent) {
    setObjectName(name);
    setTitle(QString::fromLatin1(kMenuTitle));
    const TileGrid::Scrolled menu = TileGrid::scrolled(std::move(columnsFor), this);
    setBody(menu.scroll);
    // Set before a derived constructor's body runs, so grid() is ready when tiles are added.
    _grid = menu.grid;
}

CalcMenuPage::~CalcMenuPage() = default;

ped_calc_route_main::ped_calc_route_main(QWidget* parent)
    : CalcMenuPage(QStringLiteral("ped_calc_route_main"), tileGridColumns, parent) {
    using dose::SelectionPage;
    const struct {
        const char* label;
        const char* picture; // under assets/icons
        SelectionPage page;
    } tiles[] = {
        {"Syrup & Susp.", "syrup.jfif", SelectionPage::AllSyrup},
        {"Drops", "drops.jfif", SelectionPage::OralDrops},
        {"Vials & Amps", "vials.jfif", SelectionPage::Injections},
        {"Suppositories", "supp.jfif", SelectionPage::Supp},
        {"Inhalational", "inhalation.jfif", SelectionPage::Inhalations},
        {"Sachets", "sachets.jfif", SelectionPage::Sachets},
        {"Drips / Infusions", "Drips.jfif", SelectionPage::Infusions},
    };
    // The lambda copies the page value, so it stays valid after this local table is gone.
    for (const auto& [label, picture, page] : tiles)
        grid()->addTile(_createMenuItem(QString::fromLatin1(label),
                                        QStringLiteral("assets/icons/") + QLatin1String(picture),
                                        [page] { return DrugSelectionPage::create(page); }));
}

ped_calc_route_main::~ped_calc_route_main() = default;

QWidget* ped_calc_route_main::_createMenuItem(const QString& label, const QString& picture,
                                              std::function<Page*()> page) {
    // A picture card with no route of its own: the tap opens the form's page here.
    auto* card = new FeatureCard(label, QString(), grid());
    card->setPicture(picture);
    card->setObjectName(QStringLiteral("calcMenuTile"));
    // The card is also the connection's context, so the handler goes when the card does. Each tap
    // calls page() again and gets a new page.
    connect(card, &FeatureCard::tapped, card, [card, page] { pushFrom(card, page()); });
    return card;
}

ped_calc_route_all_syrup::ped_calc_route_all_syrup(QWidget* parent)
    : CalcMenuPage(QStringLiteral("ped_calc_route_all_syrup"), tileGridColumns, parent) {
    // Opens the same selection page as the main menu's "Syrup & Susp." tile.
    grid()->addTile(_createMenuItem(QStringLiteral("All"),
                                    [] { return DrugSelectionPage::create(dose::SelectionPage::AllSyrup); }));
    grid()->addTile(_createMenuItem(QStringLiteral("Categories"), [] { return new ped_calc_route_syrup; }));
}

ped_calc_route_all_syrup::~ped_calc_route_all_syrup() = default;

QWidget* ped_calc_route_all_syrup::_createMenuItem(const QString& label, std::function<Page*()> page) {
    auto* tile = new GlassTile(label, grid());
    connect(tile, &QAbstractButton::clicked, tile, [tile, page] { pushFrom(tile, page()); });
    return tile;
}

// Keeps three columns at any width, unlike the other two menus, which use tileGridColumns.
ped_calc_route_syrup::ped_calc_route_syrup(QWidget* parent)
    : CalcMenuPage(
          QStringLiteral("ped_calc_route_syrup"), [](int) { return 3; }, parent) {
    // Labels pair with syrupCategoryFiles() by position, so both must keep the same order. The
    // loop below counts the files and reads labels[i] unchecked, so there must be at least as many
    // labels as files.
    const char* labels[] = {
        "Antibiotics",       "Anti Viral  ",        "Anti Fungal  ", "Anti-Pyretics/(Inflammatories)",
        "Anthelmintics",     "GIT Drugs",           "Respiratory  ", "Cold/Allergy  ",
        "Corticosteroids  ", "Vitamins/Minerals  ", "CNS  ",         "Urine icontinence"};
    const auto& files = dose::syrupCategoryFiles();
    for (size_t i = 0; i < files.size(); ++i)
        grid()->addTile(_createMenuItem(QString::fromLatin1(labels[i]), files[i].nameList));
}

ped_calc_route_syrup::~ped_calc_route_syrup() = default;

QWidget* ped_calc_route_syrup::_createMenuItem(const QString& label, const QString& nameList) {
    auto* tile = new GlassTile(label, grid());
    connect(tile, &QAbstractButton::clicked, tile, [tile, label, nameList] {
        // The selection page starts loading in its constructor, so the category is chosen before
        // the page is created. The flag is true for one tile, matched on the exact label with its
        // two trailing blanks: a change to that label in the table must be made here too.
        dose::chooseSyrupCategory(nameList, label == QLatin1String("Vitamins/Minerals  "));
        pushFrom(tile, DrugSelectionPage::create(dose::SelectionPage::SyrupCategory));
    });
    return tile;
}

} // namespace tolvanex
