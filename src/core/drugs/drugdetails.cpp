/*
 * Prepares what is shown about one drug: its detail rows, price text, related drugs and image
 * search address. Related drugs and name lookups go through the data set's index and come back as
 * record numbers, which the sort functions reorder in place. Those numbers are meaningful only
 * with the DrugDataSet they came from.
 */
#include "core/drugs/drugdetails.h"

#include "core/drugs/price.h"
#include "core/text/searchindex.h"

#include <algorithm>
#include <cmath>

namespace tolvanex {

namespace {

bool isText(const DrugValue& value, std::initializer_list<const char*> texts) {
    return std::any_of(texts.begin(), texts.end(), [&value](const char* t) { return value.is(t); });
}

const std::string& ingredientField(DrugCountry country) {
    static const std::string egypt = "Active_Ingredient", saudi = "Scientific Name";
    return country == DrugCountry::Egypt ? egypt : saudi;
}

// Records whose field equals the shown value and whose trade name differs from the shown one.
std::vector<int> sameValueOtherName(const DrugDataSet& drugs, const std::string& field,
                                    const DrugValue& value, const DrugRecord& shown) {
    // Works on the index's value ids instead of comparing texts record by record. The shown drug
    // drops out because its name id equals its own, and so do other records of the same name.
    std::vector<int> found;
    const SearchIndex& index = *drugs.index;
    const int f = index.fieldIndex(field);
    const int nameField = index.fieldIndex(drugDataSetInfo(drugs.country).nameField);
    // A field the index does not cover gives an empty result.
    if (f < 0 || nameField < 0)
        return found;
    const DrugValue shownName = drugValue(shown, drugDataSetInfo(drugs.country).nameField);
    const SearchIndex::ValueId name = shownName ? index.valueIdOfKey(shownName.key()) : SearchIndex::kAbsent;
    for (int r : index.recordsWith(f, index.valueIdOfKey(value.key()))) {
        if (index.valueAt(r, nameField) != name)
            found.push_back(r);
    }
    return found;
}

// keys[i] belongs to records[i], so positions are sorted and then applied. Records {7, 2, 5} with
// keys {3, 1, 3} give the order {1, 0, 2} and the result {2, 7, 5}; the tie between 7 and 5 keeps
// its order.
template <class Key> void sortByKey(std::vector<int>& records, const std::vector<Key>& keys) {
    std::vector<size_t> order(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<int> sorted(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = records[order[i]];
    records.swap(sorted);
}

} // namespace

// Fills a copy, so the data set's record stays unchanged. Name is not filled in here;
// egyptDetailRows supplies its "Unknown".
Json egyptDetailsRecord(const DrugRecord& record) {
    Json prepared = record.toJson();
    for (const char* key : {"Active_Ingredient", "Category", "Company", "Price"}) {
        if (!drugValue(prepared, key))
            prepared[key] = "Unknown";
    }
    return prepared;
}

QString drugName(DrugCountry country, const DrugRecord& record) {
    const DrugValue name = drugValue(record, drugDataSetInfo(country).nameField);
    return name ? name.displayText() : QStringLiteral("Unknown");
}

bool hasDrugName(DrugCountry country, const DrugRecord& record) {
    return bool(drugValue(record, drugDataSetInfo(country).nameField));
}

std::vector<DrugDetailRow> egyptDetailRows(const DrugRecord& prepared) {
    std::vector<DrugDetailRow> rows;
    const std::pair<const char*, const char*> fields[] = {{"Name: ", "Name"},
                                                          {"Price: ", "Price"},
                                                          {"Active Ingredient: ", "Active_Ingredient"},
                                                          {"Category: ", "Category"},
                                                          {"Company: ", "Company"}};
    for (const auto& [label, key] : fields) {
        const DrugValue value = drugValue(prepared, key);
        rows.push_back({QString::fromLatin1(label), value ? value.displayText() : QStringLiteral("Unknown")});
    }
    return rows;
}

// The three leading rows appear even when the record lacks the field. The remaining fields follow
// in the record's own order, skipping those three so that none shows twice.
std::vector<DrugDetailRow> saudiDetailRows(const DrugRecord& record) {
    std::vector<DrugDetailRow> rows;
    static const std::string_view first[] = {"Trade Name", "Public price", "Scientific Name"};
    for (std::string_view key : first)
        rows.push_back(
            {QString::fromUtf8(key.data(), qsizetype(key.size())), drugValue(record, key).textForm()});
    record.forEachField([&rows](std::string_view key, const DrugValue& value) {
        if (std::find(std::begin(first), std::end(first), key) == std::end(first))
            rows.push_back({QString::fromUtf8(key.data(), qsizetype(key.size())), value.textForm()});
    });
    return rows;
}

std::vector<int> drugAlternatives(const DrugDataSet& drugs, const DrugRecord& shown) {
    const std::string& field = ingredientField(drugs.country);
    const DrugValue ingredient = drugValue(shown, field);
    // "." is a filler: without this test, all drugs carrying it would count as alternatives to
    // each other.
    if (!ingredient || isText(ingredient, {"."}))
        return {};
    return sameValueOtherName(drugs, field, ingredient, shown);
}

std::vector<int> similarDrugs(const DrugDataSet& drugs, const DrugRecord& shown) {
    if (drugs.country != DrugCountry::Egypt)
        return {};
    const DrugValue category = drugValue(shown, "Category");
    // "Unknown" is also what egyptDetailsRecord writes for a missing category, so a prepared
    // record finds no false relatives here.
    if (!category || isText(category, {"Unknown", ".", "Unavailable Category"}))
        return {};
    return sameValueOtherName(drugs, "Category", category, shown);
}

int firstRecordNamed(const DrugDataSet& drugs, const QString& name) {
    const SearchIndex& index = *drugs.index;
    const std::vector<int> named = index.recordsWith(
        index.fieldIndex(drugDataSetInfo(drugs.country).nameField), index.valueIdOfKey(name.toStdString()));
    // With several records of that name, the first the index returns is taken. Test for -1 before
    // using the result as a record number.
    return named.empty() ? -1 : named.front();
}

// A price that cannot be read counts as 0, which puts such drugs ahead of the positive prices in
// sortDrugsByPrice.
double drugPrice(DrugCountry country, const DrugRecord& record) {
    return readPrice(drugValue(record, drugDataSetInfo(country).priceField)).value_or(0.0);
}

QString priceWithCurrency(DrugCountry country, const DrugRecord& record) {
    const DrugDataSetInfo& info = drugDataSetInfo(country);
    const DrugValue price = drugValue(record, info.priceField);
    const QString shown = price ? price.displayText() : QStringLiteral("Unknown");
    // The currency is added only when the text names none: "25" in the Saudi set becomes "25 SAR".
    return namesCurrency(shown) ? shown : shown + info.currency;
}

// QString's < compares character codes, not a locale's order, so "Zinc" comes before "aspirin".
void sortDrugsByName(const DrugDataSet& drugs, std::vector<int>& records) {
    std::vector<QString> keys;
    keys.reserve(records.size());
    const int nameKey = drugs.records.keyIndex(drugDataSetInfo(drugs.country).nameField);
    for (int r : records)
        keys.push_back(drugs.records.valueAt(size_t(r), nameKey).displayText());
    sortByKey(records, keys);
}

// Equal prices keep their previous order, so sorting by name first leaves names ordered within
// each price.
void sortDrugsByPrice(const DrugDataSet& drugs, std::vector<int>& records) {
    std::vector<double> keys;
    keys.reserve(records.size());
    for (int r : records)
        keys.push_back(drugPrice(drugs.country, drugs.records[size_t(r)]));
    sortByKey(records, keys);
}

// The name "A&B" gives "A%26B%20drug".
QString imageSearchQuery(const QString& name) {
    // As one URI component: everything but letters, digits and - _ . ! ~ * ' ( ) is escaped, so a
    // blank, "/", "&", "+" or "#" in a name stays part of the query.
    return QString::fromLatin1(QUrl::toPercentEncoding(name + QStringLiteral(" drug"), "!~*'()"));
}

// The query must already be encoded, as imageSearchQuery returns it. StrictMode makes a malformed
// address an invalid QUrl instead of having Qt repair it.
QUrl imageSearchUrl(const QString& searchAddress, const QString& encodedQuery) {
    return QUrl(searchAddress + encodedQuery, QUrl::StrictMode);
}

} // namespace tolvanex
