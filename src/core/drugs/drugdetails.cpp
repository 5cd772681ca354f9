#include "core/drugs/drugdetails.h"

#include "core/drugs/price.h"
#include "core/text/searchindex.h"

#include <algorithm>
#include <cmath>

namespace tolvanex {

namespace {

bool isText(const Json* value, std::initializer_list<const char*> texts) {
    if (!value || !value->is_string())
        return false;
    const std::string& s = value->get_ref<const std::string&>();
    return std::any_of(texts.begin(), texts.end(), [&s](const char* t) { return s == t; });
}

const std::string& ingredientField(DrugCountry country) {
    static const std::string egypt = "Active_Ingredient", saudi = "Scientific Name";
    return country == DrugCountry::Egypt ? egypt : saudi;
}

// Records whose field equals the shown value and whose trade name differs from the shown one.
std::vector<int> sameValueOtherName(const DrugDataSet& drugs, const std::string& field, const Json& value,
                                    const Json& shown) {
    std::vector<int> found;
    const SearchIndex& index = *drugs.index;
    const int f = index.fieldIndex(field);
    const int nameField = index.fieldIndex(drugDataSetInfo(drugs.country).nameField);
    if (f < 0 || nameField < 0)
        return found;
    const Json* shownName = drugValue(shown, drugDataSetInfo(drugs.country).nameField);
    const SearchIndex::ValueId name = shownName ? index.valueId(*shownName) : SearchIndex::kAbsent;
    for (int r : index.recordsWith(f, index.valueId(value))) {
        if (index.valueAt(r, nameField) != name)
            found.push_back(r);
    }
    return found;
}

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

Json egyptDetailsRecord(const Json& record) {
    Json prepared = record.is_object() ? record : Json::object();
    for (const char* key : {"Active_Ingredient", "Category", "Company", "Price"}) {
        if (!drugValue(prepared, key))
            prepared[key] = "Unknown";
    }
    return prepared;
}

QString drugName(DrugCountry country, const Json& record) {
    const Json* name = drugValue(record, drugDataSetInfo(country).nameField);
    return name ? json::displayText(*name) : QStringLiteral("Unknown");
}

bool hasDrugName(DrugCountry country, const Json& record) {
    return drugValue(record, drugDataSetInfo(country).nameField) != nullptr;
}

std::vector<DrugDetailRow> egyptDetailRows(const Json& prepared) {
    std::vector<DrugDetailRow> rows;
    const std::pair<const char*, const char*> fields[] = {{"Name: ", "Name"},
                                                          {"Price: ", "Price"},
                                                          {"Active Ingredient: ", "Active_Ingredient"},
                                                          {"Category: ", "Category"},
                                                          {"Company: ", "Company"}};
    for (const auto& [label, key] : fields) {
        const Json* value = drugValue(prepared, key);
        rows.push_back(
            {QString::fromLatin1(label), value ? json::displayText(*value) : QStringLiteral("Unknown")});
    }
    return rows;
}

std::vector<DrugDetailRow> saudiDetailRows(const Json& record) {
    std::vector<DrugDetailRow> rows;
    static const std::string first[] = {"Trade Name", "Public price", "Scientific Name"};
    for (const std::string& key : first) {
        const Json* value = drugValue(record, key);
        rows.push_back(
            {QString::fromStdString(key), value ? json::textForm(*value) : json::textForm(Json())});
    }
    if (!record.is_object())
        return rows;
    for (const auto& [key, value] : record.items()) {
        if (std::find(std::begin(first), std::end(first), key) == std::end(first))
            rows.push_back({QString::fromStdString(key), json::textForm(value)});
    }
    return rows;
}

std::vector<int> drugAlternatives(const DrugDataSet& drugs, const Json& shown) {
    const std::string& field = ingredientField(drugs.country);
    const Json* ingredient = drugValue(shown, field);
    if (!ingredient || isText(ingredient, {"."}))
        return {};
    return sameValueOtherName(drugs, field, *ingredient, shown);
}

std::vector<int> similarDrugs(const DrugDataSet& drugs, const Json& shown) {
    if (drugs.country != DrugCountry::Egypt)
        return {};
    const Json* category = drugValue(shown, "Category");
    if (!category || isText(category, {"Unknown", ".", "Unavailable Category"}))
        return {};
    return sameValueOtherName(drugs, "Category", *category, shown);
}

int firstRecordNamed(const DrugDataSet& drugs, const QString& name) {
    const SearchIndex& index = *drugs.index;
    const std::vector<int> named = index.recordsWith(
        index.fieldIndex(drugDataSetInfo(drugs.country).nameField), index.valueId(Json(name.toStdString())));
    return named.empty() ? -1 : named.front();
}

double drugPrice(DrugCountry country, const Json& record) {
    return readPrice(drugValue(record, drugDataSetInfo(country).priceField)).value_or(0.0);
}

QString priceWithCurrency(DrugCountry country, const Json& record) {
    const DrugDataSetInfo& info = drugDataSetInfo(country);
    const Json* price = drugValue(record, info.priceField);
    const QString shown = price ? json::displayText(*price) : QStringLiteral("Unknown");
    return namesCurrency(shown) ? shown : shown + info.currency;
}

void sortDrugsByName(const DrugDataSet& drugs, std::vector<int>& records) {
    std::vector<QString> keys;
    keys.reserve(records.size());
    for (int r : records) {
        const Json* name = drugValue(drugs.records[size_t(r)], drugDataSetInfo(drugs.country).nameField);
        keys.push_back(name ? json::displayText(*name) : QString());
    }
    sortByKey(records, keys);
}

void sortDrugsByPrice(const DrugDataSet& drugs, std::vector<int>& records) {
    std::vector<double> keys;
    keys.reserve(records.size());
    for (int r : records)
        keys.push_back(drugPrice(drugs.country, drugs.records[size_t(r)]));
    sortByKey(records, keys);
}

QString imageSearchQuery(const QString& name) {
    // As one URI component: everything but letters, digits and - _ . ! ~ * ' ( ) is escaped, so a
    // blank, "/", "&", "+" or "#" in a name stays part of the query.
    return QString::fromLatin1(QUrl::toPercentEncoding(name + QStringLiteral(" drug"), "!~*'()"));
}

QUrl imageSearchUrl(const QString& searchAddress, const QString& encodedQuery) {
    return QUrl(searchAddress + encodedQuery, QUrl::StrictMode);
}

} // namespace tolvanex
