#pragma once

// The oral drops rule: dose lines in ml or drops from the weight, and for an entry of empty unit the
// doses of the record's range tables that cover the child's age in months.

#include "core/dose/doserule.h"

namespace tolvanex::dose {

// A dosing entry whose "unit" is "" (present and empty) is answered by age from the range tables.
bool dropsNeedAge(const Json& record);

// The rule collects its pieces in order and joins them with one line break. Only the range lines are kept
// once (every entry of empty unit looks up every range table); dose lines, age notes and the blank line
// after each entry stay as written. Without an age for a record that needs one, the page is told to ask
// for it and the all-drugs form writes a line asking for it in place of the range lines.
DoseResult calculateDosageDrops(const Json& record, const DoseInputs& inputs, DoseMode mode);

} // namespace tolvanex::dose
