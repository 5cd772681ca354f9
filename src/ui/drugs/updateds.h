#pragma once

#include "ui/common/datafilemanagerpage.h"

class QNetworkAccessManager;

namespace tolvanex {

class DrugDataSetManager;

// The manager of the Egyptian drug data set (<documents>/ds/ds_<version>.json).
class UpdateDS : public DataFileManagerPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateDS)
public:
    // Downloads go through the UI thread's one network manager.
    explicit UpdateDS(QNetworkAccessManager& network);
    ~UpdateDS() override;

    DrugDataSetManager* dataSetManager() const;
};

} // namespace tolvanex
