#pragma once

// The rules of the disease screen that both prescription pages show: which condition names a query
// offers, the treatment text of a chosen condition and how its lines are styled, and the texts of the
// information and instructions dialogs.

#include "core/guides/prescriptions.h"
#include "core/json/jsonutil.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tolvanex {

// The text with its first character upper-cased and the rest unchanged.
QString capitalize(const QString& text);

// The names a query offers, in the order given. The query is taken as typed (not trimmed); both sides
// are compared in lower case. General search and Anywhere find the query anywhere in a name, Start
// only at its beginning. An empty query offers every name.
QStringList diseaseSuggestions(const QStringList& names, const QString& query, bool generalSearch,
                               bool searchFromBeginning);

// The key under which a chosen name is stored: the name itself when it is a key, else the name trimmed
// and capitalised when that is one. The capitalised form is what the data files use; a name taken
// from a file whose key starts in lower case is still found as it stands.
std::optional<QString> findConditionKey(const Prescriptions& prescriptions, const QString& name);
std::optional<QString> findConditionKey(const Json& object, const QString& name);

// What the treatment view shows for a chosen name: "Treatment for <key>:\n\n<prescription>", or
// "Treatment for <key> not found." with the trimmed, capitalised name.
QString treatmentTextFor(const Prescriptions& prescriptions, const QString& name);

// How a line of a treatment text is drawn, decided by its trimmed form (case-sensitive).
enum class TreatmentLineKind {
    Prescribed, // begins with "R/" or "R /"
    Heading,    // begins with "#"
    Plain,      // anything else, empty lines included
};
TreatmentLineKind treatmentLineKind(const QString& line);

struct TreatmentLine {
    QString text; // the whole line, untrimmed, followed by a line feed
    TreatmentLineKind kind = TreatmentLineKind::Plain;
};
// One entry per line of text (split at line feeds); none for an empty text.
QList<TreatmentLine> treatmentLines(const QString& text);

// What stands before the first "Reference:", or the whole text when there is none.
QString cutAtReference(const QString& text);

// The text of the information or the instructions dialog for the selected condition.
struct ReadingText {
    bool found = false; // false: the not-found dialog
    QString text;
};
// The information entry is a text; the instructions entry an object with a "content" text. An entry of
// another shape counts as absent.
ReadingText diseaseInfoText(const Json& info, const QString& selected);
ReadingText diseaseInstructionsText(const Json& instructions, const QString& selected);

inline const QString kSelectDiseaseFirstText = QStringLiteral("Please select a disease first");
inline constexpr int kSelectDiseaseFirstMs = 2000;
inline const QString kDisclaimerTitle = QStringLiteral("Disclaimer");
inline const QString kDisclaimerText =
    QStringLiteral("The prescription is only for guidance, and further examination may require dosage or "
                   "drug modifications.");

// The selection each prescription page family remembers for the whole run: a screen opens with the
// family's last choice and keeps its own from then on, so two open screens never act on each other's
// condition; every choice is remembered for the next screen. Touched on the UI thread only; nothing
// resets it.
struct DiseaseSelection {
    QString globalSelectedDisease; // the condition the heart, info, instructions and image search use
    bool globalDiseaseSearchFromBeginning = true; // " Start" (true) or " Anywhere"
};
inline DiseaseSelection globalEgyptDiseaseSelection;
inline DiseaseSelection globalSaudiDiseaseSelection;
inline DiseaseSelection& diseaseSelection(PrescriptionCountry country) {
    return country == PrescriptionCountry::Saudi ? globalSaudiDiseaseSelection : globalEgyptDiseaseSelection;
}

} // namespace tolvanex
