#include "ui/drugs/updateds.h"

#include "core/drugs/drugdatasetmanager.h"

namespace tolvanex {

UpdateDS::UpdateDS()
    : DataFileManagerPage(new DrugDataSetManager(DrugCountry::Egypt)) {
    setObjectName("UpdateDS");
}

UpdateDS::~UpdateDS() = default;

DrugDataSetManager* UpdateDS::dataSetManager() const {
    return static_cast<DrugDataSetManager*>(manager());
}

} // namespace tolvanex
