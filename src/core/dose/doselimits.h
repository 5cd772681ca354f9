#pragma once

// The limits a dose rule works within, shared by the forms whose records carry a "Max" (the most units
// in one dose): reading it, capping a value at it, raising a single dose to one unit without ever lifting
// it above it, and the error lines a rule writes in place of a dose it cannot work out.

#include "core/json/jsonutil.h"

#include <QString>
#include <optional>

namespace tolvanex::dose {

// The record's "Max" when it is a number above 0 (written 2.0 or 2); anything else is no limit to work with.
std::optional<double> recordMax(const Json& record);

// A single dose after its limits: at most max, then at least one unit. Nothing when max is below one unit,
// where raising the dose to one unit would lift it above max.
std::optional<double> limitSingleDose(double value, double max);

// The line in place of a dose that needs the record's "Max" when the record has none.
QString missingMaxLine(const QString& key);
// The line in place of a single dose when "Max" is below one unit; unit is the unit's name ("sachet").
QString maxBelowOneUnitLine(const QString& key, double max, const QString& unit);
// The line in place of a dose that is answered by the child's age when no age was given.
QString missingAgeLine(const QString& key);
// The page's message for the same case.
inline constexpr char kMissingAge[] =
    "Error: Please enter the patient's age (years and months) for this drug.";

} // namespace tolvanex::dose
