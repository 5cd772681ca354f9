#pragma once

// Turning the ingredient texts other pages hand over into names the interaction database can know:
// strengths and units cut off, texts joined by "&", "+", "," or "/" split into their ingredients, salt
// and form words after a drug's name dropped, multi-word texts the database does not know split into
// words when one of them is a drug, paracetamol, vitamin and ingredient synonyms replaced by their
// canonical names. The salt words and ingredient synonyms are data: ingredientwords.json, each group with
// the reason it is there.

#include "core/interactions/interactiondatabase.h"
#include "core/interactions/interactionmemory.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tolvanex {

// The checker's only normalisation: lower case, nothing trimmed.
QString normalizeString(const QString& text);

// Cuts a strength off the end ("500mg", "5mg/5ml", a bare trailing number), a whole-number strength with
// a pack word anywhere ("1 g ampoule"), turns a remaining slash into " + " and trims. Digits joined to a
// letter without a unit after them belong to the name ("b12", "d3") and stay. Expects lower case.
// Blanks and hyphens at either end go too ("5ml-"), and a text without a letter becomes empty.
QString removeConcentration(const QString& text);

// Replaces every strength in the text, also one with a "/" unit ("40 mg/ml", "1 g/vial", "120mg/5ml"), by
// a blank; a "/" between two names stays. Runs before a text is split at "/". Expects lower case.
QString removeStrengths(const QString& text);

// Words that name the salt, ester or hydrate form of a drug ("potassium", "hydrochloride", "maleate").
const QSet<QString>& saltWords();
// The name without the salt words that follow a drug's name in it: "losartan potassium" is "losartan",
// "formoterol fumarate dihydrate" is "formoterol"; "potassium chloride" and "sodium valproate" stay, no
// drug's name standing before their salt word. Expects lower case.
QString withoutSaltWords(const QString& name);

// Lower-case synonym → replacement. The paracetamol table is consulted first.
const QHash<QString, QString>& paracetamolSynonyms();
const QHash<QString, QString>& vitaminSynonyms();
// Names the drug data sets use for a database name ("acetylsalicylic acid" → "aspirin"); consulted third.
const QHash<QString, QString>& ingredientSynonyms();
bool isSynonymKey(const QString& lowerName);

// A selection entry's chip label: the canonical vitamin name when the entry, without "(" and ")" and in
// lower case, is a key of the vitamin table; else the entry itself.
QString vitaminLabel(const QString& entry);

// One handed-over text → its ingredient names: lower-cased and freed of its strengths, split at "&", "+",
// "," and "/", each piece cleaned again; pieces left empty are dropped.
QStringList splitIngredients(const QString& text);

// Which products (handed-over texts, or names picked on their own) each name under check comes from.
using ProductsOfNames = QHash<QString, QSet<int>>;

// The page's first selection from its handed-over texts; each name is remembered as received. With
// products, each name records the handed-over texts it came from (equal texts, one product).
QStringList openingCleanUp(const QStringList& activeIngredients, InteractionMemory& memory,
                           ProductsOfNames* products = nullptr);

// A synonym's canonical name (or the name unchanged), remembering what each stands for.
QString replaceDrugName(const QString& name, InteractionMemory& memory);

// The first step of a check. Entries picked from the database list stay as they are. Every other entry
// loses its strength and is split into its ingredients; an ingredient that is neither a database name nor
// a synonym key loses the salt words after its drug's name, and a text of several words that is still
// unknown is split into its words (at blanks and hyphens, lone letters dropped) when one of them is a
// database name or synonym key, the other words kept together as one rest; each name then goes through
// replaceDrugName. Repeated names are dropped,
// keeping the first. With products, each name takes the products of the entry it came from.
QStringList checkTimeCleanUp(const QStringList& selection, const InteractionDatabase& database,
                             InteractionMemory& memory, ProductsOfNames* products = nullptr);

// Drops repeated texts, keeping the first occurrence of each.
QStringList withoutRepeats(const QStringList& texts);

} // namespace tolvanex
