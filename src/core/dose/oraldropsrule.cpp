#include "core/dose/oraldropsrule.h"

#include "core/dose/dosefigures.h"
#include "core/dose/doselimits.h"
#include "core/dose/dosetext.h"

#include <QSet>
#include <cmath>

namespace tolvanex::dose {

namespace {

bool isAgeEntry(const Json& entry) {
    return entry.is_object() && entry.contains("unit") && entry["unit"] == "";
}

struct Pieces {
    QStringList list;
    QSet<QString> rangeLines;
    void add(const QString& piece) { list << piece; }
    void addRangeLine(const QString& line) {
        if (rangeLines.contains(line))
            return;
        rangeLines.insert(line);
        list << line;
    }
};

// The range lines of every range table in the record that covers the age (getDosage).
void addRangeLines(const std::vector<DosingEntry>& entries, int age, const QString& lineEnd, Pieces& pieces) {
    for (const DosingEntry& e : entries) {
        const Json& entry = *e.value;
        if (!entry.is_object() || !entry.contains("range") || !entry["range"].is_object())
            continue;
        const Json& table = entry["range"];
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (spanCovers(json::toQString(it.key()), age))
                pieces.addRangeLine(e.key + QStringLiteral(": ") + json::displayText(it.value()) +
                                    QStringLiteral(", Notes: ") + notesOf(entry) + lineEnd);
        }
    }
}

// The dose line of one of the four named units, or nothing for an invalid dose.
std::optional<QString> doseLine(const QString& key, const Json& entry, const ExactNumber& weight) {
    const QString unit = unitOf(entry);
    const DoseText d = parseDoseText(doseTextOf(entry));
    if (!d.valid)
        return std::nullopt;
    const bool perKg = unit.endsWith(QLatin1String("/kg"));
    const bool drops = unit.startsWith(QLatin1String("drops"));
    // Whole drops for "drops/kg"; one decimal otherwise, "ml/kg" included (never a rounded whole ml).
    const int decimals = perKg && drops ? 0 : 1;
    const ExactNumber factor = perKg ? weight : ExactNumber::fraction(1, 1);
    const DoseFigures f = doseFigures(factor * d.low, factor * d.high, d.span, decimals);
    if (!f.ok())
        return figureFaultLine(key, f.fault, decimals, drops ? QStringLiteral("drop") : QStringLiteral("ml"),
                               perKg ? FromWeight : FromEntryOnly);
    const QString unitText = drops ? QStringLiteral(" drops") : QStringLiteral(" ml");
    const QString notes = notesOf(entry);
    if (d.span)
        return key + QStringLiteral(": Dose: ") + f.text + unitText + QStringLiteral(", Notes: ") + notes;
    return key + QStringLiteral(": dose: ") + f.text + unitText + QStringLiteral(", notes: ") + notes;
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
    DoseResult result;
    if (mode == DoseMode::Page && !inputs.ageGiven && dropsNeedAge(record)) {
        result.showResult = false;
        result.askedForAge = true;
        result.alerts << QString::fromLatin1(kMissingAge);
        return result;
    }
    static const QSet<QString> namedUnits{QStringLiteral("ml/kg"), QStringLiteral("drops/kg"),
                                          QStringLiteral("ml"), QStringLiteral("drops")};
    const QString lineEnd = mode == DoseMode::AllDrugs ? QStringLiteral("\n") : QString();
    const std::vector<DosingEntry> entries = dosingEntries(record);
    Pieces pieces;
    for (const DosingEntry& e : entries) {
        const Json& entry = *e.value;
        if (!entry.is_object())
            continue;
        if (namedUnits.contains(unitOf(entry))) {
            const auto line = doseLine(e.key, entry, inputs.weight);
            if (!line) {
                if (mode == DoseMode::Page)
                    result.alerts << invalidDoseMessage(e.key);
                else
                    pieces.add(invalidDoseMessage(e.key) + lineEnd);
                continue;
            }
            pieces.add(*line + lineEnd);
        } else if (isAgeEntry(entry)) {
            if (inputs.ageGiven)
                addRangeLines(entries, inputs.ageInMonths(), lineEnd, pieces);
            else
                pieces.add(missingAgeLine(e.key) + lineEnd);
        }
        for (const QString& piece : ageNotePieces(entry))
            pieces.add(piece + lineEnd);
        pieces.add(QStringLiteral("\n\n"));
    }
    result.text = pieces.list.join(QLatin1Char('\n'));
    return result;
}

} // namespace tolvanex::dose
