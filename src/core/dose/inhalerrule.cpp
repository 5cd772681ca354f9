#include "core/dose/inhalerrule.h"

#include "core/dose/doselimits.h"
#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"
#include "core/text/numberformat.h"

#include <algorithm>
#include <cmath>

namespace tolvanex::dose {

namespace {

QString n2(double value) {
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
    for (const DosingEntry& e : dosingEntries(record, {"Max"})) {
        if (!e.value->is_object())
            continue;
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
            const bool lower = unit->spanLowerCase;
            const double first = std::min(factor * d.low, *max);
            const double last = std::min(factor * d.high, *max);
            out.line(key + (lower ? QStringLiteral(": dose: ") : QStringLiteral(": Dose: ")) + n2(first) +
                         QStringLiteral(" to ") + n2(last) + QStringLiteral(" ") + word +
                         (lower ? QStringLiteral(", notes: ") : QStringLiteral(", Notes: ")) + notes,
                     entry);
            continue;
        }
        // One unit is the smallest single dose; where Max is below it, no dose can be shown.
        const std::optional<double> limited = limitSingleDose(factor * d.low, *max);
        if (!limited) {
            out.line(maxBelowOneUnitLine(key, *max, QLatin1String(unit ? unit->one : "inhalation")), entry);
            continue;
        }
        const double v = *limited;
        if (unit)
            out.line(key + QStringLiteral(": dose: ") + n2(v) + QStringLiteral(" ") + word +
                         QStringLiteral(", notes: ") + notes,
                     entry);
        else
            out.line(key + QStringLiteral(": Dose: ") + n2(v) + QStringLiteral(" inhalations, Notes: ") +
                         notes,
                     entry);
    }
    return out.take();
}

} // namespace tolvanex::dose
