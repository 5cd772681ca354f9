/*
 * Fills the menu with two tiles, each holding a function that makes its page. A prescription page
 * starts reading its files when constructed, so it is made on demand and not with the menu. The
 * functions keep a reference to services, not a copy.
 */
#include "ui/guides/routeofpresc.h"

#include "ui/guides/prescriptionspage.h"
#include "ui/kit/glassmenu.h"

namespace tolvanex {

route_presc_all::route_presc_all(Services& services, QWidget* parent)
    : Page(parent) {
    setObjectName("route_presc_all");
    setTitle(QStringLiteral("Prescription Type"));
    auto* body = new GlassMenuBody(this); // built from the page down: each widget styled once
    body->setObjectName("prescriptionMenuBody");
    body->addTile(QStringLiteral("GP EGYPT"), QStringLiteral("gpEgyptTile"),
                  [&services] { return new PrescriptionsPage(services); });
    body->addTile(QStringLiteral("GP Saudi Arabia"), QStringLiteral("gpSaudiTile"),
                  [&services] { return new PrescriptionsPageKSA(services); });
    setBody(body);
}

route_presc_all::~route_presc_all() = default;

} // namespace tolvanex
