#pragma once

#include <QString>

namespace tolvanex {

class Services;

// The build's settings: addresses, links, keys and the program version. The values in force are the
// constants of the build (cmake/BuildSettings.cmake) unless the run's Services carry others (tests: the
// test server's address on its random port, a test key). Nobody changes them once the services exist.
// Secrets are never logged or shown.
struct AppConfig {
    QString dataRawBase;         // raw-file base of the data repository, ends in "/"
    QString dataWebBase;         // web address of the data repository
    QString leafletFallbackBase; // second leaflet repository
    QString installerUrl;        // the Windows installer
    QString webSearchUrl;        // web search; the query is appended
    QString imageSearchUrl;      // image search; the query is appended
    QString medicalSite;         // medical reference site used as a search filter
    QString startPage;           // the web browser's start page
    QString communityAppLink;
    QString communityWebLink;
    QString contactEmail;
    QString dataKey; // Base64 of the 32-byte data-file key
    QString dataIv;  // Base64 of the 16-byte data-file IV
    QString leafletPassword;
    QString installerPublisher;    // expected publisher of the installer's code signature
    QString programVersion;        // dotted digits
    QString interactionDataSource; // the interaction checker's "Data Source" text

    static AppConfig fromBuild();

    // The settings in force, read-only: those of the live Services (the innermost when a test builds
    // several), else the build's. Read from any thread; they change only when Services are built or go,
    // which happens before and after the code that reads them runs.
    static const AppConfig& current();

    // RemoteConfig's address: the raw-file base followed by "main/set.json".
    QString remoteConfigUrl() const;
    // A data file of the repository: the raw-file base, "refs/heads/main/" and the file's path.
    QString dataFileUrl(const QString& path) const;

private:
    friend class Services;
    // Makes config the settings in force and returns the ones it replaces (null: the build's).
    static const AppConfig* _install(const AppConfig* config);
};

} // namespace tolvanex
