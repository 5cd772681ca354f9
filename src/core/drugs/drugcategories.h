#pragma once

// The drug-category databases: the eight registered-product lists that ship as encrypted assets, the
// chosen category, loading one into an immutable searchable set, the type-ahead rule of the category
// and cosmetics pages, and the leaflet addresses built from a record's "PDF Path".

#include "core/base/result.h"
#include "core/common/searchmode.h"
#include "core/drugs/drugrecords.h"
#include "core/json/jsonutil.h"
#include "core/text/searchindex.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvanex {

// The asset path of the category last chosen in the category menu ("assets/human_pharm.json").
// Written by the menu only, read once by the category page when it starts loading; lives for the run.
inline QString globalDrugTypeFile;

struct DrugCategory {
    const char* label;   // as the tile shows it, trailing blank included
    const char* asset;   // "assets/..."; the bundle holds it under ":/"
    const char* picture; // "assets/icons/..."
    bool cosmetics;      // opens the cosmetics page instead of the category page
};
// The eight tiles, in the menu's order.
const std::vector<DrugCategory>& drugCategories();
inline constexpr char kCosmeticsAsset[] = "assets/cosmetics.json";

inline constexpr char kTradeNameKey[] = "Trade Name";
inline constexpr char kGenericsKey[] = "Generics";
inline constexpr char kRegistrationKey[] = "Registration No";
inline constexpr char kPdfPathKey[] = "PDF Path";

// A loaded category: the records as the asset holds them, in the drug data sets' compact form, and
// their searched fields normalised once. Immutable; workers and the page share it.
struct CategoryDataSet {
    DrugRecords records;
    std::shared_ptr<const SearchIndex> index; // fields: Trade Name, Generics, Registration No

    int size() const { return int(records.size()); }
    DrugRecord record(int i) const { return records[size_t(i)]; }
};
using CategoryDataSetPtr = std::shared_ptr<const CategoryDataSet>;

// The decrypted document: it must be a JSON list whose elements are all objects. Throws JsonError.
CategoryDataSetPtr parseCategoryRecords(QByteArrayView jsonText);
// Reads the encrypted asset ("assets/..." or a ":/" or file path), deciphers and parses it. Safe on a
// worker. The failure text is the error's message (decryption, JSON or a missing asset).
Result<CategoryDataSetPtr> loadCategoryAsset(const QString& assetPath);

// A record's value as the category pages show, search and copy it: a text as it stands, any other
// value as its JSON text, and a missing key or null as "null".
QString categoryText(const DrugRecord& record, std::string_view key);

// The records the type-ahead field suggests for query (as typed), in list order. An empty query lists
// every record. General search tries generalFields in order; otherwise the chosen field must match and,
// under Start, its lower-case text begin with the query's first character in lower case.
std::vector<int> categorySuggestions(const CategoryDataSet& set, const QString& query, const SearchMode& mode,
                                     const std::vector<std::string>& generalFields);

// Percent-encoding of a URI component: letters, digits and - _ . ! ~ * ' ( ) stay, every other
// character becomes the percent-encoded bytes of its UTF-8 form.
QString encodeUriComponent(const QString& text);

// The leaflet address of a "PDF Path", after rawBase + "main/leaf/": the name after its last backslash.
// A name with "_" is encoded as a URI component, its escapes ("%20") kept as they are rather than
// encoded again; a name without "_" is used as it stands (a blank stays a blank), but for "#" and "?",
// which would end the address's path, and a "%" that starts no escape, each escaped once. None for a missing
// or empty path, and for a name that, decoded, names a folder ("", "." or "..", or any of its "/" parts "."
// or ".."), which would move the request out of the leaflet folder. The address may hold blanks and other
// characters an address writes encoded: read it with QUrl's tolerant mode.
std::optional<QString> _generateRawLink(const QString& pdfPath, const QString& rawBase);
std::optional<QString> leafletLinkFor(const DrugRecord& record, const QString& rawBase);

// The second repository's address of the same leaflet: fallbackBase + "main/" + the address's last
// segment, decoded once and encoded once, so an address that is already encoded is never encoded twice.
// Empty (no address) when that segment names no file: "", "." or "..".
QString leafletFallbackUrl(const QString& leafletAddress, const QString& fallbackBase);

} // namespace tolvanex
