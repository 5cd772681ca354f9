/*
 * Loads a category list, answers type-ahead queries on it and builds leaflet addresses.
 * loadCategoryAsset deciphers the asset and passes the text to parseCategoryRecords, which pairs
 * the records with an index over three of their fields; categorySuggestions then reads that set
 * without changing it and gives record numbers. The address functions work apart from this:
 * leafletLinkFor makes the first address from a record, and leafletFallbackUrl derives the second
 * from that address.
 */
#include "core/drugs/drugcategories.h"

#include "core/base/offthreadfree.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/text/textmatcher.h"

#include <QUrl>
#include <algorithm>
#include <exception>

namespace tolvanex {

namespace {

// Field numbers in the index follow this order. The names and the columns given to the index both
// come from this list, so they match by position.
const std::vector<std::string>& indexedFields() {
    static const std::vector<std::string> fields = {kTradeNameKey, kGenericsKey, kRegistrationKey};
    return fields;
}

// "assets/biocides.json" becomes ":/assets/biocides.json"; a path that already starts with ":/" or
// names a file stays as it is.
QString resourcePath(const QString& assetPath) {
    return assetPath.startsWith(QLatin1String("assets/")) ? QStringLiteral(":/") + assetPath : assetPath;
}

// The text a field is searched as: absent or null fields read "null", like every other view of them.
QString searchedText(const SearchIndex& index, int record, int field) {
    const SearchIndex::ValueId value = index.valueAt(record, field);
    if (value == SearchIndex::kAbsent)
        return QStringLiteral("null");
    const std::string_view text = index.valueText(value);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

const std::vector<DrugCategory>& drugCategories() {
    static const std::vector<DrugCategory> categories = {
        {"Human ", "assets/human_pharm.json", "assets/icons/human.jfif", false},
        {"Veterinary", "assets/vet_drugs.json", "assets/icons/vet.jfif", false},
        {"Herbals", "assets/herbal_medicine.json", "assets/icons/herbal.jfif", false},
        {"Cosmetics", kCosmeticsAsset, "assets/icons/cosmotics.jfif", true},
        {"Supplements", "assets/dietary_supplement.json", "assets/icons/diet_supplement.jfif", false},
        {"Complementary", "assets/complementary.json", "assets/icons/complementary.jfif", false},
        {"Biological", "assets/biological_drugs.json", "assets/icons/biological.jfif", false},
        {"Biocides", "assets/biocides.json", "assets/icons/biocide.jfif", false},
    };
    return categories;
}

CategoryDataSetPtr parseCategoryRecords(QByteArrayView jsonText) {
    const std::string_view text(jsonText.data(), size_t(jsonText.size()));
    auto set = makeSharedFreedOffUiThread<CategoryDataSet>();
    try {
        set->records = DrugRecords::parse(text);
    } catch (const JsonError&) {
        // The category list's own words for a text of another shape; a syntax error reads the same.
        const Json document = json::parse(text);
        // This second parse only looks for a better message: {"a":1} fails here as no list, and
        // [1] fails in the loop below. When the document passes both tests, the first error is
        // thrown on.
        json::requireArray(document, "category list");
        for (const Json& record : document)
            if (!record.is_object())
                throw JsonError(std::string("category list holds an element that is not an object"));
        throw;
    }
    std::vector<int> keys;
    for (const std::string& field : indexedFields())
        keys.push_back(set->records.keyIndex(field));
    // The variant must stay the one categorySuggestions uses for "null" (OrderedMatcher), or
    // absent fields would match by other rules than present ones.
    set->index = SearchIndex::build(MatcherVariant::Ordered, set->records.values(), indexedFields(),
                                    set->records.columns(keys));
    return set;
}

Result<CategoryDataSetPtr> loadCategoryAsset(const QString& assetPath) {
    try {
        // Read straight into memory of its own and deciphered in place, as the drug data sets are; the
        // deciphered text is gone before the index is built.
        CategoryDataSetPtr set;
        {
            const LargeBuffer plain = readLargeDataFile(resourcePath(assetPath));
            set = parseCategoryRecords(plain.bytes());
        }
        return set;
    } catch (const DecryptError& e) {
        // Decryption errors have their own handler because their text comes from message(), not
        // what(). No std::exception leaves this function; the caller gets a Failure.
        return Failure{e.message()};
    } catch (const std::exception& e) {
        return Failure{QString::fromUtf8(e.what())};
    }
}

QString categoryText(const DrugRecord& record, std::string_view key) {
    return drugValue(record, key).textForm();
}

std::vector<int> categorySuggestions(const CategoryDataSet& set, const QString& query, const SearchMode& mode,
                                     const std::vector<std::string>& generalFields) {
    const int count = set.size();
    // Tested before the query is prepared, because a prepared query that is empty means the
    // opposite: no record at all.
    if (query.isEmpty())
        return everyRow(size_t(count));
    std::vector<int> out;
    const SearchIndex& index = *set.index;
    const SearchIndex::Query prepared = index.prepare(query);
    if (prepared.isEmpty())
        return out; // blanks or punctuation alone match nothing
    // The index holds no text for an absent field, so whether the query matches "null" is worked
    // out once here and used for all absent fields.
    const bool nullMatches = OrderedMatcher::_isFlexibleMatch(u"null", query);
    auto matches = [&](int record, int field) {
        return index.valueAt(record, field) == SearchIndex::kAbsent ? nullMatches
                                                                    : index.matches(record, field, prepared);
    };

    if (mode.generalSearch) {
        std::vector<int> fields;
        // Keys that are not indexed are dropped; if none is left, no record is suggested.
        for (const std::string& key : generalFields)
            if (const int f = index.fieldIndex(key); f >= 0)
                fields.push_back(f);
        for (int r = 0; r < count; ++r)
            for (int f : fields)
                if (matches(r, f)) {
                    out.push_back(r);
                    // One matching field is enough; going on could list the same record twice.
                    break;
                }
        return out;
    }
    const int field = index.fieldIndex(mode.dropdownValue.toStdString());
    if (field < 0)
        return out;
    // The query is not empty here, so it has a first character.
    const QChar first = query.at(0).toLower();
    for (int r = 0; r < count; ++r) {
        if (!matches(r, field))
            continue;
        // Only the first character has to stand at the start: for "pan", a field that matches and
        // begins with "p" is kept, wherever the match itself lies. The text is built only for
        // records that already matched.
        if (mode.searchFromBeginning && !searchedText(index, r, field).toLower().startsWith(first))
            continue;
        out.push_back(r);
    }
    return out;
}

QString encodeUriComponent(const QString& text) {
    // QUrl's encoder keeps the unreserved characters (letters, digits, - . _ ~); the component form
    // also keeps ! * ' ( ).
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")));
}

namespace {

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// An escape ("%" and two hex digits) starts at i.
bool escapeAt(const QString& text, qsizetype i) {
    // The length test comes before the two look-aheads, which would otherwise read past the end:
    // in "a%2" the "%" starts no escape.
    return text.at(i) == QLatin1Char('%') && i + 2 < text.size() && isHexDigit(text.at(i + 1)) &&
           isHexDigit(text.at(i + 2));
}

// encodeUriComponent for the text between the escapes; the escapes stay as written.
QString encodeKeepingEscapes(const QString& text) {
    QString out;
    // from marks where the text not yet encoded begins. "a b%20c" is put together from "a%20b",
    // the kept "%20" and "c".
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!escapeAt(text, i))
            continue;
        out += encodeUriComponent(text.mid(from, i - from)) + text.mid(i, 3);
        from = i + 3;
        // Together with the loop's own step this passes the whole escape.
        i += 2;
    }
    return out + encodeUriComponent(text.mid(from));
}

// A leaflet's file name, decoded: "" names none, "." and ".." (as the name or as one of its "/" parts)
// name folders, and the request would move out of the leaflet folder.
bool isLeafletName(const QString& decoded) {
    // split gives at least one part, even for an empty name, so last() is valid. A name ending in
    // "/" has an empty last part and is refused.
    const QStringList parts = decoded.split(QLatin1Char('/'));
    if (parts.last().isEmpty())
        return false;
    return std::none_of(parts.begin(), parts.end(), [](const QString& part) {
        return part == QLatin1String(".") || part == QLatin1String("..");
    });
}

} // namespace

std::optional<QString> _generateRawLink(const QString& pdfPath, const QString& rawBase) {
    if (pdfPath.isEmpty())
        return std::nullopt;
    // Without a backslash lastIndexOf gives -1, so mid(0) takes the whole path.
    const QString name = pdfPath.mid(pdfPath.lastIndexOf(QLatin1Char('\\')) + 1);
    // Tested in decoded form, so "%2e%2e" is refused just as ".." is.
    if (!isLeafletName(QUrl::fromPercentEncoding(name.toUtf8())))
        return std::nullopt;
    // "Pan_1 a.pdf" becomes "Pan_1%20a.pdf".
    if (name.contains(QLatin1Char('_')))
        return rawBase + QStringLiteral("main/leaf/") + encodeKeepingEscapes(name);
    QString asItStands;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // "50% a#1.pdf" becomes "50%25 a%231.pdf": the "%" starts no escape, and the blank stays.
        if (c == QLatin1Char('#') || c == QLatin1Char('?') || (c == QLatin1Char('%') && !escapeAt(name, i)))
            asItStands += encodeUriComponent(c);
        else
            asItStands += c;
    }
    return rawBase + QStringLiteral("main/leaf/") + asItStands;
}

std::optional<QString> leafletLinkFor(const DrugRecord& record, const QString& rawBase) {
    const DrugValue path = drugValue(record, kPdfPathKey);
    if (!path)
        return std::nullopt;
    return _generateRawLink(path.displayText(), rawBase);
}

QString leafletFallbackUrl(const QString& leafletAddress, const QString& fallbackBase) {
    // The segment is cut off before decoding, so an encoded "%2F" in the name does not split it.
    // "Pan%20a.pdf" and "Pan a.pdf" both end as "Pan%20a.pdf".
    const QString segment = leafletAddress.mid(leafletAddress.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    if (!isLeafletName(name))
        return QString(); // no address: the attempt fails
    return fallbackBase + QStringLiteral("main/") + encodeUriComponent(name);
}

} // namespace tolvanex
