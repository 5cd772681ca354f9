/*
 * Builds pages on the heap for the caller to own; the two menu pages need no services and ignore
 * the argument.
 */
#include "ui/calc/calcfactories.h"

#include "core/config/services.h"
#include "ui/calc/calcmenus.h"
#include "ui/calc/multidrugcalculatorpage.h"

namespace tolvanex {

Page* pediatricCalculatorPage(Services&) {
    return new ped_calc_route_main;
}

Page* syrupsPage(Services&) {
    return new ped_calc_route_all_syrup;
}

Page* multiDrugCalculatorPage(Services& services) {
    return createMultiDrugCalculatorPage(services);
}

} // namespace tolvanex
