#include "core/dose/inhalerrule.h"

#include "core/dose/doselimits.h"
#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"
#include "core/text/numberformat.h"

#include <algorithm>
#include <cmath>

namespace tolvanex::dose {

namespace {

QString inhalerN2(double value) {
    return formatFixed(value, 2);
}

struct InhalerUnit {
    const char* unit;
    bool perKg;                 // the dose is per kilogram of weight
    const char* word;           // written after the value
    const char* one;            // one unit, as the error for a Max below it names it
    bool spanLowerCase = false; // its span line reads "dose"/"notes" (every other one "Dose"/"Notes")
};

// The units with a span form; any other unit is read as one number and named "inhalations".
constexpr InhalerUnit kUnits[] = {
    {"inhalations/kg", true, "inhalations", "inhalation", true},
    {"inhalations", false, "inhalations", "inhalation"},
    {"actuation", false, "actuation", "actuation"},
    {"puffs", false, "puffs", "puff"},
    {"ml/kg", true, "ml", "ml"},
    {"ml", false, "ml", "ml"},
};

const InhalerUnit* knownUnit(const QString& unit) {
    for (const InhalerUnit& u : kUnits) {
        if (unit == QLatin1String(u.unit))
            return &u;
    }
    return nullptr;
}

} // namespace

DoseResult calculateDosageInhalers(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    if (auto stop = checkWeight(inputs, mode))
        return *stop;
    const std::optional<double> max = recordMax(record);
    const double w = inputs.weight;
    EntryWriter out(mode);
    for (const DosingEntry& e : dosingObjects(record, {"Max"})) {
        const Json& entry = *e.value;
        const QString& key = e.key;
        const InhalerUnit* unit = knownUnit(unitOf(entry));
        const DoseText d = unit ? parseDoseText(doseTextOf(entry)) : parseSingleDose(doseTextOf(entry));
        if (!d.valid) {
            out.invalidDose(key);
            continue;
        }
        if (!max) {
            out.line(missingMaxLine(key), entry);
            continue;
        }
        const QString notes = notesOf(entry);
        const double factor = unit && unit->perKg ? w : 1.0;
        const QString word = QLatin1String(unit ? unit->word : "inhalations");
        if (d.span) {
            out.dose(key, doseValues(d, [&](double dose) { return inhalerN2(std::min(factor * dose, *max)); }), word,
                     notes, entry, unit->spanLowerCase);
            continue;
        }
        // One unit is the smallest single dose; where Max is below it, no dose can be shown.
        const std::optional<double> limited = limitSingleDose(factor * d.low, *max);
        if (!limited) {
            out.line(maxBelowOneUnitLine(key, *max, QLatin1String(unit ? unit->one : "inhalation")), entry);
            continue;
        }
        // A known unit's single dose reads "dose"/"notes", the one read as inhalations "Dose"/"Notes".
        out.dose(key, inhalerN2(*limited), word, notes, entry, unit != nullptr);
    }
    return out.take();
}

} // namespace tolvanex::dose
