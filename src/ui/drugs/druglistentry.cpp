/*
 * Hands out the drug list page as a plain Page, so callers need not know its class.
 */
#include "ui/drugs/druglistentry.h"

#include "ui/drugs/druglistpage.h"

namespace tolvanex {

Page* createDrugListPage(Services& services, DrugDataSetPtr dataSet, DrugList list) {
    return new DrugListPage(services, std::move(dataSet), std::move(list));
}

} // namespace tolvanex
