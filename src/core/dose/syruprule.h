#pragma once

// The syrup family's dose rules: one line per dosing entry in ml of the syrup, from the weight, the
// concentration and, for the all-syrups calculator's range tables, the age.

#include "core/dose/doserule.h"

namespace tolvanex::dose {

// A dosing entry answered from its range table by age: "unit" "" and "dose" "range".
bool isRangeEntry(const Json& entry);
// Whether "Dose" on the page needs an age before it can run the rule.
bool syrupNeedsAge(const Json& record);

// The all-syrups rule. In the all-drugs form a range entry without an age gives a line asking for it.
DoseResult calculateDosageAllSyrup(const Json& record, const DoseInputs& inputs, DoseMode mode);

// The same rule without range tables (an entry "unit" "" with "dose" "range" is an invalid dose), for the
// syrups of one category; and the vitamin rule, which writes two of its lines in lower case.
DoseResult calculateDosage(const Json& record, const DoseInputs& inputs, DoseMode mode);
DoseResult calculateDosageVitamins(const Json& record, const DoseInputs& inputs, DoseMode mode);

} // namespace tolvanex::dose
