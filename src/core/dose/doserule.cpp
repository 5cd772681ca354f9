/*
 * Holds the checks and error texts that dose rules share: a rule calls checkWeight first and
 * returns its result if there is one, and stopRule shapes such a stop for the page or the
 * all-drugs text.
 */
#include "core/dose/doserule.h"

#include <cmath>

namespace tolvanex::dose {

QString invalidDoseMessage(const QString& key) {
    return QStringLiteral("Error: Invalid dose value for ") + key + QStringLiteral(".");
}

DoseLine invalidConcentrationLine(const QString& key) {
    return keyedLine(key,
                     QStringLiteral("Error: No valid concentration for this drug, dose not calculated."));
}

bool usableConcentration(const std::optional<double>& concentration) {
    // A subnormal concentration is no strength a name list means; dividing by it overflows.
    return concentration && std::isnormal(*concentration) && *concentration > 0;
}

std::optional<DoseResult> checkWeight(const DoseInputs& inputs, DoseMode mode) {
    if (inputs.weight.isPositive())
        return std::nullopt;
    return stopRule(QString::fromLatin1(kInvalidWeight), mode);
}

DoseResult stopRule(const QString& message, DoseMode mode) {
    DoseResult r;
    // The page gets the message only as an alert. In the other mode showResult stays true and
    // alerts stays empty, so the message is the sole result line.
    if (mode == DoseMode::Page) {
        r.showResult = false;
        r.alerts << message;
    } else {
        DoseLines lines;
        lines.message(message);
        r.lines = lines.take();
    }
    return r;
}

} // namespace tolvanex::dose
