/*
 * Gives the shared data file page a DrugDataSetManager made for Saudi Arabia.
 */
#include "ui/drugs/updatedssaudi.h"

#include "core/drugs/drugdatasetmanager.h"

namespace tolvanex {

UpdateDSSaudi::UpdateDSSaudi(QNetworkAccessManager& network)
    : DataFileManagerPage(new DrugDataSetManager(DrugCountry::Saudi, network)) {
    setObjectName("UpdateDSSaudi");
}

// Defaulted here, where DrugDataSetManager is a complete type.
UpdateDSSaudi::~UpdateDSSaudi() = default;

DrugDataSetManager* UpdateDSSaudi::dataSetManager() const {
    return static_cast<DrugDataSetManager*>(manager());
}

} // namespace tolvanex
