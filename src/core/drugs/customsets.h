#pragma once

// Custom drug sets: the files the two drug searches keep a set's notes in, the checks on a typed set
// name, and the price total of a set. A stored set file holds only the notes text as UTF-8 (also behind
// the ".json" of the Egyptian files); nothing here writes a JSON structure into it.

#include "core/base/result.h"
#include "core/drugs/drugdataset.h"
#include "core/interactions/interactionchecker.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace tolvanex::customsets {

// What differs between the two pages' sets.
struct SetKind {
    DrugCountry country = DrugCountry::Egypt;
    QString folder;        // "custom" / "customKSA", inside the documents folder
    QString extension;     // ".json" / ".txt"
    std::string nameKey;   // "Name" / "Trade Name"
    std::string activeKey; // "Active_Ingredient" / "Scientific Name"
    std::string priceKey;  // "Price" / "Public price"
};
const SetKind& setKind(DrugCountry country);

// <documents>/custom or <documents>/customKSA.
QString setFolder(DrugCountry country);

// Why a typed set name or new file name cannot be used, or empty when it can. A name must stay a
// single entry of its folder: no path separators, not "." or "..", none of the characters Windows
// refuses (< > : " | ? * and control characters), no trailing full stop or blank, and no device name
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an extension). Empty names are the callers' own
// message and are not checked here.
QString nameProblem(const QString& name);

inline const QString kNameTakenRenameText =
    QStringLiteral("A file with that name already exists. Please choose a different name.");

// The label of a listed entry: the part of its path after the last "/", up to the first ".".
QString setLabel(const QString& path);

// The set folder's direct entries (files and folders, any extension) as paths, without the state-file
// writer's temporary files; empty when the folder does not exist. A folder that exists but cannot be
// read is a failure.
Result<QStringList> listSets(DrugCountry country);

// The answer of a set write: called at once for a refusal of the name, else once the set's writer has
// written or refused it, on context's thread (never when context is gone by then).
using SetAnswer = std::function<void(const Result<QString>& written)>;

// The three checks of "Save Set" in order, then the write through the state-file writer, under the
// set's lock: the name is found free and the file made in one step, so a set another window or
// program made meanwhile is never overwritten; the temporary and lock files that writers cut short
// left in the folder are cleared there too, each under its own lock. The failure carries the text to
// show; the answer gives the path.
struct SaveTexts {
    QString emptyName, emptySet, nameTaken;
};
const SaveTexts& saveTexts(DrugCountry country);
void saveNewSet(DrugCountry country, const QString& name, bool setEmpty, const QString& notes,
                QObject* context, SetAnswer answer);

Result<QString> readSet(const QString& path);
// Replaces the text of a set opened with the text opened, under the set's lock: refused, with the file
// left as it stands, when the set was changed, renamed or deleted since it was opened, so another
// window's or program's work is never written over. The answer gives the path.
inline const QString kChangedSinceOpenedText =
    QStringLiteral("This set was changed in another window or program after you opened it, so your "
                   "text was not saved. Copy your text, close this set and open it again.");
inline const QString kGoneSinceOpenedText =
    QStringLiteral("This set was renamed or deleted after you opened it, so your text was not saved.");
void rewriteSet(const QString& path, const QString& opened, const QString& text, QObject* context,
                SetAnswer answer);
// Moves the file to <its folder>/<newName>; refuses names nameProblem() refuses, an empty name and an
// existing target. Gives the new path. Takes the set's lock, so a save of the set under way is never
// put back under the old name.
Result<QString> renameSet(const QString& path, const QString& newName);
// Deletes one set file; a folder only when it is empty, never with what it holds.
inline const QString kFolderNotEmptyText =
    QStringLiteral("This is a folder with files in it. Only set files can be deleted here.");
Result<void> deleteSet(const QString& path);

// The notes a set dialog opens with: the names in order, joined by a blank line.
QString namesNotes(const QStringList& names);

// The hand-over to the interaction checker: the active ingredients in set order without empties, "."
// and repeats, and every record's name mapped to its ingredient value as it stands (a null text when
// absent).
InteractionHandOver interactionHandOver(DrugCountry country, const std::vector<Json>& records);

struct PriceLine {
    QString name;
    Json price;       // as the record holds it; null when absent
    int quantity = 1; // never below 1
};
std::vector<PriceLine> priceLines(DrugCountry country, const std::vector<Json>& records);
// The subtitle of a line: "Price: " and the price as the data set writes it, marked when it has none or
// cannot be read for certain (it then counts 0; see core/drugs/price.h).
QString priceSubtitle(const PriceLine& line);
double priceTotal(const std::vector<PriceLine>& lines);
// "The total price is " and the total with two decimals, a tie upwards.
QString totalText(double total);

} // namespace tolvanex::customsets
