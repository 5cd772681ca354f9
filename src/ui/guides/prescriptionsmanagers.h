/*
 * Declares two pages that differ in the country whose file they manage. Each is built from a
 * network manager taken by reference, and adds typed access to the file manager held through the
 * base.
 */
#pragma once

#include "ui/common/datafilemanagerpage.h"

class QNetworkAccessManager;

namespace tolvanex {

// Only pointers to it appear here, so the declaration is enough.
class PrescriptionsFileManager;

// The manager of <documents>/prescriptions/prescriptions.json.
class PrescriptionsEgyManager : public DataFileManagerPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrescriptionsEgyManager)
public:
    explicit PrescriptionsEgyManager(QNetworkAccessManager& network);
    ~PrescriptionsEgyManager() override;
    PrescriptionsFileManager* fileManager() const;
};

// The manager of <documents>/ksaprescriptions/presc_saudi.json.
class PrescriptionsKsaManager : public DataFileManagerPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrescriptionsKsaManager)
public:
    explicit PrescriptionsKsaManager(QNetworkAccessManager& network);
    ~PrescriptionsKsaManager() override;
    PrescriptionsFileManager* fileManager() const;
};

} // namespace tolvanex
