#pragma once

// The limits a dose rule works within, shared by the forms whose records carry a "Max" (the most units
// in one dose) and the forms counted in whole units: reading "Max", the whole-unit rules of a count, and
// the error lines a rule writes in place of a dose it cannot work out.

#include "core/dose/exactnumber.h"
#include "core/dose/resultlines.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <optional>

namespace tolvanex::dose {

// The record's "Max" when it is a number above 0 (written 2.0 or 2); anything else is no limit to work with.
std::optional<ExactNumber> recordMax(const Json& record);

// How a form counts the figure a line shows: its word on the line ("sachets", "supp"; `wordForOne` after
// a whole figure of exactly 1: "1 drop"), one unit's name and its plural for the notes, its decimals,
// whether its figures are whole units (suppositories, drops per kilogram) and whether it is a volume
// (inhaler ml), which Max caps but nothing raises.
struct CountedUnit {
    QString word;
    QString wordForOne;
    QString one;  // "suppository"
    QString many; // "suppositories"
    int decimals = 2;
    bool whole = false;
    bool volume = false;
};

// The whole-unit rules, the same for one dose and for each end of a span, on every page and card:
// - a count never shows below one unit: a dose of two thirds of a unit or more is raised to one (whole
//   units are rounded to the nearest, a half up); below two thirds one whole unit would be more than
//   1.5 times the dose, so no figure shows, only a warning line with the dose worked out, that factor
//   and what to do;
// - Max caps every figure (a whole unit at the largest whole number not above it); a Max below one
//   unit gives no count at all;
// - a figure that differs from the dose worked out (at two decimals) names it and why: rounded, raised
//   or capped at the record's Max;
// - the figure as shown then passes the gate of every dose (dosefigures.h).
struct CountedDose {
    std::optional<DoseLine> instead; // the line in place of the dose
    QString figures;                 // "1.00", "1 to 2"
    QString word;                    // the unit's word as the line writes it, with the note of a departure
};
CountedDose countedDose(const QString& key, const ExactNumber& low, const ExactNumber& high, bool span,
                        const std::optional<ExactNumber>& max, const CountedUnit& unit, unsigned sources);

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
