#include "core/dose/vialrule.h"

#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"
#include "core/text/numberformat.h"

namespace tolvanex::dose {

namespace {

QString vialMl(double value) {
    return formatFixed(value, 1);
}

} // namespace

DoseResult calculateDosageInjections(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    if (auto stop = checkWeight(inputs, mode))
        return *stop;
    const bool page = mode == DoseMode::Page;
    const bool vial = takesSolvent(record);
    if (vial && !positiveAmount(inputs.solventAmount))
        return stopRule(page ? QStringLiteral("Error: Please enter a solvent amount.")
                             : QStringLiteral("Error: Please enter a valid solvent amount."),
                        mode);
    if (!usableConcentration(inputs.concentration))
        return stopRule(page ? QStringLiteral("Error: Please enter a valid global concentration.")
                             : QStringLiteral("Error: Please enter a valid concentration."),
                        mode);
    const double w = inputs.weight;
    const double c = *inputs.concentration;
    const double s = vial ? *inputs.solventAmount : 1.0;

    EntryWriter out(mode);
    for (const DosingEntry& e : dosingObjects(record, {"is_vial"})) {
        const Json& entry = *e.value;
        const QString& key = e.key;
        const QString unit = unitOf(entry);
        const QString notes = notesOf(entry);
        if (unit == QLatin1String("mg")) {
            const DoseText d = parseSingleDose(doseTextOf(entry));
            if (!d.valid) {
                out.invalidDose(key);
                continue;
            }
            out.dose(key, vialMl(d.low / c * s), QStringLiteral("ml"), notes, entry, true);
            continue;
        }
        const DoseText d = parseDoseText(doseTextOf(entry));
        if (!d.valid) {
            out.invalidDose(key);
            continue;
        }
        const bool perMl = unit == QLatin1String("ml/kg");
        auto volume = [&](double dose) {
            return vialMl(perMl ? w * dose : w * dose / c * s);
        };
        // A single dose in ml per kilogram reads "dose"/"notes"; every other line "Dose"/"Notes".
        out.dose(key, doseValues(d, volume), QStringLiteral("ml"), notes, entry, perMl && !d.span);
    }
    return out.take();
}

} // namespace tolvanex::dose
