/*
 * Works out injection doses in ml, one line per dosing entry. Weight, solvent and concentration
 * are checked in that order, and the first failure ends the run with its message. The entry loop
 * relies on those checks when it reads the optional inputs and divides by the concentration.
 */
#include "core/dose/vialrule.h"

#include "core/dose/dosetext.h"
#include "core/dose/entrylines.h"

namespace tolvanex::dose {

DoseResult calculateDosageInjections(const Json& record, const DoseInputs& inputs, DoseMode mode) {
    if (auto stop = checkWeight(inputs, mode))
        return *stop;
    const bool page = mode == DoseMode::Page;
    const bool vial = takesSolvent(record);
    if (vial && !positiveAmount(inputs.solventAmount))
        return stopRule(page ? QStringLiteral("Error: Please enter a solvent amount.")
                             : QStringLiteral("Error: Please enter a valid solvent amount."),
                        mode);
    // Required even if all entries are in ml/kg and would not use it.
    if (!usableConcentration(inputs.concentration))
        return stopRule(page ? QStringLiteral("Error: Please enter a valid global concentration.")
                             : QStringLiteral("Error: Please enter a valid concentration."),
                        mode);
    const ExactNumber& w = inputs.weight;
    const ExactNumber c(*inputs.concentration);
    // Without a solvent the factor is 1. At concentration 500, a 250 mg dose gives 250 / 500 * 5 =
    // 2.5 ml with 5 ml of solvent, and 0.5 ml without.
    const ExactNumber s = vial ? *inputs.solventAmount : ExactNumber::fraction(1, 1);
    const unsigned solvent = vial ? FromSolvent : FromEntryOnly;

    EntryWriter out(mode);
    for (const DosingEntry& e : dosingObjects(record, {"is_vial"})) {
        const Json& entry = *e.value;
        const QString& key = e.key;
        const QString unit = unitOf(entry);
        const QString notes = notesOf(entry);
        // A fixed amount: the weight takes no part, so it is not named among the sources.
        if (unit == QLatin1String("mg")) {
            const DoseText d = parseSingleDose(doseTextOf(entry));
            if (!d.valid) {
                out.invalidDose(key);
                continue;
            }
            out.figures(key, doseFigure(d.low / c * s, 1), 1, QStringLiteral("ml"), notes, entry,
                        FromStrength | solvent, true);
            continue;
        }
        const DoseText d = parseDoseText(doseTextOf(entry));
        if (!d.valid) {
            out.invalidDose(key);
            continue;
        }
        const bool perMl = unit == QLatin1String("ml/kg");
        // For ml/kg the dose is already a volume, so concentration and solvent stay out: 10 kg at
        // 0.5 gives 5 ml.
        auto volume = [&](const ExactNumber& dose) {
            return perMl ? w * dose : w * dose / c * s;
        };
        const unsigned sources = perMl ? unsigned(FromWeight) : FromWeight | FromStrength | solvent;
        // A single dose in ml per kilogram reads "dose"/"notes"; every other line "Dose"/"Notes".
        out.figures(key, doseValues(d, volume, 1), 1, QStringLiteral("ml"), notes, entry, sources,
                    perMl && !d.span);
    }
    return out.take();
}

} // namespace tolvanex::dose
