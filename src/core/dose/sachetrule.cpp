#include "core/dose/sachetrule.h"

#include "core/dose/dosefigures.h"
#include "core/dose/doselimits.h"
#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"

#include <functional>

namespace tolvanex::dose {

namespace {

// What one entry adds: nothing and a message for an invalid dose, else its dose line (or none).
struct EntryPart {
    bool invalid = false;
    std::optional<DoseLine> line;
};

const CountedUnit kSachets{QStringLiteral("sachets"), QStringLiteral("sachets"), QStringLiteral("sachet"),
                           QStringLiteral("sachets"), 2};
// Whole suppositories: the nearest whole number, a half up.
const CountedUnit kSuppositories{QStringLiteral("supp"),
                                 QStringLiteral("supp"),
                                 QStringLiteral("suppository"),
                                 QStringLiteral("suppositories"),
                                 0,
                                 true};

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
    const CountedDose c = countedDose(key, value(d.low), value(d.high), d.span, max, kSachets, sources);
    if (c.instead)
        return {false, *c.instead};
    return {false, doseLine(key, c.figures, c.word, notesOf(entry), perKg || (perSachet && !d.span))};
}

EntryPart suppEntry(const QString& key, const Json& entry, const ExactNumber& max, const DoseInputs& in) {
    if (unitOf(entry) != QLatin1String("supp/kg"))
        return {}; // no dose line and no message: the age note and the blank line still follow
    const DoseText d = parseDoseText(doseTextOf(entry));
    if (!d.valid)
        return {true, std::nullopt};
    const CountedDose c =
        countedDose(key, in.weight * d.low, in.weight * d.high, d.span, max, kSuppositories, FromWeight);
    if (c.instead)
        return {false, *c.instead};
    return {false, doseLine(key, c.figures, c.word, notesOf(entry), true)};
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
