#pragma once

// The new-version notice of the drug search pages: the local data set's version (from its file name)
// against RemoteConfig's "ds_ver" / "sds_ver", compared as integers.

#include "core/drugs/drugdataset.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace tolvanex {

class HttpClient;

// The version of the data set on disk (currentDrugDataSetFile): none when the folder is missing or
// the file name holds no decimal version, 0 when the folder holds no data set.
std::optional<int> localDrugDataSetVersion(DrugCountry country);

// True when the remote version (already checked to be decimal digits) is greater than the local one.
bool isNewerDrugDataSetVersion(std::optional<int> local, const QString& remote);

// Reads the local version, then the remote one, and answers true only when the remote one is newer:
// the page then shows the notice. Every failure (no folder, no network, status other than 200, bad or
// missing key) answers false, which shows nothing. done is not called when context is gone.
void checkForNewDrugDataSetVersion(HttpClient& http, DrugCountry country, QObject* context,
                                   std::function<void(bool newer)> done);

// The notice: a 3 s snack bar with this text and a green check-circle icon after it.
inline const QString kNewDrugDataVersionText =
    QStringLiteral("New drug data version available. Go to Manager to download");
inline constexpr int kNewDrugDataVersionMs = 3000;

} // namespace tolvanex
