/*
 * Supplies the settings in force: an installed set when there is one, else the build's constants,
 * converted to QString on first need. Installing only swaps a pointer, so no copy of the settings
 * is made.
 */
#include "core/config/appconfig.h"

#include "tolvanex/buildsettings.h"

#include <atomic>

namespace tolvanex {

AppConfig AppConfig::fromBuild() {
    AppConfig c;
    c.dataRawBase = QString::fromUtf8(build::dataRawBase);
    c.dataWebBase = QString::fromUtf8(build::dataWebBase);
    c.leafletFallbackBase = QString::fromUtf8(build::leafletFallbackBase);
    c.installerUrl = QString::fromUtf8(build::installerUrl);
    c.webSearchUrl = QString::fromUtf8(build::webSearchUrl);
    c.imageSearchUrl = QString::fromUtf8(build::imageSearchUrl);
    c.medicalSite = QString::fromUtf8(build::medicalSite);
    c.startPage = QString::fromUtf8(build::startPage);
    c.communityAppLink = QString::fromUtf8(build::communityAppLink);
    c.communityWebLink = QString::fromUtf8(build::communityWebLink);
    c.contactEmail = QString::fromUtf8(build::contactEmail);
    c.interactionDataSource = QString::fromUtf8(build::interactionDataSource);
    c.dataKey = QString::fromUtf8(build::dataKey);
    c.dataIv = QString::fromUtf8(build::dataIv);
    c.leafletPassword = QString::fromUtf8(build::leafletPassword);
    c.installerPublisher = QString::fromUtf8(build::installerPublisher);
    c.programVersion = QString::fromUtf8(build::programVersion);
    return c;
}

namespace {

// Not owned: the object must stay alive while it is installed. Null stands for the build's
// settings.
std::atomic<const AppConfig*> installed{nullptr};

} // namespace

const AppConfig& AppConfig::current() {
    // Acquire pairs with the release in _install, so a reader that sees the pointer also sees the
    // fields written before it was installed.
    if (const AppConfig* config = installed.load(std::memory_order_acquire))
        return *config;
    static const AppConfig build = fromBuild();
    return build;
}

const AppConfig* AppConfig::_install(const AppConfig* config) {
    return installed.exchange(config, std::memory_order_acq_rel);
}

QString AppConfig::remoteConfigUrl() const {
    return dataRawBase + QStringLiteral("main/set.json");
}

// Plain joining: path "a/b.json" gives the base, then "refs/heads/main/a/b.json", so path takes no
// leading slash and is not percent-encoded here.
QString AppConfig::dataFileUrl(const QString& path) const {
    return dataRawBase + QStringLiteral("refs/heads/main/") + path;
}

} // namespace tolvanex
