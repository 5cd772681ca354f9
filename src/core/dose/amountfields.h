#pragma once

// The amounts in ml that the vial and infusion pages ask for beside the weight: which fields a form shows
// for its record, on every page and card alike. A field reads what is typed as every number field does
// (numberfield.h).

#include "core/dose/calculatorfiles.h"

#include <QString>

namespace tolvanex::dose {

struct AmountFields {
    bool drugAmount = false; // "Enter amount of drug added to the solvent in ml"
    bool solvent = false;    // "Enter Solvent amount in ml"
};

// The record decides: an ampoule has no solvent, and an undiluted infusion ("is_vial" "no") neither a
// solvent nor a drug amount. Before the record has loaded, or after a failed load, the fields show.
AmountFields amountFieldsFor(CalcForm form, const Json& record);
bool hasAmountFields(CalcForm form);

} // namespace tolvanex::dose
