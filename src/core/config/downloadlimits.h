#pragma once

// The largest file of each kind that a download accepts, in bytes: past it the transfer stops with a
// message, whether or not the server announced a length. Build settings (TOLVANEX_MAX_*_MIB in
// cmake/BuildSettings.cmake), with generous defaults.

#include <QtGlobal>

namespace tolvanex {

struct DownloadLimits {
    qint64 drugDataSet = 0;
    qint64 questionBank = 0;
    qint64 prescriptions = 0;
    qint64 mindmapPackage = 0;
    qint64 leaflet = 0;
    qint64 installer = 0;

    static DownloadLimits fromBuild();
    // The limits in force: the build's, unless a test has put others in their place. Read from any
    // thread.
    static const DownloadLimits& current();
};

// Tests: the given limits are in force while this lives.
class DownloadLimitsOverride {
public:
    explicit DownloadLimitsOverride(const DownloadLimits& limits);
    ~DownloadLimitsOverride();
    DownloadLimitsOverride(const DownloadLimitsOverride&) = delete;
    DownloadLimitsOverride& operator=(const DownloadLimitsOverride&) = delete;

private:
    DownloadLimits _limits;
    const DownloadLimits* _previous;
};

} // namespace tolvanex
