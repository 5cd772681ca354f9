/*
 * Compares the version in the local file name with the remote one; a local version of nullopt
 * means no comparison is possible and answers false without asking the network.
 */
#include "core/drugs/drugdataversion.h"

#include "core/config/remoteconfig.h"

#include <QFileInfo>

namespace tolvanex {

std::optional<int> localDrugDataSetVersion(DrugCountry country) {
    if (!QFileInfo(drugDataSetFolder(country)).isDir())
        return std::nullopt;
    const QString file = currentDrugDataSetFile(country);
    // 0 is below any positive version, so an empty folder still brings the notice while a missing
    // folder does not.
    if (file.isEmpty())
        return 0;
    const int v = drugDataSetVersionOf(file);
    if (v < 0)
        return std::nullopt;
    return v;
}

bool isNewerDrugDataSetVersion(std::optional<int> local, const QString& remote) {
    if (!local || !VersionText::isDataSetVersion(remote))
        return false;
    // Compared as numbers: local 9 against remote "10" is newer, though as text "10" sorts before
    // "9".
    return *local < remote.toInt();
}

void checkForNewDrugDataSetVersion(HttpClient& http, DrugCountry country, QObject* context,
                                   std::function<void(bool newer)> done) {
    const std::optional<int> local = localDrugDataSetVersion(country);
    if (!local) {
        if (context)
            done(false);
        return;
    }
    RemoteConfig::readVersion(http, drugDataSetInfo(country).versionKey, context,
                              [local, done = std::move(done)](std::optional<QString> remote, QString, bool) {
                                  done(remote && isNewerDrugDataSetVersion(local, *remote));
                              });
}

} // namespace tolvanex
