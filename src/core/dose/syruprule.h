#pragma once

// The syrup dose rule of the all-syrups calculator: one line per dosing entry in ml of the syrup, from
// the weight, the age (range tables) and the concentration.

#include "core/dose/doserule.h"

namespace tolvanex::dose {

// A dosing entry answered from its range table by age: "unit" "" and "dose" "range".
bool isRangeEntry(const Json& entry);
// Whether "Dose" on the page needs an age before it can run the rule.
bool syrupNeedsAge(const Json& record);

DoseResult calculateDosageAllSyrup(const Json& record, const DoseInputs& inputs, DoseMode mode);

} // namespace tolvanex::dose
