/*
 * Gives the shared data file page a DrugDataSetManager made for Egypt.
 */
#include "ui/drugs/updateds.h"

#include "core/drugs/drugdatasetmanager.h"

namespace tolvanex {

UpdateDS::UpdateDS(QNetworkAccessManager& network)
    : DataFileManagerPage(new DrugDataSetManager(DrugCountry::Egypt, network)) {
    setObjectName("UpdateDS");
}

UpdateDS::~UpdateDS() = default;

// The constructor hands the base exactly this type, so the downcast holds.
DrugDataSetManager* UpdateDS::dataSetManager() const {
    return static_cast<DrugDataSetManager*>(manager());
}

} // namespace tolvanex
