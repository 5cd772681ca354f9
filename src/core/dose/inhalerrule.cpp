#include "core/dose/inhalerrule.h"

#include "core/dose/doselimits.h"
#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"

namespace tolvanex::dose {

namespace {

struct InhalerUnit {
    const char* unit;
    bool perKg;                 // the dose is per kilogram of weight
    const char* word;           // written after the value
    const char* one;            // one unit, as the notes name it
    const char* many;           // several, as the notes name them
    bool spanLowerCase = false; // its span line reads "dose"/"notes" (every other one "Dose"/"Notes")
    bool volume = false;        // a volume, limited by Max only; a count starts at one unit
};

// The units with a span form; any other unit is read as one number and named "inhalations".
constexpr InhalerUnit kUnits[] = {
    {"inhalations/kg", true, "inhalations", "inhalation", "inhalations", true},
    {"inhalations", false, "inhalations", "inhalation", "inhalations"},
    {"actuation", false, "actuation", "actuation", "actuations"},
    {"puffs", false, "puffs", "puff", "puffs"},
    {"ml/kg", true, "ml", "ml", "ml", false, true},
    {"ml", false, "ml", "ml", "ml", false, true},
};
constexpr InhalerUnit kReadAsInhalations = {"", false, "inhalations", "inhalation", "inhalations"};

const InhalerUnit* knownUnit(const QString& unit) {
    for (const InhalerUnit& u : kUnits) {
        if (unit == QLatin1String(u.unit))
            return &u;
    }
    return nullptr;
}

CountedUnit countedUnitOf(const InhalerUnit& u) {
    const QString word = QLatin1String(u.word);
    return {word, word, QLatin1String(u.one), QLatin1String(u.many), 2, false, u.volume};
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
        const InhalerUnit& u = unit ? *unit : kReadAsInhalations;
        const ExactNumber factor = u.perKg ? w : ExactNumber::fraction(1, 1);
        const CountedDose c = countedDose(key, factor * d.low, factor * d.high, d.span, max, countedUnitOf(u),
                                          u.perKg ? FromWeight : FromEntryOnly);
        if (c.instead) {
            out.line(*c.instead, entry);
            continue;
        }
        // A known unit's single dose reads "dose"/"notes", the one read as inhalations "Dose"/"Notes";
        // a span reads "Dose"/"Notes" but for inhalations per kilogram.
        out.dose(key, c.figures, c.word, notes, entry, d.span ? u.spanLowerCase : unit != nullptr);
    }
    return out.take();
}

} // namespace tolvanex::dose
