/*
 * Lays out a scrolled grid with a tile per entry of drugCategories() and turns a tap into a page
 * push. The chosen database reaches the next page through the shared globalDrugTypeFile, not
 * through a constructor argument, so the tap sets it before it builds the page.
 */
#include "ui/drugs/drugtypepage.h"

#include "core/drugs/drugcategories.h"
#include "ui/common/featurecard.h"
#include "ui/common/tilegrid.h"
#include "ui/drugs/drugspage.h"
#include "ui/kit/navigator.h"

namespace tolvanex {

DrugTypePage::DrugTypePage(HttpClient& http, Clock& clock, const AppConfig& config, QWidget* parent)
    : Page(parent)
    , _http(http)
    , _clock(clock)
    , _config(config) {
    setObjectName(QStringLiteral("DrugTypePage"));
    setTitle(QStringLiteral("Select Drug Type"));
    const TileGrid::Scrolled menu = TileGrid::scrolled(tileGridColumns, this);
    setBody(menu.scroll);
    _grid = menu.grid;
    for (const DrugCategory& c : drugCategories())
        _grid->addTile(_createMenuItem(QString::fromLatin1(c.label), QString::fromLatin1(c.asset),
                                       QString::fromLatin1(c.picture), c.cosmetics));
}

DrugTypePage::~DrugTypePage() = default;

QWidget* DrugTypePage::_createMenuItem(const QString& label, const QString& asset, const QString& picture,
                                       bool cosmeticsTile) {
    auto* card = new FeatureCard(label, QString(), _grid);
    card->setObjectName(QStringLiteral("drugTypeTile"));
    card->setPicture(picture);
    connect(card, &FeatureCard::tapped, this, [this, card, asset, cosmeticsTile] {
        globalDrugTypeFile = asset;
        // Looked up from the card at tap time. Without a navigator the tap ends here, with
        // globalDrugTypeFile already changed.
        Navigator* navigator = Navigator::of(card);
        if (!navigator)
            return;
        // The cosmetics page has no leaflet button, so it needs neither the HTTP client nor the
        // clock.
        if (cosmeticsTile)
            navigator->push(new cosmetics(_config));
        else
            navigator->push(new DrugsPage(_http, _clock, _config));
    });
    return card;
}

} // namespace tolvanex
