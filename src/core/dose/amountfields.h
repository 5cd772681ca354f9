#pragma once

// The amounts in ml that the vial and infusion pages ask for beside the weight: which fields a form shows
// for its record, and how a field reads what is typed, on every page and card alike (a decimal with up
// to two places, read exactly; a comma is the decimal point; empty or "." is 0).

#include "core/dose/calculatorfiles.h"
#include "core/dose/exactnumber.h"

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

// A number as typed in a weight or amount field: a comma is read as the decimal point.
QString withDecimalPoint(QString text);

// What an amount field keeps of its text: its digits and point, up to the longest beginning that is
// digits, optionally a point and at most two decimals ("2,5" keeps "2.5", "12.345" "12.34", "1a2" "12").
QString filterAmountText(const QString& text);
// The kept text as the decimal it writes; 0 when it is empty or ".".
ExactNumber amountOf(const QString& kept);

} // namespace tolvanex::dose
