#include "ui/drugs/drugtypepage.h"

#include "core/drugs/drugcategories.h"
#include "ui/calc/calcmenus.h"
#include "ui/drugs/drugspage.h"
#include "ui/kit/navigator.h"
#include "ui/shell/featurecard.h"

#include <QFrame>
#include <QScrollArea>

namespace tolvanex {

DrugTypePage::DrugTypePage(HttpClient& http, const AppConfig& config, QWidget* parent)
    : Page(parent)
    , _http(http)
    , _config(config) {
    setObjectName(QStringLiteral("DrugTypePage"));
    setTitle(QStringLiteral("Select Drug Type"));
    _grid = new CalcMenuGrid(calcMenuColumns);
    for (const DrugCategory& c : drugCategories())
        _grid->addTile(_createMenuItem(QString::fromLatin1(c.label), QString::fromLatin1(c.asset),
                                       QString::fromLatin1(c.picture), c.cosmetics));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(_grid);
    setBody(scroll);
}

DrugTypePage::~DrugTypePage() = default;

QWidget* DrugTypePage::_createMenuItem(const QString& label, const QString& asset, const QString& picture,
                                       bool cosmeticsTile) {
    auto* card = new FeatureCard(label, QString());
    card->setObjectName(QStringLiteral("drugTypeTile"));
    card->setPicture(picture);
    connect(card, &FeatureCard::tapped, this, [this, card, asset, cosmeticsTile] {
        globalDrugTypeFile = asset;
        Navigator* navigator = Navigator::of(card);
        if (!navigator)
            return;
        if (cosmeticsTile)
            navigator->push(new cosmetics(_config));
        else
            navigator->push(new DrugsPage(_http, _config));
    });
    return card;
}

} // namespace tolvanex
