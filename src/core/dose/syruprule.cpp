#include "core/dose/syruprule.h"

#include "core/dose/dosefigures.h"
#include "core/dose/doselimits.h"
#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"

namespace tolvanex::dose {

namespace {

// The range branch: the dose text of the last span that covers the age, shown unchanged, and a blank line.
DoseLine rangeLine(const QString& key, const Json& entry, int ageMonths) {
    if (!entry.contains("range") || !entry["range"].is_object())
        return {};
    const Json& table = entry["range"];
    const QString notes = notesOf(entry);
    std::optional<DoseLine> found;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (!spanCovers(json::toQString(it.key()), ageMonths))
            continue;
        found = keyedLine(key, json::displayText(it.value()));
        if (!notes.isEmpty())
            found->text += QStringLiteral(", notes: ") + notes;
    }
    DoseLine line = found.value_or(keyedLine(key, QStringLiteral("No matching age range found")));
    line.text += QStringLiteral("\n\n");
    return line;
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

// The dose line of a volume (one number, or a span's two ends), or the line in place of one it cannot show,
// naming what the volume was worked out from.
void volumeLine(EntryWriter& out, const QString& key, bool lower, const ExactNumber& low,
                const ExactNumber& high, bool span, const Json& entry, unsigned sources) {
    out.figures(key, doseFigures(low, high, span, 1), 1, QStringLiteral("ml"), notesOf(entry), entry, sources,
                lower);
}

void entryLine(EntryWriter& out, const QString& key, const Json& entry, const DoseInputs& in, DoseMode mode,
               const SyrupStyle& style) {
    const QString unit = unitOf(entry);
    const ExactNumber& w = in.weight;
    if (style.rangeTables && isRangeEntry(entry)) {
        // The all-drugs page has no age dialog: without an age the lookup would answer for a newborn.
        if (mode == DoseMode::AllDrugs && !in.ageGiven) {
            DoseLine line = missingAgeLine(key);
            line.text += QStringLiteral("\n\n");
            out.line(line, entry);
        } else {
            out.line(rangeLine(key, entry, in.ageInMonths()), entry);
        }
    } else if (unit == QLatin1String("mg")) {
        const DoseText d = parseSingleDose(doseTextOf(entry));
        if (!d.valid)
            out.invalidDose(key);
        else if (!usableConcentration(in.concentration))
            out.line(invalidConcentrationLine(key), entry);
        else
            volumeLine(out, key, false, d.low / ExactNumber(*in.concentration), d.low, false, entry,
                       FromStrength);
    } else {
        const DoseText d = parseDoseText(doseTextOf(entry));
        if (!d.valid) {
            out.invalidDose(key);
        } else if (unit == QLatin1String("ml/kg")) {
            volumeLine(out, key, d.span || style.lowerMlKgSingle, w * d.low, w * d.high, d.span, entry,
                       FromWeight);
        } else if (!usableConcentration(in.concentration)) {
            out.line(invalidConcentrationLine(key), entry);
        } else {
            const ExactNumber c(*in.concentration);
            volumeLine(out, key, !d.span || style.lowerOtherSpan, w * d.low / c, w * d.high / c, d.span,
                       entry, FromWeight | FromStrength);
        }
    }
}

DoseResult runSyrupRule(const Json& record, const DoseInputs& inputs, DoseMode mode,
                        const SyrupStyle& style) {
    if (auto stop = checkWeight(inputs, mode))
        return *stop;
    EntryWriter out(mode, style.ownLineBreaks ? EntryLayout::Standard : EntryLayout::UnbrokenLines);
    for (const DosingEntry& e : dosingObjects(record))
        entryLine(out, e.key, *e.value, inputs, mode, style);
    return out.take();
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
