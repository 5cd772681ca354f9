#pragma once
// The details page of one drug record, for both countries. Search pages, drug lists and favourites
// open it through here; the data set is shared with the caller, never copied.

#include "core/drugs/drugdataset.h"

namespace tolvanex {

class Page;
class Services;

// record is an index into dataSet->records.
Page* createDrugDetailsPage(Services& services, DrugDataSetPtr dataSet, int record);

} // namespace tolvanex
