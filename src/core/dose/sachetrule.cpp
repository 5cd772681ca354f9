#include "core/dose/sachetrule.h"

#include "core/dose/dosefigures.h"
#include "core/dose/doselimits.h"
#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"

#include <algorithm>
#include <functional>

namespace tolvanex::dose {

namespace {

// What one entry adds: nothing and a message for an invalid dose, else its dose line (or none).
struct EntryPart {
    bool invalid = false;
    std::optional<DoseLine> line;
};

using EntryRule = std::function<EntryPart(const QString& key, const Json& entry, const ExactNumber& max)>;

// The walk both rules share: weight first, "Max" out of the entries, an invalid dose as a snack bar on
// the page or a line of its own in the all-drugs form, then the age note and a blank line per entry.
DoseResult runUnitRule(const Json& record, const DoseInputs& inputs, DoseMode mode, const EntryRule& rule) {
    if (auto stop = checkWeight(inputs, mode))
        return *stop;
    const std::optional<ExactNumber> max = recordMax(record);
    EntryWriter out(mode);
    for (const DosingEntry& e : dosingObjects(record, {"Max"})) {
        // Without a usable "Max" the line is worked out against 0 and then replaced by the error line.
        const EntryPart part = rule(e.key, *e.value, max.value_or(ExactNumber()));
        if (part.invalid)
            out.invalidDose(e.key);
        else if (!part.line)
            out.close(*e.value);
        else
            out.line(max ? *part.line : missingMaxLine(e.key), *e.value);
    }
    return out.take();
}

EntryPart sachetEntry(const QString& key, const Json& entry, const ExactNumber& max, const DoseInputs& in) {
    const QString unit = unitOf(entry);
    const bool perKg = unit == QLatin1String("sachets/kg");
    const bool perSachet = unit == QLatin1String("sachets");
    // Only the two sachet units take a range; any other unit is one amount of drug.
    const DoseText d =
        perKg || perSachet ? parseDoseText(doseTextOf(entry)) : parseSingleDose(doseTextOf(entry));
    if (!d.valid)
        return {true, std::nullopt};
    if (!perKg && !usableConcentration(in.concentration))
        return {false, invalidConcentrationLine(key)};
    // "sachets": w x d / C sachets, the same for every piece of a range as for a single dose.
    const auto value = [&](const ExactNumber& dose) {
        if (perKg)
            return in.weight * dose;
        if (perSachet)
            return in.weight * dose / ExactNumber(*in.concentration);
        return dose / ExactNumber(*in.concentration);
    };
    const unsigned sources = perKg ? FromWeight : perSachet ? FromWeight | FromStrength : FromStrength;
    const QString notes = notesOf(entry);
    const bool lower = perKg || (perSachet && !d.span);
    QString word = QStringLiteral("sachets");
    DoseFigures f;
    if (d.span) {
        f = doseFigures(std::min(value(d.low), max), std::min(value(d.high), max), true, 2);
    } else {
        const ExactNumber exact = value(d.low);
        const std::optional<LimitedDose> v = limitSingleDose(exact, max);
        if (!v)
            return {false, maxBelowOneUnitLine(key, max, QStringLiteral("sachet"))};
        f = doseFigure(v->value, 2);
        if (v->raised)
            word += raisedToOneNote(exact, exact, false, QStringLiteral("sachets"), QStringLiteral("sachet"));
    }
    if (!f.ok())
        return {false, figureFaultLine(key, f.fault, 2, QStringLiteral("sachets"), sources)};
    return {false, doseLine(key, f.text, word, notes, lower)};
}

// Whole suppositories: rounded (a half up), at least one, and never above "Max" (the largest whole number
// not above it). Nothing when "Max" is below one suppository.
std::optional<LimitedDose> wholeSuppositories(const ExactNumber& exact, const ExactNumber& max) {
    const ExactNumber one = ExactNumber::fraction(1, 1);
    const ExactNumber whole = exact.rounded(0);
    const bool raised = whole < one;
    const ExactNumber v = raised ? one : whole;
    if (v <= max)
        return LimitedDose{v, raised};
    // The largest whole number not above Max: a half below it, rounded up at the half.
    const ExactNumber limited = (max + ExactNumber::fraction(-1, 2)).rounded(0);
    if (limited < one)
        return std::nullopt;
    return LimitedDose{limited, false};
}

EntryPart suppEntry(const QString& key, const Json& entry, const ExactNumber& max, const DoseInputs& in) {
    if (unitOf(entry) != QLatin1String("supp/kg"))
        return {}; // no dose line and no message: the age note and the blank line still follow
    const DoseText d = parseDoseText(doseTextOf(entry));
    if (!d.valid)
        return {true, std::nullopt};
    const ExactNumber exactLow = in.weight * d.low;
    const ExactNumber exactHigh = in.weight * d.high;
    const auto low = wholeSuppositories(exactLow, max);
    const auto high = wholeSuppositories(exactHigh, max);
    if (!low || !high)
        return {false, maxBelowOneUnitLine(key, max, QStringLiteral("suppository"))};
    const DoseFigures f = doseFigures(low->value, high->value, d.span, 0);
    if (!f.ok())
        return {false, figureFaultLine(key, f.fault, 0, QStringLiteral("suppository"), FromWeight)};
    const bool raised = low->raised || (d.span && high->raised);
    const QString note = raised ? raisedToOneNote(exactLow, exactHigh, d.span, QStringLiteral("supp"),
                                                  QStringLiteral("suppository"))
                                : QString();
    return {false, doseLine(key, f.text, QStringLiteral("supp") + note, notesOf(entry), true)};
}

} // namespace

DoseResult calculateDosageSachets(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    return runUnitRule(record, inputs, mode,
                       [&](const QString& key, const Json& entry, const ExactNumber& max) {
                           return sachetEntry(key, entry, max, inputs);
                       });
}

DoseResult calculateDosageSupp(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    return runUnitRule(record, inputs, mode,
                       [&](const QString& key, const Json& entry, const ExactNumber& max) {
                           return suppEntry(key, entry, max, inputs);
                       });
}

} // namespace tolvanex::dose
