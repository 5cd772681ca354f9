#include "core/dose/infusionrule.h"

#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"

namespace tolvanex::dose {

DoseResult calculateDosageInfusions(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    if (auto stop = checkWeight(inputs, mode))
        return *stop;
    const bool diluted = takesSolvent(record);
    if (diluted && !positiveAmount(inputs.solventAmount))
        return stopRule(QStringLiteral("Error: Please enter a valid solvent amount."), mode);
    if (!positiveAmount(inputs.drugAmount))
        return stopRule(QStringLiteral("Error: Please enter a valid drug amount."), mode);
    const double w = inputs.weight;
    const double a = *inputs.drugAmount;
    const double s = diluted ? *inputs.solventAmount : 0.0;

    EntryWriter out(mode);
    for (const DosingEntry& e : dosingObjects(record, {"is_vial"})) {
        const Json& entry = *e.value;
        const QString& key = e.key;
        const QString unit = unitOf(entry);
        if (unit == QLatin1String("mg")) {
            out.withoutLine(entry);
            continue;
        }
        const DoseText d = parseDoseText(doseTextOf(entry));
        if (!d.valid) {
            out.invalidDose(key);
            continue;
        }
        if (!usableConcentration(inputs.concentration)) {
            out.line(invalidConcentrationLine(key), entry);
            continue;
        }
        const double mixture = a * *inputs.concentration / (s + a);
        out.figures(key, doseValues(d, [&](double dose) { return w * dose / mixture; }, 2), 2, unit,
                    notesOf(entry), entry);
    }
    return out.take();
}

} // namespace tolvanex::dose
