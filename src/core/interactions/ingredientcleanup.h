#pragma once

// Turning the ingredient texts other pages hand over into names the interaction database can know:
// the text normalised, strengths cut off for the chips, texts joined by "&", "+", "," or "/" split into
// their ingredients, and each ingredient read by the vocabulary (ingredientvocabulary.h), which finds the
// database's names and the synonyms in it and sorts what is left. The never-drug words, spellings and
// ingredient synonyms are data: ingredientwords.json, each group with the reason it is there.

#include "core/interactions/ingredientvocabulary.h"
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
// letter belong to the name ("b12", "d3") and stay, also before a pack word ("b12 vial"); a number is
// taken off a word only with its unit joined to it ("paracetamol500mg"). Expects lower case. Blanks and
// hyphens at either end go too ("5ml-"), runs of blanks become one, and a text without a letter becomes
// empty.
QString removeConcentration(const QString& text);

// Replaces every strength in the text, also one with a "/" unit ("40 mg/ml", "1 g/vial", "120mg/5ml"), by
// a blank; a "/" between two names stays. Runs before a text is split at "/". Expects lower case.
QString removeStrengths(const QString& text);

// Lower-case synonym → replacement. The paracetamol table is consulted first.
const QHash<QString, QString>& paracetamolSynonyms();
const QHash<QString, QString>& vitaminSynonyms();

// A selection entry's chip label: the canonical vitamin name when the entry, without "(" and ")" and in
// lower case, is a key of the vitamin table; else the entry itself.
QString vitaminLabel(const QString& entry);

// One handed-over text → its ingredient names: normalised and freed of its strengths, split at "&", "+",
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
// loses its strength, is split into its ingredients, and each ingredient is read by the vocabulary: the
// names found in it take its place (a name that is the whole ingredient remembers the ingredient as
// received), what is left holding a word of its own stays as one rest, which rests collects (the only
// names a check may match by similarity), and a rest of salt words alone stays as it is, to be
// unresolved. Repeated names are dropped, keeping the first. With products, each name takes the
// products of the entry it came from. A name read otherwise than the data writes it is remembered in the
// memory's readings, with what the text said, and that text is added to read; a text the user matched
// in the review stands for the user's match instead.
QStringList checkTimeCleanUp(const QStringList& selection, const IngredientVocabulary& vocabulary,
                             InteractionMemory& memory, ProductsOfNames* products = nullptr,
                             QSet<QString>* rests = nullptr, QStringList* read = nullptr);

// Drops repeated texts, keeping the first occurrence of each.
QStringList withoutRepeats(const QStringList& texts);

} // namespace tolvanex
