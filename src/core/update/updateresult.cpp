/*
 * Formats the outcome of an update check as one line of text.
 */
#include "core/update/updateresult.h"

namespace tolvanex {

namespace {
QString resultFlag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
QString orNull(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}
} // namespace

QString UpdateResult::toString() const {
    // One arg call fills all five places in a single pass, so a "%1" inside an error text stays as
    // it is.
    return QStringLiteral(
               "UpdateResult(updateAvailable: %1, updateDownloaded: %2, remoteVersion: %3, fileName: %4, "
               "error: %5)")
        .arg(resultFlag(updateAvailable), resultFlag(updateDownloaded), orNull(remoteVersion),
             orNull(fileName), orNull(error));
}

} // namespace tolvanex
