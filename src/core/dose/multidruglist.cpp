/*
 * Holds the drugs picked for the calculator and supplies the records they are picked from. readAll
 * merges the name lists into one array and marks each record with its list; picks then arrive as
 * whole records through add or by trade name through addFavourite, both refusing a name already
 * present. The dose and interaction hand-overs are built from the picked records at each call, so
 * they follow every add and remove.
 */
#include "core/dose/multidruglist.h"

#include "core/dose/multidrugfavourites.h"
#include "core/dose/selectionpages.h"

namespace tolvanex::dose {

namespace {

QString listTextOf(const Json& record, const char* key) {
    return record.is_object() && record.contains(key) ? json::displayText(record[key]) : QString();
}

} // namespace

// The order carries through to the merged array, so where two lists share a trade name, a lookup
// that takes the first record finds the one from the earlier list.
const std::vector<QString>& MultiDrugList::nameLists() {
    static const std::vector<QString> lists{calcNamesPath("all syrup names without vitamins.json"),
                                            calcNamesPath("vitamins.json"),
                                            calcNamesPath("all infusions.json"),
                                            calcNamesPath("allvials.json"),
                                            calcNamesPath("inhalers.json"),
                                            calcNamesPath("oraldrops.json"),
                                            calcNamesPath("supp.json"),
                                            calcNamesPath("sachets.json")};
    return lists;
}

Json MultiDrugList::readAll() {
    Json all = Json::array();
    for (const QString& list : nameLists()) {
        const Result<Json> read = readEncryptedAsset(list);
        // A list that fails ends the reading: the lists read so far stay searchable.
        if (!read || !read.value().is_array())
            return all;
        // Each record is copied so that it can be marked with its list and then moved into the
        // array.
        for (Json record : read.value()) {
            if (!record.is_object())
                continue;
            // This path later selects the favourites file and is passed on with the drug in
            // selectedDrugs.
            record["sourceFile"] = list.toStdString();
            all.push_back(std::move(record));
        }
    }
    return all;
}

std::vector<int> MultiDrugList::suggestions(const QString& query, const SearchMode& mode) const {
    return suggestionIndexes(_allDrugs, query, mode, MatcherVariant::WholeText);
}

// Compares trade names exactly, case included, and returns the message to show, or nothing when
// the name is free.
std::optional<QString> MultiDrugList::_alreadyAdded(const QString& trade) const {
    for (const Json& d : _added) {
        if (listTextOf(d, kTradeName) == trade)
            return trade + QStringLiteral(" is already added.");
    }
    return std::nullopt;
}

std::optional<QString> MultiDrugList::add(const Json& record) {
    if (auto message = _alreadyAdded(listTextOf(record, kTradeName)))
        return message;
    _added.push_back(record);
    return std::nullopt;
}

// A name without a record adds nothing and also returns no message, so an empty result means only
// that the name was not a duplicate.
std::optional<QString> MultiDrugList::addFavourite(const QString& tradeName) {
    if (auto message = _alreadyAdded(tradeName))
        return message;
    if (std::optional<Json> drug = favouriteDrug(_allDrugs, tradeName))
        _added.push_back(std::move(*drug));
    return std::nullopt;
}

// An index outside the list is ignored; a removal shifts the later drugs down by one.
void MultiDrugList::remove(int index) {
    if (index >= 0 && index < int(_added.size()))
        _added.erase(_added.begin() + index);
}

std::vector<MultiDrug> MultiDrugList::selectedDrugs() const {
    std::vector<MultiDrug> out;
    for (const Json& d : _added)
        out.push_back(multiDrugFrom(d, listTextOf(d, "sourceFile")));
    return out;
}

InteractionHandOver MultiDrugList::interactions() const {
    InteractionHandOver out;
    for (const Json& d : _added) {
        const QString active = listTextOf(d, kActiveName).trimmed();
        // A drug without a usable active name is left out of both fields, so the result can hold
        // fewer drugs than the list. Two trade names with the same active name are both passed on.
        if (active.isEmpty() || active == QLatin1String("N/A"))
            continue;
        out.activeIngredients << active;
        out.tradeNameToActive.append({listTextOf(d, kTradeName), active});
    }
    return out;
}

} // namespace tolvanex::dose
