#pragma once

// The amounts in ml that the vial and infusion pages ask for beside the weight: which fields a form shows
// for its record, and how a field reads what is typed (digits only, a whole number; empty is 0).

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

// What an amount field keeps of its text (its digits), and that text's value.
QString filterAmountText(const QString& text);
double amountOf(const QString& kept);

} // namespace tolvanex::dose
