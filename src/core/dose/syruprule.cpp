#include "core/dose/syruprule.h"

#include "core/dose/dosetext.h"
#include "core/text/numberformat.h"

namespace tolvanex::dose {

namespace {

QString ml(double value) {
    return formatFixed(value, 1);
}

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

struct EntryOutcome {
    QString text;  // appended to the result
    QString alert; // page mode: a snack bar
};

EntryOutcome entryLine(const QString& key, const Json& entry, const DoseInputs& in, DoseMode mode) {
    const QString unit = unitOf(entry);
    const QString notes = notesOf(entry);
    const double w = in.weight;
    auto invalid = [&]() -> EntryOutcome {
        const QString message = invalidDoseMessage(key);
        if (mode == DoseMode::Page)
            return {QString(), message};
        return {message + QStringLiteral("\n"), QString()};
    };

    QString part;
    if (isRangeEntry(entry)) {
        part = rangePart(key, entry, in.ageInMonths());
    } else if (unit == QLatin1String("mg")) {
        const DoseText d = parseSingleDose(doseTextOf(entry));
        if (!d.valid)
            return invalid();
        if (!usableConcentration(in.concentration))
            part = invalidConcentrationLine(key);
        else
            part = key + QStringLiteral(": Dose: ") + ml(d.low / *in.concentration) +
                   QStringLiteral(" ml, Notes: ") + notes;
    } else {
        const DoseText d = parseDoseText(doseTextOf(entry));
        if (!d.valid)
            return invalid();
        if (unit == QLatin1String("ml/kg")) {
            if (d.span)
                part = key + QStringLiteral(": dose: ") + ml(w * d.low) + QStringLiteral(" to ") +
                       ml(w * d.high) + QStringLiteral(" ml, notes: ") + notes;
            else
                part =
                    key + QStringLiteral(": Dose: ") + ml(w * d.low) + QStringLiteral(" ml, Notes: ") + notes;
        } else if (!usableConcentration(in.concentration)) {
            part = invalidConcentrationLine(key);
        } else {
            const double c = *in.concentration;
            if (d.span)
                part = key + QStringLiteral(": Dose: ") + ml(w * d.low / c) + QStringLiteral(" to ") +
                       ml(w * d.high / c) + QStringLiteral(" ml, Notes: ") + notes;
            else
                part = key + QStringLiteral(": dose: ") + ml(w * d.low / c) + QStringLiteral(" ml, notes: ") +
                       notes;
        }
    }
    return {part + ageNote(entry) + QStringLiteral("\n\n"), QString()};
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
    if (auto stop = checkWeight(inputs, mode))
        return *stop;
    DoseResult result;
    for (const DosingEntry& e : dosingEntries(record)) {
        if (!e.value->is_object())
            continue;
        EntryOutcome out = entryLine(e.key, *e.value, inputs, mode);
        result.text += out.text;
        if (!out.alert.isEmpty())
            result.alerts << out.alert;
    }
    return result;
}

} // namespace tolvanex::dose
