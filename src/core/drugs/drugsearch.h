#pragma once

// The search of the two drug search pages over a loaded data set: one pass over the set's index with
// the query normalised once, the matches grouped by trade name (general search) or by the chosen
// field's text, and what a result row shows. Free of state, so the Egyptian page runs it on a worker;
// the data set is shared, never copied.

#include "core/common/searchmode.h"
#include "core/drugs/drugdataset.h"
#include "core/text/searchindex.h"

#include <QString>
#include <atomic>
#include <vector>

namespace tolvanex {

struct DrugSearchRequest {
    DrugDataSetPtr drugs; // the process-wide list when the search starts
    QString query;        // normalised (normalizeDrugQuery)
    SearchMode mode;
};

struct DrugSearchResult {
    DrugDataSetPtr drugs; // what the groups' record numbers point into
    QString query;
    SearchIndex::Groups groups;

    int size() const { return groups.size(); }
    DrugRecord firstRecord(int group) const { return drugs->records[size_t(groups.first(group))]; }
};

// The normaliser of both drug searches (the ordered variant's; the drug-search variant's is the same).
QString normalizeDrugQuery(QStringView text);

// The search itself: no groups for an empty query, for a chosen field the set does not search, or
// when cancel is set while it runs.
DrugSearchResult _staticPerformSearch(const DrugSearchRequest& request,
                                      const std::atomic_bool* cancel = nullptr);

// The groups a result list shows for the chooser's field, in order: those whose first record has a
// value for it (a row without one takes no space). A field the set does not index shows none.
std::vector<int> visibleGroups(const DrugSearchResult& result, const QString& dropdownValue);

// The Egyptian page's steps on each change of the search field, before anything is scheduled.
class EgyptSearchGate {
public:
    enum class Step {
        NotLoaded, // cancel the pending search and say that no data set is loaded; keep the results
        Clear,     // cancel the pending search and empty the results at once
        Unchanged, // the normalised query is the last one: nothing to do, a pending search stays
        Schedule,  // cancel the pending search and schedule one for lastQuery()
    };
    // forced: the General Search switch, which searches again even for the same query.
    Step onText(QStringView text, bool loaded, bool forced = false);
    const QString& lastQuery() const { return _lastQuery; }

private:
    QString _lastQuery;
};

// One result row, from the group's first record and the chooser's field at the time it is drawn.
struct DrugResultRow {
    bool visible = false;    // false: the first record has no value for the chooser's field
    bool tradeName = false;  // the chooser is on the trade name: yellow title, second line, chip, add
    bool singleLine = false; // Saudi company and product type titles: one line, cut with an ellipsis
    QString title;
    QString secondLine; // active ingredient / scientific name; "Null" without one
    QString price;      // the chip: price and currency
};
DrugResultRow drugResultRow(DrugCountry country, const DrugRecord& firstRecord, const QString& dropdownValue);

// A list page's content: its title and record numbers into the data set it was built from.
struct DrugList {
    QString title;
    std::vector<int> records;
};

// A row in field mode opens the records whose value of field equals the first record's exactly,
// titled "Drugs with same " and that value ("Unknown" without one).
DrugList sameValueList(const DrugDataSet& drugs, const DrugRecord& firstRecord, const QString& field);

inline const QString kNoDrugsFileText =
    QStringLiteral("No drugs file found. Please download it from the Manager.");
inline constexpr int kNoDrugsFileMs = 3000;
inline constexpr int kSearchDebounceMs = 300;

} // namespace tolvanex
