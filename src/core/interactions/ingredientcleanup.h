#pragma once

// Turning the ingredient texts other pages hand over into names the interaction database can know:
// strengths and units cut off, texts joined by "&", "+", "," or "/" split into their ingredients,
// multi-word texts the database does not know split into words, paracetamol and vitamin synonyms
// replaced by their canonical names.

#include "core/interactions/interactiondatabase.h"
#include "core/interactions/interactionmemory.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tolvanex {

// The checker's only normalisation: lower case, nothing trimmed.
QString normalizeString(const QString& text);

// Cuts a strength off the end ("500mg", "5mg/5ml", a bare trailing number), a whole-number strength with
// a pack word anywhere ("1 g ampoule"), turns a remaining slash into " + " and trims. Digits joined to a
// letter without a unit after them belong to the name ("b12", "d3") and stay. Expects lower case.
QString removeConcentration(const QString& text);

// Lower-case synonym → replacement. The paracetamol table is consulted first.
const QHash<QString, QString>& paracetamolSynonyms();
const QHash<QString, QString>& vitaminSynonyms();
bool isSynonymKey(const QString& lowerName);

// A selection entry's chip label: the canonical vitamin name when the entry, without "(" and ")" and in
// lower case, is a key of the vitamin table; else the entry itself.
QString vitaminLabel(const QString& entry);

// One handed-over text → its ingredient names: split at "&", "+", "," and "/", each piece lower-cased and
// freed of its strength; pieces left empty are dropped.
QStringList splitIngredients(const QString& text);

// The page's first selection from its handed-over texts; each name is remembered as received.
QStringList openingCleanUp(const QStringList& activeIngredients, InteractionMemory& memory);

// A synonym's canonical name (or the name unchanged), remembering what each stands for.
QString replaceDrugName(const QString& name, InteractionMemory& memory);

// The first step of a check. Entries picked from the database list stay as they are. Every other entry
// loses its strength and is split into its ingredients; an ingredient that is neither a database name nor
// a synonym key is split further into its words (at blanks and hyphens); each name then goes through
// replaceDrugName. Repeated names are dropped, keeping the first.
QStringList checkTimeCleanUp(const QStringList& selection, const InteractionDatabase& database,
                             InteractionMemory& memory);

// Drops repeated texts, keeping the first occurrence of each.
QStringList withoutRepeats(const QStringList& texts);

} // namespace tolvanex
