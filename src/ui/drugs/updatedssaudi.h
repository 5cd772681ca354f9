#pragma once

#include "ui/common/datafilemanagerpage.h"

class QNetworkAccessManager;

namespace tolvanex {

class DrugDataSetManager;

// The manager of the Saudi drug data set (<documents>/sds/sds_<version>.json).
class UpdateDSSaudi : public DataFileManagerPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateDSSaudi)
public:
    // Downloads go through the UI thread's one network manager.
    explicit UpdateDSSaudi(QNetworkAccessManager& network);
    ~UpdateDSSaudi() override;

    DrugDataSetManager* dataSetManager() const;
};

} // namespace tolvanex
