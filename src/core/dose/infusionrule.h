#pragma once

// The infusion dose rule: per dosing entry one value, written with the entry's own unit, from the weight
// and the prepared mixture. A ml of the drug (C the name list's "conc", the drug per ml) are added to S ml
// of solvent, so the mixture holds M = A × C / (S + A) per ml and a dose d per kilogram gives
// v = w × d / M. A record whose "is_vial" is "no" is given undiluted: it has no solvent, S = 0 and M = C.
// "mg" entries show no value. takesSolvent (entrylines.h) tells which records the pages and the all-drugs
// cards ask a solvent for.

#include "core/dose/doserule.h"

namespace tolvanex::dose {

// The solvent (where the record takes one) and the drug amount are checked before any entry; an entry
// that needs a concentration the drug lacks shows an error line.
DoseResult calculateDosageInfusions(const Json& record, const DoseInputs& inputs, DoseMode mode);

} // namespace tolvanex::dose
