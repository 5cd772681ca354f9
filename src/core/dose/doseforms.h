#pragma once

// The table that makes one calculator page serve every dosage form: per form, how its page finds the dose
// record, how long its messages stay, what it does with an age, and its dose rule. A form is added by
// writing its rule (one function, both modes) and its row here; a form without a row has no calculator
// yet, and choosing one of its drugs opens nothing.

#include "core/base/result.h"
#include "core/dose/calculatorfiles.h"
#include "core/dose/doserule.h"
#include "core/dose/selecteddrugstate.h"

#include <QString>

namespace tolvanex::dose {

enum class AgeUse {
    WeightOnly, // the age selector fills the weight; the page keeps no age
    Label,      // the selector's years and months are kept and shown beside the weight (all syrups)
    Fields,     // years and months fields of their own, filled by the selector too; the page calculates
                // once, after which "Dose" reads "New Calculation" and opens a fresh page (oral drops)
};

struct DoseFormSpec {
    CalcForm form;
    const char* pageClass; // the page's object name
    KeyTest keyTest = KeyTest::Equal;
    bool unsetNameFails = true;       // an unset lookup name fails the load (else it counts as "")
    bool namesGlobalDrugName = false; // the load failures name globalDrugName (category and vitamin pages)
    int alertMs = 1000;               // the snack bars of "Dose"
    AgeUse age = AgeUse::WeightOnly;
    DoseRule rule = nullptr;
    bool (*needsAge)(const Json& record) = nullptr; // "Dose" asks for the age first when no age is given
    bool progress = true;                           // a progress indicator while the record loads
};

// The row of a form, or nullptr while its calculator is not built.
const DoseFormSpec* doseFormSpec(CalcForm form);

// The page's loader: its calculator file, decrypted, and the drug's dose record in it, or the text shown
// after "An error occurred: ".
Result<Json> fetchDrugData(const DoseFormSpec& spec, const SelectedDrug& drug);

} // namespace tolvanex::dose
