/*
 * Turns a record's dosing entries into result lines, one entry at a time and in their order. The
 * weight is checked first, then, on a page, whether an age is still needed; either can end the
 * calculation before a line is written. After that the unit picks the path: a named unit gives one
 * dose line, an empty one looks the age up in the range tables of the whole record. A set of lines
 * already written is shared by all the lookups, so a second entry of empty unit repeats none of
 * them.
 */
#include "core/dose/oraldropsrule.h"

#include "core/dose/dosefigures.h"
#include "core/dose/doselimits.h"
#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"

#include <QSet>

namespace tolvanex::dose {

namespace {

// An entry without a "unit" key does not count, since only a unit that is present and empty asks
// for the age.
bool isAgeEntry(const Json& entry) {
    return entry.is_object() && entry.contains("unit") && entry["unit"] == "";
}

// The range lines of every range table in the record that covers the age (getDosage), each written once
// for the whole record.
void addRangeLines(const std::vector<DosingEntry>& entries, int age, QSet<QString>& written,
                   EntryWriter& out) {
    for (const DosingEntry& e : entries) {
        const Json& entry = *e.value;
        if (!entry.is_object() || !entry.contains("range") || !entry["range"].is_object())
            continue;
        const Json& table = entry["range"];
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (!spanCovers(json::toQString(it.key()), age))
                continue;
            const DoseLine line = keyedLine(e.key, json::displayText(it.value()) +
                                                       QStringLiteral(", Notes: ") + notesOf(entry));
            // Compared as the full shown line, key included, so two entries with the same range
            // text under different keys are both written.
            if (written.contains(line.shown()))
                continue;
            written.insert(line.shown());
            out.piece(line);
        }
    }
}

// The dose line of one of the four named units, or nothing for an invalid dose.
std::optional<DoseLine> unitDoseLine(const QString& key, const Json& entry, const ExactNumber& weight) {
    const QString unit = unitOf(entry);
    const DoseText d = parseDoseText(doseTextOf(entry));
    if (!d.valid)
        return std::nullopt;
    const bool perKg = unit.endsWith(QLatin1String("/kg"));
    const bool drops = unit.startsWith(QLatin1String("drops"));
    // A fixed dose uses a factor of 1, so one set of formulas serves both kinds: 0.5 ml/kg at 9.6
    // kg gives 4.8 ml, while 5 ml stays 5 at any weight.
    const ExactNumber factor = perKg ? weight : ExactNumber::fraction(1, 1);
    // Only drops worked out from the weight are counted whole; a plain "drops" dose goes on to the
    // one-decimal figures below.
    if (perKg && drops) {
        // Whole drops, under the whole-unit rules of every count.
        static const CountedUnit kWholeDrops{QStringLiteral("drops"),
                                             QStringLiteral("drop"),
                                             QStringLiteral("drop"),
                                             QStringLiteral("drops"),
                                             0,
                                             true};
        const CountedDose c =
            countedDose(key, factor * d.low, factor * d.high, d.span, std::nullopt, kWholeDrops, FromWeight);
        // The count can yield a line of its own to show in place of a dose; it already stands
        // complete.
        if (c.instead)
            return *c.instead;
        return doseLine(key, c.figures, c.word, notesOf(entry), !d.span);
    }
    // One decimal otherwise, "ml/kg" included (never a rounded whole ml).
    const DoseFigures f = doseFigures(factor * d.low, factor * d.high, d.span, 1);
    // A fault still returns a line, unlike an invalid dose, so the caller writes it and closes the
    // entry as usual.
    if (!f.ok())
        return figureFaultLine(key, f.fault, 1, drops ? QStringLiteral("drops") : QStringLiteral("ml"),
                               perKg ? FromWeight : FromEntryOnly);
    return doseLine(key, f.text, drops ? QStringLiteral("drops") : QStringLiteral("ml"), notesOf(entry),
                    !d.span);
}

} // namespace

bool dropsNeedAge(const Json& record) {
    for (const DosingEntry& e : dosingEntries(record)) {
        if (isAgeEntry(*e.value))
            return true;
    }
    return false;
}

DoseResult calculateDosageDrops(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    if (auto stop = checkWeight(inputs, mode))
        return *stop;
    // Only the page stops here. In another mode the loop goes on, and each entry of empty unit
    // writes its own missing-age line among the doses.
    if (mode == DoseMode::Page && !inputs.ageGiven && dropsNeedAge(record)) {
        DoseResult result;
        result.showResult = false;
        result.askedForAge = true;
        result.alerts << QString::fromLatin1(kMissingAge);
        return result;
    }
    static const QSet<QString> namedUnits{QStringLiteral("ml/kg"), QStringLiteral("drops/kg"),
                                          QStringLiteral("ml"), QStringLiteral("drops")};
    const std::vector<DosingEntry> entries = dosingEntries(record);
    EntryWriter out(mode, EntryLayout::JoinedPieces);
    QSet<QString> rangeLines;
    for (const DosingEntry& e : entries) {
        const Json& entry = *e.value;
        if (!entry.is_object())
            continue;
        if (namedUnits.contains(unitOf(entry))) {
            const auto line = unitDoseLine(e.key, entry, inputs.weight);
            if (!line) {
                // The continue also skips out.close(), so an invalid entry ends with what
                // invalidDose() wrote.
                out.invalidDose(e.key);
                continue;
            }
            out.piece(*line);
        } else if (isAgeEntry(entry)) {
            if (inputs.ageGiven)
                addRangeLines(entries, inputs.ageInMonths(), rangeLines, out);
            else
                out.piece(missingAgeLine(e.key));
        }
        // Reached by an entry of any other unit too, which has added no piece of its own.
        out.close(entry);
    }
    return out.take();
}

} // namespace tolvanex::dose
