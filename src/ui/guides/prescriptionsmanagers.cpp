/*
 * Binds each manager page to the file manager of one country. The constructor creates that
 * PrescriptionsFileManager and hands it to DataFileManagerPage, and fileManager gives it back with
 * its own type.
 */
#include "ui/guides/prescriptionsmanagers.h"

#include "core/guides/prescriptionsmanager.h"

namespace tolvanex {

PrescriptionsEgyManager::PrescriptionsEgyManager(QNetworkAccessManager& network)
    : DataFileManagerPage(new PrescriptionsFileManager(PrescriptionCountry::Egypt, network)) {
    setObjectName("PrescriptionsEgyManager");
}

PrescriptionsEgyManager::~PrescriptionsEgyManager() = default;

// The static_cast is unchecked: it holds because the constructor passed a PrescriptionsFileManager
// to the base.
PrescriptionsFileManager* PrescriptionsEgyManager::fileManager() const {
    return static_cast<PrescriptionsFileManager*>(manager());
}

PrescriptionsKsaManager::PrescriptionsKsaManager(QNetworkAccessManager& network)
    : DataFileManagerPage(new PrescriptionsFileManager(PrescriptionCountry::Saudi, network)) {
    setObjectName("PrescriptionsKsaManager");
}

PrescriptionsKsaManager::~PrescriptionsKsaManager() = default;

PrescriptionsFileManager* PrescriptionsKsaManager::fileManager() const {
    return static_cast<PrescriptionsFileManager*>(manager());
}

} // namespace tolvanex
