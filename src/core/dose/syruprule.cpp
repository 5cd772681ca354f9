#include "core/dose/syruprule.h"

#include "core/dose/dosefigures.h"
#include "core/dose/doselimits.h"
#include "core/dose/dosetext.h"

namespace tolvanex::dose {

namespace {

// The range branch: the dose text of the last span that covers the age, shown unchanged.
QString rangePart(const QString& key, const Json& entry, int ageMonths) {
    if (!entry.contains("range") || !entry["range"].is_object())
        return QString();
    const Json& table = entry["range"];
    const QString notes = notesOf(entry);
    QString found;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (!spanCovers(json::toQString(it.key()), ageMonths))
            continue;
        found = key + QStringLiteral(": ") + json::displayText(it.value());
        if (!notes.isEmpty())
            found += QStringLiteral(", notes: ") + notes;
    }
    if (found.isNull())
        return key + QStringLiteral(": No matching age range found\n\n");
    return found + QStringLiteral("\n\n");
}

// What tells the syrup family's rules apart: the all-syrups rule reads range tables, the vitamin rule
// writes two of its lines in lower case, and the all-drugs copies of the category and vitamin rules end
// every line and age-note piece with a line break of its own.
struct SyrupStyle {
    bool rangeTables = false;
    bool lowerMlKgSingle = false; // "dose"/"notes" for one number of "ml/kg"
    bool lowerOtherSpan = false;  // "dose"/"notes" for a span of any other unit
    bool ownLineBreaks = false;   // in the all-drugs form
};

QString doseLine(const QString& key, bool lower, const QString& value, const QString& notes) {
    return key + (lower ? QStringLiteral(": dose: ") : QStringLiteral(": Dose: ")) + value +
           (lower ? QStringLiteral(" ml, notes: ") : QStringLiteral(" ml, Notes: ")) + notes;
}

// The dose line of a volume (one number, or a span's two ends), or the line in place of one it cannot show,
// naming what the volume was worked out from.
QString volumeLine(const QString& key, bool lower, const ExactNumber& low, const ExactNumber& high, bool span,
                   const QString& notes, unsigned sources) {
    const DoseFigures f = doseFigures(low, high, span, 1);
    if (!f.ok())
        return figureFaultLine(key, f.fault, 1, QStringLiteral("ml"), sources);
    return doseLine(key, lower, f.text, notes);
}

struct EntryOutcome {
    QString text;  // appended to the result
    QString alert; // page mode: a snack bar
};

EntryOutcome entryLine(const QString& key, const Json& entry, const DoseInputs& in, DoseMode mode,
                       const SyrupStyle& style) {
    const QString unit = unitOf(entry);
    const QString notes = notesOf(entry);
    const ExactNumber& w = in.weight;
    auto invalid = [&]() -> EntryOutcome {
        const QString message = invalidDoseMessage(key);
        if (mode == DoseMode::Page)
            return {QString(), message};
        return {message + QStringLiteral("\n"), QString()};
    };

    QString part;
    if (style.rangeTables && isRangeEntry(entry)) {
        // The all-drugs page has no age dialog: without an age the lookup would answer for a newborn.
        if (mode == DoseMode::AllDrugs && !in.ageGiven)
            part = missingAgeLine(key) + QStringLiteral("\n\n");
        else
            part = rangePart(key, entry, in.ageInMonths());
    } else if (unit == QLatin1String("mg")) {
        const DoseText d = parseSingleDose(doseTextOf(entry));
        if (!d.valid)
            return invalid();
        if (!usableConcentration(in.concentration))
            part = invalidConcentrationLine(key);
        else
            part = volumeLine(key, false, d.low / ExactNumber(*in.concentration), d.low, false, notes,
                              FromStrength);
    } else {
        const DoseText d = parseDoseText(doseTextOf(entry));
        if (!d.valid)
            return invalid();
        if (unit == QLatin1String("ml/kg")) {
            part = volumeLine(key, d.span || style.lowerMlKgSingle, w * d.low, w * d.high, d.span, notes,
                              FromWeight);
        } else if (!usableConcentration(in.concentration)) {
            part = invalidConcentrationLine(key);
        } else {
            const ExactNumber c(*in.concentration);
            part = volumeLine(key, !d.span || style.lowerOtherSpan, w * d.low / c, w * d.high / c, d.span,
                              notes, FromWeight | FromStrength);
        }
    }
    const bool ownBreaks = style.ownLineBreaks && mode == DoseMode::AllDrugs;
    const QString lineEnd = ownBreaks ? QStringLiteral("\n") : QString();
    return {part + lineEnd + ageNote(entry, lineEnd) + QStringLiteral("\n\n"), QString()};
}

DoseResult runSyrupRule(const Json& record, const DoseInputs& inputs, DoseMode mode,
                        const SyrupStyle& style) {
    if (auto stop = checkWeight(inputs, mode))
        return *stop;
    DoseResult result;
    for (const DosingEntry& e : dosingObjects(record)) {
        EntryOutcome out = entryLine(e.key, *e.value, inputs, mode, style);
        result.text += out.text;
        if (!out.alert.isEmpty())
            result.alerts << out.alert;
    }
    return result;
}

} // namespace

bool isRangeEntry(const Json& entry) {
    return entry.is_object() && entry.contains("unit") && entry["unit"] == "" && entry.contains("dose") &&
           entry["dose"] == "range";
}

bool syrupNeedsAge(const Json& record) {
    for (const DosingEntry& e : dosingEntries(record)) {
        if (isRangeEntry(*e.value))
            return true;
    }
    return false;
}

DoseResult calculateDosageAllSyrup(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    SyrupStyle style;
    style.rangeTables = true;
    return runSyrupRule(record, inputs, mode, style);
}

DoseResult calculateDosage(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    SyrupStyle style;
    style.ownLineBreaks = true;
    return runSyrupRule(record, inputs, mode, style);
}

DoseResult calculateDosageVitamins(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    SyrupStyle style;
    style.lowerMlKgSingle = true;
    style.lowerOtherSpan = true;
    style.ownLineBreaks = true;
    return runSyrupRule(record, inputs, mode, style);
}

} // namespace tolvanex::dose
