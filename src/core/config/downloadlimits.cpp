/*
 * Turns the build's limits from MiB into bytes and hands out the set in force through one atomic
 * pointer, which an override swaps for its own copy and puts back when it ends.
 */
#include "core/config/downloadlimits.h"

#include "tolvanex/buildsettings.h"

#include <atomic>

namespace tolvanex {

namespace {

std::atomic<const DownloadLimits*> installedLimits{nullptr};

} // namespace

DownloadLimits DownloadLimits::fromBuild() {
    // As a qint64 it makes the products 64-bit: 4096 MiB is 4294967296 bytes, too many for a
    // 32-bit int.
    constexpr qint64 mib = 1024 * 1024;
    DownloadLimits limits;
    limits.drugDataSet = build::maxDrugDataSetMiB * mib;
    limits.questionBank = build::maxQuestionBankMiB * mib;
    limits.prescriptions = build::maxPrescriptionsMiB * mib;
    limits.mindmapPackage = build::maxMindmapPackageMiB * mib;
    limits.leaflet = build::maxLeafletMiB * mib;
    limits.installer = build::maxInstallerMiB * mib;
    return limits;
}

const DownloadLimits& DownloadLimits::current() {
    if (const DownloadLimits* limits = installedLimits.load())
        return *limits;
    static const DownloadLimits build = fromBuild();
    return build;
}

// _limits is declared before _previous, so the copy is complete before its address is published.
// Nested overrides must end in reverse order.
DownloadLimitsOverride::DownloadLimitsOverride(const DownloadLimits& limits)
    : _limits(limits)
    , _previous(installedLimits.exchange(&_limits)) {}

DownloadLimitsOverride::~DownloadLimitsOverride() {
    installedLimits.store(_previous);
}

} // namespace tolvanex
