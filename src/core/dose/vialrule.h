#pragma once

// The vial and ampoule dose rule: per dosing entry the ml to draw up, from the weight, C and S.
//
// C is the name list's "conc" of the drug (allvials.json): for a vial, the amount of drug in one vial, in
// the unit the record's doses are written in (mg for "mg" and "mg/kg" entries); for an ampoule, the amount
// in one ml. S is the solvent in ml that one vial is dissolved in, typed by the user; an ampoule (a record
// whose "is_vial" is "no") is already a solution and counts S = 1. Any other record, also one without
// "is_vial", is a vial and needs S. So C / S is the drug per ml of what is drawn up, and
//   "ml/kg":     w × d                ml
//   "mg":        d / C × S            ml (the weight plays no part)
//   other unit:  w × d / C × S        ml (a dose per kilogram)
// takesSolvent (entrylines.h) tells a vial from an ampoule for the pages and the all-drugs cards.

#include "core/dose/doserule.h"

namespace tolvanex::dose {

// The solvent and the concentration are checked before any entry: missing, 0 or negative stops the rule.
DoseResult calculateDosageInjections(const Json& record, const DoseInputs& inputs, DoseMode mode);

} // namespace tolvanex::dose
