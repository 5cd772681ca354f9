/*
 * Runs a drug search over a data set's index and turns the outcome into what the result pages
 * show. A query gives groups of records, each represented by its first record: visibleGroups picks
 * the groups that have a value in the chosen field, and drugResultRow fills a row from such a
 * record. sameValueList gathers the records sharing a field's value. EgyptSearchGate decides
 * whether a change of text calls for a new search.
 */
#include "core/drugs/drugsearch.h"

#include "core/drugs/drugdetails.h"
#include "core/text/textmatcher.h"

namespace tolvanex {

namespace {

QString textOr(const DrugRecord& record, const std::string& key, const QString& fallback) {
    const DrugValue value = drugValue(record, key);
    // Only a missing or null field takes the fallback; an empty text stays empty.
    return value ? value.displayText() : fallback;
}

} // namespace

QString normalizeDrugQuery(QStringView text) {
    return OrderedMatcher::_normalizeString(text);
}

DrugSearchResult _staticPerformSearch(const DrugSearchRequest& request, const std::atomic_bool* cancel) {
    DrugSearchResult result;
    result.drugs = request.drugs;
    result.query = request.query;
    // Without an index there are no groups, but the result still carries the set and query it was
    // asked for.
    if (!request.drugs || !request.drugs->index)
        return result;
    const SearchIndex& index = *request.drugs->index;
    const DrugDataSetInfo& info = drugDataSetInfo(request.drugs->country);
    SearchIndex::FieldSearch search;
    if (request.mode.generalSearch) {
        search.mode = SearchIndex::FieldSearch::Mode::General;
        for (const std::string& name : info.fields)
            search.generalFields.push_back(index.fieldIndex(name));
        // The general search ignores the dropdown and groups by the country's name field.
        search.groupField = index.fieldIndex(info.nameField);
    } else {
        search.mode = request.mode.searchFromBeginning ? SearchIndex::FieldSearch::Mode::Start
                                                       : SearchIndex::FieldSearch::Mode::Anywhere;
        search.field = index.fieldIndex(request.mode.dropdownValue.toStdString());
        if (search.field < 0)
            return result;
    }
    result.groups = index.searchGroups(index.prepare(request.query), search, cancel);
    return result;
}

std::vector<int> visibleGroups(const DrugSearchResult& result, const QString& dropdownValue) {
    std::vector<int> rows;
    if (!result.drugs || !result.drugs->index)
        return rows;
    const SearchIndex& index = *result.drugs->index;
    const int field = index.fieldIndex(dropdownValue.toStdString());
    if (field < 0)
        return rows;
    rows.reserve(size_t(result.size()));
    for (int g = 0; g < result.size(); ++g) {
        // Rows hold group numbers: if group 1 of groups 0, 1 and 2 lacks the field, the rows are 0
        // and 2.
        if (index.valueAt(result.groups.first(g), field) != SearchIndex::kAbsent)
            rows.push_back(g);
    }
    return rows;
}

EgyptSearchGate::Step EgyptSearchGate::onText(QStringView text, bool loaded, bool forced) {
    const QString query = normalizeDrugQuery(text);
    // Comes before the query is remembered, so text typed during loading does not make the same
    // text Unchanged afterwards.
    if (!loaded)
        return Step::NotLoaded;
    if (query.isEmpty()) {
        // Forgetting the last query lets the same text, typed again after clearing, give Schedule.
        _lastQuery.clear();
        return Step::Clear;
    }
    if (query == _lastQuery && !forced)
        return Step::Unchanged;
    _lastQuery = query;
    return Step::Schedule;
}

DrugResultRow drugResultRow(DrugCountry country, const DrugRecord& firstRecord,
                            const QString& dropdownValue) {
    DrugResultRow row;
    const DrugDataSetInfo& info = drugDataSetInfo(country);
    const std::string field = dropdownValue.toStdString();
    const DrugValue value = drugValue(firstRecord, field);
    if (!value)
        return row;
    row.visible = true;
    row.title = value.displayText();
    row.tradeName = field == info.nameField;
    // Only a row titled by trade name gets a second line and a price.
    if (row.tradeName) {
        const std::string& second = country == DrugCountry::Egypt ? "Active_Ingredient" : "Scientific Name";
        row.secondLine = textOr(firstRecord, second, QStringLiteral("Null"));
        row.price = priceWithCurrency(country, firstRecord);
    }
    row.singleLine =
        country == DrugCountry::Saudi && (field == "Marketing Company" || field == "Product type");
    return row;
}

DrugList sameValueList(const DrugDataSet& drugs, const DrugRecord& firstRecord, const QString& field) {
    DrugList list;
    const std::string key = field.toStdString();
    const DrugValue value = drugValue(firstRecord, key);
    list.title =
        QStringLiteral("Drugs with same ") + (value ? value.displayText() : QStringLiteral("Unknown"));
    if (!value)
        return list;
    const int indexed = drugs.index ? drugs.index->fieldIndex(key) : -1;
    if (indexed >= 0) {
        // An indexed field finds its records by value id; other fields need the scan below, which
        // keeps data order and includes the shown record itself when it belongs to the set.
        list.records = drugs.index->recordsWith(indexed, drugs.index->valueIdOfKey(value.key()));
        return list;
    }
    const int k = drugs.records.keyIndex(key);
    for (size_t r = 0; r < drugs.records.size(); ++r) {
        const DrugValue other = drugs.records.valueAt(r, k);
        if (other && other == value)
            list.records.push_back(int(r));
    }
    return list;
}

} // namespace tolvanex
