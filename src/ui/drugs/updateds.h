#pragma once

#include "ui/common/datafilemanagerpage.h"

namespace tolvanex {

class DrugDataSetManager;

// The manager of the Egyptian drug data set (<documents>/ds/ds_<version>.json).
class UpdateDS : public DataFileManagerPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateDS)
public:
    UpdateDS();
    ~UpdateDS() override;

    DrugDataSetManager* dataSetManager() const;
};

} // namespace tolvanex
