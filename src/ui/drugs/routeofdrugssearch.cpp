/*
 * Offers two drug searches, one for Egypt and one for Saudi Arabia, as menu tiles that each carry
 * a function building the matching search page.
 */
#include "ui/drugs/routeofdrugssearch.h"

#include "ui/drugs/saudisearch.h"
#include "ui/drugs/vespereyeupdated.h"
#include "ui/kit/glassmenu.h"

namespace tolvanex {

route_of_drugs_search::route_of_drugs_search(Services& services, QWidget* parent)
    : Page(parent) {
    setObjectName("route_of_drugs_search");
    setTitle(QStringLiteral("Search Type"));
    auto* body = new GlassMenuBody(this); // built from the page down: each widget styled once
    body->setObjectName("drugSearchMenuBody");
    // The functions hold services by reference, so it has to outlive this menu page.
    body->addTile(QStringLiteral("EGYPT"), QStringLiteral("egyptTile"),
                  [&services] { return new vesper_eye_updated(services); });
    body->addTile(QStringLiteral("Saudi Arabia"), QStringLiteral("saudiTile"),
                  [&services] { return new saudi_search(services); });
    setBody(body);
}

route_of_drugs_search::~route_of_drugs_search() = default;

} // namespace tolvanex
