#include "ui/drugs/routeofdrugssearch.h"

#include "ui/drugs/saudisearch.h"
#include "ui/drugs/vespereyeupdated.h"
#include "ui/kit/glassmenu.h"
#include "ui/kit/navigator.h"
#include "ui/kit/style.h"

#include <QGridLayout>

namespace tolvanex {

route_of_drugs_search::route_of_drugs_search(Services& services, QWidget* parent)
    : Page(parent)
    , _services(services) {
    setObjectName("route_of_drugs_search");
    setTitle(QStringLiteral("Search Type"));
    auto* body = new GlassMenuBody(this); // built from the page down: each widget styled once
    body->setObjectName("drugSearchMenuBody");
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::l);
    grid->setSpacing(Spacing::l);
    grid->addWidget(_createMenuItem(QStringLiteral("EGYPT"), body), 0, 0, Qt::AlignTop);
    grid->addWidget(_createMenuItem(QStringLiteral("Saudi Arabia"), body), 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    setBody(body);
}

route_of_drugs_search::~route_of_drugs_search() = default;

GlassMenuTile* route_of_drugs_search::_createMenuItem(const QString& label, QWidget* parent) {
    auto* tile = new GlassMenuTile(label, parent);
    const bool egypt = label == QLatin1String("EGYPT");
    tile->setObjectName(egypt ? "egyptTile" : "saudiTile");
    connect(tile, &GlassMenuTile::tapped, this, [this, label] {
        Navigator* nav = Navigator::of(this);
        if (!nav)
            return;
        if (label == QLatin1String("EGYPT"))
            nav->push(new vesper_eye_updated(_services));
        else if (label == QLatin1String("Saudi Arabia"))
            nav->push(new saudi_search(_services));
    });
    return tile;
}

} // namespace tolvanex
