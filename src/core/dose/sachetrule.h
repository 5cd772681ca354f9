#pragma once

// The rules of the forms counted in whole units with a "Max" per dose: sachets (two decimals, from the
// weight and, for "sachets" and the fixed units, the concentration) and suppositories (whole numbers).
// "Max" limits every value shown, both ends of a range included.

#include "core/dose/doserule.h"

namespace tolvanex::dose {

DoseResult calculateDosageSachets(const Json& record, const DoseInputs& inputs, DoseMode mode);
DoseResult calculateDosageSupp(const Json& record, const DoseInputs& inputs, DoseMode mode);

} // namespace tolvanex::dose
