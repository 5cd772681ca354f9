#pragma once

// The pieces every dose rule reads the same way: dose texts (one number or a span), the age spans of
// range tables, the age note of an age-limited entry and the walk over a record's dosing entries.

#include "core/dose/exactnumber.h"
#include "core/dose/resultlines.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace tolvanex::dose {

// A decimal number as the calculator files write it ("15", "0.5", " 2.5 "). Anything else, and any value
// that is not finite ("nan", "inf", "1e400"), is no number.
std::optional<double> readDecimal(const QString& text);

// A dose text: one number, or a span when the text holds "-", ":" or "to" (split at each of them, every
// piece trimmed). A piece that is no number counts as 0, and a dose with a 0 or a negative in it is
// invalid.
struct DoseText {
    bool span = false;
    // The one number, or the first piece of a span, and the last piece (equal to low for one number),
    // each the decimal its text writes.
    ExactNumber low;
    ExactNumber high;
    bool valid = false;
};
DoseText parseDoseText(const QString& text);
// Read whole as one number, never as a span (the "mg" branches).
DoseText parseSingleDose(const QString& text);

// Age spans of a range table ("from:to", ":to", "from:", "from"), in whole months, ends included.
bool spanCovers(const QString& span, int ageMonths);

// An entry's dose text as the calculator file has it (a number written as a JSON number counts as its
// text), and its notes ("" when absent).
QString doseTextOf(const Json& entry);
QString notesOf(const Json& entry);
QString unitOf(const Json& entry); // a null QString when "unit" is absent, so it equals no tested unit

// The note of an entry whose "age_specific" is "yes", written into lines; nothing otherwise. Its pieces
// are ",\n Is it Age specific ? : Yes", ", Age range: R" and the range's reading in words
// (" (for age below 2 years)"), each closed by pieceEnd (the all-drugs copies of some rules end them with
// "\n"); " Is it Age specific ? :" and ", Age range:" are labels where they start a line, the reading is
// the line's age note.
void writeAgeNote(DoseLines& out, const Json& entry, const QString& pieceEnd);
// The same note as text.
QString ageNote(const Json& entry, const QString& lineEnd = QString());
// "2y" -> "2 years", "6m" -> "6 months", "1y6m" -> "1 years6 months": the bound as the note shows it.
QString ageBoundText(QString bound);

// The record's members in file order without the three information texts and without any extra keys the
// form's rule drops ("Max", "is_vial"). Values that are not objects stay in: each rule says what it does.
struct DosingEntry {
    QString key;
    const Json* value;
};
std::vector<DosingEntry> dosingEntries(const Json& record, const std::vector<std::string>& extraDropped = {});
// The same without the members that are not objects: the entries a rule works a dose out for.
std::vector<DosingEntry> dosingObjects(const Json& record, const std::vector<std::string>& extraDropped = {});

inline constexpr char kPrecautions[] = "Precautions";
inline constexpr char kContraindications[] = "Contraindications";
inline constexpr char kG6pd[] = "G6PD Deficiency";

} // namespace tolvanex::dose
