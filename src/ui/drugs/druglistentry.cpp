#include "ui/drugs/druglistentry.h"

#include "ui/kit/page.h"

namespace tolvanex {

// A titled page until the drug list page lands.
Page* createDrugListPage(Services&, DrugDataSetPtr, DrugList list) {
    auto* page = new Page;
    page->setObjectName("drugListPage");
    page->setTitle(list.title);
    return page;
}

} // namespace tolvanex
