/*
 * Stores favourites by dosage form and finds a drug's file from the name list it came from. One
 * table of words and files drives this: its words are matched against a record's "sourceFile", and
 * its order is the one in which files are created, searched and listed. Lookups by trade name
 * depend on the caller's allDrugs, whose records must already carry "sourceFile", as
 * MultiDrugList::readAll sets it. No contents are kept here between calls; each check loads the
 * files again.
 */
#include "core/dose/multidrugfavourites.h"

#include "core/common/favouritesfile.h"
#include "core/dose/selectionpages.h"
#include "core/storage/paths.h"

#include <QDir>

namespace tolvanex::dose {

namespace {

struct FormFile {
    const char* word; // tested on the name list's path, in this order
    const char* file;
};

// The order matters when a path contains more than one of the words, since the first match wins.
// The match is case-sensitive and covers the whole path, folders included.
constexpr FormFile kFiles[] = {
    {"syrup", "fav_calc_all_syrup.json"},   {"infusions", "fav_calc_infusions.json"},
    {"inhalers", "fav_calc_inhalers.json"}, {"vials", "fav_calc_injections.json"},
    {"drops", "fav_calc_drops.json"},       {"sachets", "fav_calc_sachets.json"},
    {"supp", "fav_calc_supp.json"}};

// A missing field reads as an empty text, which matches no word in the table and so leads to no
// file.
QString favouriteTextOf(const Json& record, const char* key) {
    return record.is_object() && record.contains(key) ? json::displayText(record[key]) : QString();
}

} // namespace

const std::vector<QString>& multiDrugFavouriteFiles() {
    static const std::vector<QString> files = [] {
        std::vector<QString> out;
        for (const FormFile& f : kFiles)
            out.push_back(QString::fromLatin1(f.file));
        return out;
    }();
    return files;
}

QString multiDrugFavouriteFileOf(const QString& sourceFile) {
    for (const FormFile& f : kFiles) {
        if (sourceFile.contains(QLatin1String(f.word)))
            return QString::fromLatin1(f.file);
    }
    return {};
}

QString multiDrugFavouriteFileFor(const Json& allDrugs, const QString& tradeName) {
    const Json* record = recordByTradeName(allDrugs, tradeName);
    return record ? multiDrugFavouriteFileOf(favouriteTextOf(*record, "sourceFile")) : QString();
}

// Stops at the first failure and returns its message; files created before it stay in place.
Status ensureMultiDrugFavourites() {
    const QString folder = Paths::documents() + QStringLiteral("/favorites");
    if (!QDir().mkpath(folder))
        return Failure{QStringLiteral("Cannot create ") + folder};
    for (const QString& name : multiDrugFavouriteFiles()) {
        QString error;
        if (!FavouritesFile(name).ensureExists(&error))
            return Failure{error};
    }
    return {};
}

bool isMultiDrugFavourite(const QString& name) {
    for (const QString& file : multiDrugFavouriteFiles()) {
        const FavouritesFile::Contents c = FavouritesFile(file).load();
        if (c.state == FavouritesFile::State::Unreadable)
            return false;
        if (c.contains(name))
            return true;
    }
    return false;
}

QStringList fetchMultiDrugFavourites() {
    QStringList out;
    for (const QString& file : multiDrugFavouriteFiles()) {
        const FavouritesFile::Contents c = FavouritesFile(file).load();
        // Names gathered from earlier files are still returned, so a short list does not prove
        // that the later files are empty.
        if (c.state == FavouritesFile::State::Unreadable)
            break;
        out << c.names();
    }
    return out;
}

// "N/A" stands only for a missing record; a record without an active name gives an empty text.
QString favouriteActiveName(const Json& allDrugs, const QString& name) {
    const Json* record = recordByTradeName(allDrugs, name);
    return record ? favouriteTextOf(*record, kActiveName) : QStringLiteral("N/A");
}

QStringList filterMultiDrugFavourites(const QStringList& favourites, const QString& text, bool activeNames,
                                      const Json& allDrugs) {
    if (text.isEmpty())
        return favourites;
    QStringList out;
    for (const QString& name : favourites) {
        const Json* record = recordByTradeName(allDrugs, name);
        // A favourite whose drug is not in allDrugs is listed while the filter is empty but drops
        // out as soon as text is typed, even if its own name would match.
        if (!record)
            continue;
        const QString field = activeNames ? favouriteTextOf(*record, kActiveName) : name;
        if (field.contains(text, Qt::CaseInsensitive))
            out << name;
    }
    return out;
}

std::optional<Json> favouriteDrug(const Json& allDrugs, const QString& name) {
    const Json* record = recordByTradeName(allDrugs, name);
    if (!record)
        return std::nullopt;
    Json drug = Json::object();
    // Copies only these fields, and leaves an absent one out instead of writing null, so later
    // code can still test for "conc" with contains.
    for (const char* key : {kTradeName, kActiveName, "conc", "sourceFile"}) {
        if (record->contains(key))
            drug[key] = (*record)[key];
    }
    return drug;
}

} // namespace tolvanex::dose
