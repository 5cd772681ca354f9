#pragma once
// The list of drugs that share a value ("Drugs with same ..."), opened from a search row in field mode.
// The list holds record numbers into the shared data set, never copies of records.

#include "core/drugs/drugdataset.h"
#include "core/drugs/drugsearch.h"

namespace tolvanex {

class Page;
class Services;

Page* createDrugListPage(Services& services, DrugDataSetPtr dataSet, DrugList list);

} // namespace tolvanex
