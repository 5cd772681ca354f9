#pragma once

// The data repository's announcement of current versions (set.json at the root of its main branch).
// Nothing caches it: every reader fetches it afresh.

#include "core/json/jsonutil.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <string>

namespace tolvanex {

class HttpClient;

namespace RemoteConfig {

// The whole object, or std::nullopt after printing "Failed to fetch remote config: <status>" or
// "Error fetching remote config: <error>". Never reports an error otherwise. done is not called when
// context is gone.
void fetch(HttpClient& http, QObject* context, std::function<void(std::optional<Json>)> done);

// The data-set version under key ("ds_ver" or "sds_ver"). On failure value is empty and error holds
// "Failed to load version info" (status other than 200), the network error, or a type error (body not a
// JSON object, key missing or not a text). A text that is not a data-set version (see
// VersionText::isDataSetVersion) is refused too, since it goes into file names and addresses. reached
// tells whether the repository answered at all with 200 (false: no connection, no answer, an error status).
void readVersion(HttpClient& http, const std::string& key, QObject* context,
                 std::function<void(std::optional<QString> value, QString error, bool reached)> done);

// The version readers' decision on a fetched body, for callers that already hold one.
std::optional<QString> versionFrom(const Json& config, const std::string& key, QString* error);

// The text form of "win_ver": "1" when absent or null, a text as it stands, any other value as its JSON
// text (the number 2 gives "2").
QString winVersionText(const Json& config);

} // namespace RemoteConfig

// Checks for version texts that come from the network before they reach file names, addresses or
// scripts.
namespace VersionText {

// ASCII digits only, 1 to 9 of them, so the value always fits an int.
bool isDataSetVersion(QStringView v);
// Dotted ASCII digits ("1", "1.2.10"): at most 8 parts of 1 to 9 digits each.
bool isProgramVersion(QStringView v);

} // namespace VersionText

} // namespace tolvanex
