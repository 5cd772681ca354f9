#include "ui/drugs/drugdetailspage.h"

#include "core/drugs/drugdetails.h"
#include "ui/kit/page.h"

namespace tolvanex {

Page* createDrugDetailsPage(Services&, DrugDataSetPtr dataSet, int record) {
    auto* page = new Page;
    if (dataSet && record >= 0 && record < int(dataSet->records.size()))
        page->setTitle(drugName(dataSet->country, dataSet->records[record]));
    return page;
}

} // namespace tolvanex
