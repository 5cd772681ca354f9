#pragma once

// The catalogue of websites that ships with the program: assets/websites.json (categories of sites,
// nested to any depth) and assets/websites_info.json (a description per site name).

#include "core/base/result.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <optional>
#include <vector>

namespace tolvanex::websites {

inline const QString kWebsitesAsset = QStringLiteral(":/assets/websites.json");
inline const QString kInfoAsset = QStringLiteral(":/assets/websites_info.json");

// One entry of a category: a site (an address) or a category of its own.
struct Entry {
    QString name;
    QString address;             // a site's; empty for a category
    std::vector<Entry> children; // a category's, sorted
    bool isSite() const { return !isCategory; }
    bool isCategory = false;
};

// The entries of a category object, keys sorted by their UTF-16 code units (upper case before lower
// case). A text is a site, an object a category; values of any other type are left out.
std::vector<Entry> entriesOf(const Json& category);

// The whole catalogue, read and decoded from the asset (or another file for tests).
Result<std::vector<Entry>> load(const QString& path = kWebsitesAsset);

// A name without spaces, in lower case: how site names of the two files are matched.
QString normalizeName(const QString& name);

// The description of a site from the info object: the "info" text of the last key (in file order)
// that matches the name once both are normalised; none when no key matches or that key has no text.
std::optional<QString> infoFor(const Json& info, const QString& siteName);

// The same, reading the info file first; a file that cannot be read or decoded is a failure.
Result<std::optional<QString>> readInfo(const QString& siteName, const QString& path = kInfoAsset);

inline const QString kInfoNotFoundTitle = QStringLiteral("Info Not Found");
inline const QString kInfoNotFoundText =
    QStringLiteral("The information for the selected category is not available.");

} // namespace tolvanex::websites
