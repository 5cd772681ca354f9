/*
 * Keeps the concrete page classes out of the callers' sight, handing back plain Page pointers. No
 * parent is passed on, so the caller has to take over the page it gets.
 */
#include "ui/guides/guidesfactories.h"

#include "core/config/services.h"
#include "ui/guides/conditionspage.h"
#include "ui/guides/labpage.h"
#include "ui/guides/prescriptionspage.h"
#include "ui/guides/routeofpresc.h"

namespace tolvanex {

Page* prescriptionsPage(Services& services) {
    return new route_presc_all(services);
}

Page* egyptianPrescriptionsPage(Services& services) {
    return new PrescriptionsPage(services);
}

Page* saudiPrescriptionsPage(Services& services) {
    return new PrescriptionsPageKSA(services);
}

// The services stay unused: the page's defaulted arguments supply the asset path.
Page* labPage(Services&) {
    return new lab;
}

Page* conditionsPage(Services& services) {
    return createConditionsPage(services);
}

} // namespace tolvanex
