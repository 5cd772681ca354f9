#include "ui/guides/routeofpresc.h"

#include "ui/guides/prescriptionspage.h"
#include "ui/kit/navigator.h"
#include "ui/kit/style.h"

#include <QGridLayout>

namespace tolvanex {

route_presc_all::route_presc_all(Services& services, QWidget* parent)
    : Page(parent)
    , _services(services) {
    setObjectName("route_presc_all");
    setTitle(QStringLiteral("Prescription Type"));
    auto* body = new GlassMenuBody(this); // built from the page down: each widget styled once
    body->setObjectName("prescriptionMenuBody");
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(Spacing::l, Spacing::l, Spacing::l, Spacing::l);
    grid->setSpacing(Spacing::l);
    GlassMenuTile* egypt = _createMenuItem(QStringLiteral("GP EGYPT"), "gpEgyptTile", body);
    GlassMenuTile* saudi = _createMenuItem(QStringLiteral("GP Saudi Arabia"), "gpSaudiTile", body);
    connect(egypt, &GlassMenuTile::tapped, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->push(new PrescriptionsPage(_services));
    });
    connect(saudi, &GlassMenuTile::tapped, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->push(new PrescriptionsPageKSA(_services));
    });
    grid->addWidget(egypt, 0, 0, Qt::AlignTop);
    grid->addWidget(saudi, 0, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    setBody(body);
}

route_presc_all::~route_presc_all() = default;

GlassMenuTile* route_presc_all::_createMenuItem(const QString& label, const char* name, QWidget* parent) {
    auto* tile = new GlassMenuTile(label, parent);
    tile->setObjectName(QLatin1String(name));
    return tile;
}

} // namespace tolvanex
