/*
 * Formats a progress record as one line of text, with its two flags spelled out as true or false.
 */
#include "core/update/downloadprogress.h"

namespace tolvanex {

namespace {
QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

QString DownloadProgress::toString() const {
    // The numbers take %1 to %3 one after another, then the last call fills %4 and %5 together.
    return QStringLiteral(
               "DownloadProgress(percentage: %1, bytesReceived: %2, totalBytes: %3, completed: %4, "
               "cancelled: %5)")
        .arg(percentage)
        .arg(bytesReceived)
        .arg(totalBytes)
        .arg(flag(completed), flag(cancelled));
}

} // namespace tolvanex
