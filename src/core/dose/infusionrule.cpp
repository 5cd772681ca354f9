#include "core/dose/infusionrule.h"

#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"
#include "core/text/numberformat.h"

namespace tolvanex::dose {

namespace {

QString n2(double value) {
    return formatFixed(value, 2);
}

} // namespace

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
    for (const DosingEntry& e : dosingEntries(record, {"is_vial"})) {
        if (!e.value->is_object())
            continue;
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
        auto value = [&](double dose) {
            return w * dose / mixture;
        };
        const QString tail = QStringLiteral(" ") + unit + QStringLiteral(", Notes: ") + notesOf(entry);
        if (d.span)
            out.line(key + QStringLiteral(": Dose: ") + n2(value(d.low)) + QStringLiteral(" to ") +
                         n2(value(d.high)) + tail,
                     entry);
        else
            out.line(key + QStringLiteral(": Dose: ") + n2(value(d.low)) + tail, entry);
    }
    return out.take();
}

} // namespace tolvanex::dose
