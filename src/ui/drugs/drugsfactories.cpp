/*
 * Allocates each page with new and hands over no parent, so the caller has to take ownership; the
 * categories page gets three single services, while the other pages get the whole services object.
 */
#include "ui/drugs/drugsfactories.h"

#include "core/config/services.h"
#include "ui/drugs/drugtypepage.h"
#include "ui/drugs/routeofdrugssearch.h"
#include "ui/drugs/saudisearch.h"
#include "ui/drugs/vespereyeupdated.h"

namespace tolvanex {

Page* drugCategoriesPage(Services& services) {
    return new DrugTypePage(services.http(), services.clock(), services.config());
}

Page* drugSearchPage(Services& services) {
    return new route_of_drugs_search(services);
}

Page* egyptianDrugSearchPage(Services& services) {
    return new vesper_eye_updated(services);
}

Page* saudiDrugSearchPage(Services& services) {
    return new saudi_search(services);
}

} // namespace tolvanex
