#pragma once

// The Multi Drug Calculator without its widgets: every drug of the eight name lists of the dosage forms,
// searched at once, and the list the user gathers from them for the all-drugs calculator and the
// interaction checker.

#include "core/common/searchmode.h"
#include "core/dose/alldrugs.h"
#include "core/interactions/interactionchecker.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace tolvanex::dose {

class MultiDrugList {
public:
    // The name lists in the order they are read; a list that fails to read ends the loading there.
    static const std::vector<QString>& nameLists();
    // Every record of the name lists, each with "sourceFile" set to its list: the files are read and
    // deciphered, so the page calls it on a worker. Any thread.
    static Json readAll();
    void setAllDrugs(Json allDrugs) { _allDrugs = std::move(allDrugs); }
    void loadAll() { setAllDrugs(readAll()); }
    // Every record read, each with "sourceFile" set to its list.
    const Json& allDrugs() const { return _allDrugs; }
    // The records the search field suggests for query, as indexes into allDrugs().
    std::vector<int> suggestions(const QString& query, const SearchMode& mode) const;

    // Adds a record of allDrugs() (or a favourite's); gives the snack-bar text when its trade name is
    // already in the list, and adds nothing then.
    std::optional<QString> add(const Json& record);
    // Adds the drug of a favourite's trade name (a new record from its first record in allDrugs()); the
    // same text when the name is already in the list, and nothing at all when no list holds it.
    std::optional<QString> addFavourite(const QString& tradeName);
    void remove(int index);
    const std::vector<Json>& added() const { return _added; }

    // The drugs for the all-drugs calculator, in the order added.
    std::vector<MultiDrug> selectedDrugs() const;

    // The hand-over to the interaction checker: each drug's active-ingredient text as it stands (the
    // checker's own clean-up cuts strengths and splits combinations), drugs without one passed over.
    InteractionHandOver interactions() const;

private:
    std::optional<QString> _alreadyAdded(const QString& tradeName) const;

    Json _allDrugs = Json::array();
    std::vector<Json> _added;
};

inline constexpr char kSelectOneDrug[] = "Please select at least one drug.";
inline constexpr char kAddTwoDrugs[] = "Please add at least two drugs to check interactions.";
inline constexpr int kMultiDrugMessageMs = 500;

} // namespace tolvanex::dose
