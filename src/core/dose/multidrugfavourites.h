#pragma once

// The Multi Drug Calculator's favourites without widgets. They live in seven files of the favorites
// folder, one per dosage form; six are the drug-selection pages' own files, so a drug marked on either
// is a favourite on both. The injections file is the calculator's own (the injections selection page
// keeps another). Vitamins have no file here.

#include "core/base/result.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tolvanex::dose {

// The seven files, in the order of every check and of the favourites dialog.
const std::vector<QString>& multiDrugFavouriteFiles();

// The file a drug of this name list is kept in: the first of "syrup", "infusions", "inhalers", "vials",
// "drops", "sachets", "supp" that the path contains gives its file; none (vitamins) gives an empty text.
QString multiDrugFavouriteFileOf(const QString& sourceFile);
// The same for the first record of allDrugs with this trade name; empty without such a record.
QString multiDrugFavouriteFileFor(const Json& allDrugs, const QString& tradeName);

// Creates the folder and every missing file as "{}"; an existing file is never touched.
Status ensureMultiDrugFavourites();

// Whether any of the seven files holds the name. The first file that cannot be read or is no JSON
// object ends the check with false.
bool isMultiDrugFavourite(const QString& name);

// Every file's names, file after file and each in its own order (a name in two files is listed
// twice). The first file that cannot be read ends the list there.
QStringList fetchMultiDrugFavourites();

// The active name the dialog shows for a favourite: that of its first record, "N/A" without one.
QString favouriteActiveName(const Json& allDrugs, const QString& name);

// The dialog's filter: an empty text keeps every favourite; otherwise those with a record in allDrugs
// whose trade name (or, with activeNames, whose record's active name) contains the text, ignoring case.
QStringList filterMultiDrugFavourites(const QStringList& favourites, const QString& text, bool activeNames,
                                      const Json& allDrugs);

// The drug a favourite adds to the calculator's list: a new record with the trade and active names,
// "conc" (when the list gives one) and "sourceFile" of its first record; nothing without a record.
std::optional<Json> favouriteDrug(const Json& allDrugs, const QString& name);

inline constexpr char kNoFavouriteCategory[] = "Could not find the corresponding category for this favorite.";
inline constexpr char kAddedToTheList[] = " added to the list.";

} // namespace tolvanex::dose
