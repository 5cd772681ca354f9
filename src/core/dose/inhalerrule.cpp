#include "core/dose/inhalerrule.h"

#include "core/dose/doselimits.h"
#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"

#include <algorithm>

namespace tolvanex::dose {

namespace {

struct InhalerUnit {
    const char* unit;
    bool perKg;                 // the dose is per kilogram of weight
    const char* word;           // written after the value
    const char* one;            // one unit, as the error for a Max below it names it
    bool spanLowerCase = false; // its span line reads "dose"/"notes" (every other one "Dose"/"Notes")
    bool volume = false;        // a volume, limited by Max only; a count starts at one unit
};

// The units with a span form; any other unit is read as one number and named "inhalations".
constexpr InhalerUnit kUnits[] = {
    {"inhalations/kg", true, "inhalations", "inhalation", true},
    {"inhalations", false, "inhalations", "inhalation"},
    {"actuation", false, "actuation", "actuation"},
    {"puffs", false, "puffs", "puff"},
    {"ml/kg", true, "ml", "ml", false, true},
    {"ml", false, "ml", "ml", false, true},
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
    const std::optional<ExactNumber> max = recordMax(record);
    const ExactNumber& w = inputs.weight;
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
        const bool perKg = unit && unit->perKg;
        const ExactNumber factor = perKg ? w : ExactNumber::fraction(1, 1);
        const unsigned sources = perKg ? FromWeight : FromEntryOnly;
        const QString word = QLatin1String(unit ? unit->word : "inhalations");
        if (d.span) {
            out.figures(key,
                        doseFigures(std::min(factor * d.low, *max), std::min(factor * d.high, *max), true, 2),
                        2, word, notes, entry, sources, unit->spanLowerCase);
            continue;
        }
        // A volume is what was worked out, up to Max. For a count one unit is the smallest single dose;
        // where Max is below it, no dose can be shown, and a dose raised to it says so.
        const ExactNumber exact = factor * d.low;
        const std::optional<LimitedDose> limited =
            unit && unit->volume ? std::optional(LimitedDose{std::min(exact, *max), false})
                                 : limitSingleDose(exact, *max);
        if (!limited) {
            out.line(maxBelowOneUnitLine(key, *max, QLatin1String(unit ? unit->one : "inhalation")), entry);
            continue;
        }
        // A known unit's single dose reads "dose"/"notes", the one read as inhalations "Dose"/"Notes".
        const DoseFigures f = doseFigure(limited->value, 2);
        if (limited->raised && f.ok())
            out.dose(key, f.text,
                     word + raisedToOneNote(exact, exact, false, word,
                                            QLatin1String(unit ? unit->one : "inhalation")),
                     notes, entry, unit != nullptr);
        else
            out.figures(key, f, 2, word, notes, entry, sources, unit != nullptr);
    }
    return out.take();
}

} // namespace tolvanex::dose
