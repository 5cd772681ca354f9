#pragma once

// The inhaler dose rule: per dosing entry the number of inhalations, actuations or puffs, or the ml, from
// the weight and the record's "Max", the largest dose in the entry's own unit. No dose it shows is above
// "Max": a single value is capped at "Max" and then raised to one unit, and both ends of a span are capped
// (a span end below one unit stays as it is). The rule takes no concentration.

#include "core/dose/doserule.h"

namespace tolvanex::dose {

DoseResult calculateDosageInhalers(const Json& record, const DoseInputs& inputs, DoseMode mode);

} // namespace tolvanex::dose
