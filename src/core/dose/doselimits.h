#pragma once

// The limits a dose rule works within, shared by the forms whose records carry a "Max" (the most units
// in one dose): reading it, capping a value at it, raising a single dose to one unit without ever lifting
// it above it, and the error lines a rule writes in place of a dose it cannot work out.

#include "core/dose/exactnumber.h"
#include "core/dose/resultlines.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <optional>

namespace tolvanex::dose {

// The record's "Max" when it is a number above 0 (written 2.0 or 2); anything else is no limit to work with.
std::optional<ExactNumber> recordMax(const Json& record);

// A single dose after its limits: at most max, then at least one unit. Nothing when max is below one unit,
// where raising the dose to one unit would lift it above max.
struct LimitedDose {
    ExactNumber value;
    bool raised = false; // the dose worked out below one unit and was raised to one
};
std::optional<LimitedDose> limitSingleDose(const ExactNumber& value, const ExactNumber& max);

// What follows the unit of a count raised to one whole unit, so the line never doubles a dose silently:
// " (the dose works out at 0.50 supp; raised to one whole suppository)". `exactLow` and `exactHigh` are
// the dose as worked out (one value, or a span's two ends), `word` the unit as the line writes it and
// `one` the name of one unit.
QString raisedToOneNote(const ExactNumber& exactLow, const ExactNumber& exactHigh, bool span,
                        const QString& word, const QString& one);

// The line in place of a dose that needs the record's "Max" when the record has none.
DoseLine missingMaxLine(const QString& key);
// The line in place of a single dose when "Max" is below one unit; unit is the unit's name ("sachet").
DoseLine maxBelowOneUnitLine(const QString& key, const ExactNumber& max, const QString& unit);
// The line in place of a dose that is answered by the child's age when no age was given.
DoseLine missingAgeLine(const QString& key);
// The page's message for the same case.
inline constexpr char kMissingAge[] =
    "Error: Please enter the patient's age (years and months) for this drug.";

} // namespace tolvanex::dose
