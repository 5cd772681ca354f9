/*
 * Turns an infusion record into dose lines. The weight and, for a diluted infusion, both typed
 * amounts are checked first, and a failure there stops the whole rule; after that a problem in one
 * entry affects only that entry's output.
 */
#include "core/dose/infusionrule.h"

#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"

namespace tolvanex::dose {

DoseResult calculateDosageInfusions(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    if (auto stop = checkWeight(inputs, mode))
        return *stop;
    // Given undiluted ("is_vial" "no") the infusion runs at the drug's own strength: neither amount is
    // read, and neither is asked for.
    const bool diluted = takesSolvent(record);
    if (diluted && !positiveAmount(inputs.solventAmount))
        return stopRule(QStringLiteral("Error: Please enter a valid solvent amount."), mode);
    if (diluted && !positiveAmount(inputs.drugAmount))
        return stopRule(QStringLiteral("Error: Please enter a valid drug amount."), mode);
    const ExactNumber& w = inputs.weight;
    // Names the inputs behind each figure for the gate in figures; undiluted, the typed amounts
    // play no part and are left out.
    const unsigned sources =
        diluted ? FromWeight | FromDrugAmount | FromSolvent | FromStrength : FromWeight | FromStrength;

    EntryWriter out(mode);
    for (const DosingEntry& e : dosingObjects(record, {"is_vial"})) {
        const Json& entry = *e.value;
        const QString& key = e.key;
        const QString unit = unitOf(entry);
        // Comes before the dose text is parsed, so an unreadable dose in such an entry raises no
        // error; its age note is still written.
        if (unit == QLatin1String("mg")) {
            out.close(entry);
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
        // The mixture's strength: A ml of the drug at C in S + A ml.
        const ExactNumber c(*inputs.concentration);
        // With 10 ml of a drug at 50 per ml in 90 ml of solvent, the mixture holds 10 x 50 / 100 =
        // 5 per ml; at weight 20 and dose 2 the result is 40 / 5 = 8.
        const ExactNumber mixture =
            diluted ? *inputs.drugAmount * c / (*inputs.solventAmount + *inputs.drugAmount) : c;
        out.figures(key,
                    doseValues(
                        d, [&](const ExactNumber& dose) { return w * dose / mixture; }, 2),
                    2, unit, notesOf(entry), entry, sources);
    }
    return out.take();
}

} // namespace tolvanex::dose
