#pragma once

// The managers of the two prescription files (PrescriptionsEgyManager, PrescriptionsKsaManager): tell
// whether the stored file is there, download it when it is not, and delete it.
//
// Download fetches nothing while the stored file exists ("File already exists."): the user deletes it
// first. A download streams into "<file>.part"; only a complete answer with status 200 whose body
// decrypts and parses as a prescription file replaces the stored file, so an error page, a body cut short
// or a dropped connection leaves the folder as it was.

#include "core/common/singlefilemanager.h"
#include "core/guides/prescriptions.h"

class QNetworkAccessManager;

namespace tolvanex {

class PrescriptionsFileManager : public SingleFileManager {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrescriptionsFileManager)
public:
    // network: the services' manager, used for the download (not owned).
    PrescriptionsFileManager(PrescriptionCountry country, QNetworkAccessManager& network,
                             QObject* parent = nullptr);

    PrescriptionCountry country() const { return _country; }
    DataFileManagerTexts texts() const override;

    static inline const QString kFailedText = QStringLiteral("Download failed");
    static inline const QString kErrorSnack = QStringLiteral("Error");
    static inline const QString kDeleteFailedText = QStringLiteral("Failed to delete file");

protected:
    StoredFile _file() const override;
    qint64 _maxBytes() const override;
    QString _deleteFailedText(const QFile& file) const override;
    // The Part's failure line carries no reason.
    QString _failureStatus(const QString& reason) const override {
        Q_UNUSED(reason);
        return kFailedText;
    }

private:
    PrescriptionCountry _country;
};

} // namespace tolvanex
