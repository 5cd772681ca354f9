#include "core/dose/inhalerrule.h"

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

QString noMaxLine(const QString& key) {
    return key + QStringLiteral(": Error: No valid maximum dose (Max) for this drug, dose not calculated.");
}

QString maxBelowOneLine(const QString& key, double max, const char* one) {
    return key + QStringLiteral(": Error: The maximum dose (Max ") + QString::number(max) +
           QStringLiteral(") is below one ") + QLatin1String(one) + QStringLiteral(", dose not calculated.");
}

} // namespace

std::optional<double> inhalerMax(const Json& record) {
    if (!record.is_object() || !record.contains("Max") || !record["Max"].is_number())
        return std::nullopt;
    const double max = record["Max"].get<double>();
    if (!std::isfinite(max) || max <= 0)
        return std::nullopt;
    return max;
}

DoseResult calculateDosageInhalers(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    if (auto stop = checkWeight(inputs, mode))
        return *stop;
    const std::optional<double> max = inhalerMax(record);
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
            out.line(noMaxLine(key), entry);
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
        double v = std::min(factor * d.low, *max);
        if (v < 1) {
            // One unit is the smallest dose given; it must not exceed Max either.
            if (*max < 1) {
                out.line(maxBelowOneLine(key, *max, unit ? unit->one : "inhalation"), entry);
                continue;
            }
            v = 1;
        }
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
