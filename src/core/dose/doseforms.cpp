/*
 * Ties each calculator form to its rule, age handling and data file, and loads a drug's record
 * accordingly. doseFormSpec hands out a row of kForms; fetchDrugData uses that row to choose the
 * file, find the drug's key and return its record, and CalculatorSession reads the same row to run
 * the rule.
 */
#include "core/dose/doseforms.h"

#include "core/crypto/encrypteddatafile.h"
#include "core/dose/infusionrule.h"
#include "core/dose/inhalerrule.h"
#include "core/dose/oraldropsrule.h"
#include "core/dose/sachetrule.h"
#include "core/dose/syruprule.h"
#include "core/dose/vialrule.h"

namespace tolvanex::dose {

namespace {

// Values go in by position, and those left off the end of a row take their defaults. OralDrops is
// the one row with AgeUse::Fields, so only its page turns "Dose" into "New Calculation". A new
// CalcForm needs a row here, or doseFormSpec returns null for it.
const DoseFormSpec kForms[] = {
    {CalcForm::AllSyrup, "ped_actual_dose_calculation_all_syrup", KeyTest::Equal, false, false, 3000,
     AgeUse::Label, &calculateDosageAllSyrup, &syrupNeedsAge},
    {CalcForm::SyrupCategory, "ped_actual_dose_calculation_page", KeyTest::Equal, true, true, 1000,
     AgeUse::WeightOnly, &calculateDosage, nullptr},
    {CalcForm::Vitamins, "ped_actual_dose_calculation_page_vitamins", KeyTest::Equal, false, true, 1000,
     AgeUse::WeightOnly, &calculateDosageVitamins, nullptr},
    {CalcForm::OralDrops, "ped_actual_dose_calculation_page_oral_drops", KeyTest::Equal, true, false, 2000,
     AgeUse::Fields, &calculateDosageDrops, nullptr, false},
    {CalcForm::Sachets, "ped_actual_dose_calculation_page_sachets", KeyTest::Equal, true, false, 2000,
     AgeUse::WeightOnly, &calculateDosageSachets, nullptr, false},
    {CalcForm::Supp, "ped_actual_dose_calculation_page_supp", KeyTest::Equal, true, false, 2000,
     AgeUse::WeightOnly, &calculateDosageSupp, nullptr, false},
    {CalcForm::Inhaler, "ped_actual_dose_calculation_page_inhaler", KeyTest::Equal, true, false, 2000,
     AgeUse::WeightOnly, &calculateDosageInhalers, nullptr, false},
    {CalcForm::Injection, "ped_calc_inj", KeyTest::Equal, true, false, 1000, AgeUse::WeightOnly,
     &calculateDosageInjections},
    // Infusions too are found by their exact key: a key that only begins with the lookup name is another
    // drug.
    {CalcForm::Infusion, "ped_calc_infusion", KeyTest::Equal, true, false, 1000, AgeUse::WeightOnly,
     &calculateDosageInfusions},
};

std::optional<QString> calculatorFileFor(const DoseFormSpec& spec, const SelectedDrug& drug) {
    // Only a syrup category depends on the drug's name list; the other forms ignore calcNames.
    if (spec.form != CalcForm::SyrupCategory)
        return fixedCalculatorFile(spec.form);
    return categoryCalculatorFile(drug.calcNames);
}

} // namespace

// The pointer leads into a static table, so it stays valid for as long as a session keeps it.
const DoseFormSpec* doseFormSpec(CalcForm form) {
    for (const DoseFormSpec& spec : kForms) {
        if (spec.form == form)
            return &spec;
    }
    return nullptr;
}

Result<Json> fetchDrugData(const DoseFormSpec& spec, const SelectedDrug& drug) {
    const std::optional<QString> fileName = calculatorFileFor(spec, drug);
    if (!fileName)
        return Failure{QStringLiteral("Exception: Invalid globalCalcNames: ") + drug.calcNames};
    // Opened before the name is checked, so a file that cannot be read is reported ahead of a
    // missing drug name.
    const Result<CalculatorFile> file = CalculatorFile::open(*fileName);
    if (!file)
        return Failure{file.error()};
    if (!drug.lookupName && spec.unsetNameFails)
        return Failure{QStringLiteral("No drug was chosen for this calculator")};
    // Where an unset name is allowed it becomes empty, and under KeyTest::Equal that fits only a
    // key that is empty or all spaces, so the search normally ends in the failure below.
    const QString name = drug.lookupName.value_or(QString());
    const auto key = file->findKey(name, spec.keyTest);
    if (!key) {
        return Failure{spec.namesGlobalDrugName
                           ? QStringLiteral("Exception: No matching key found for globalDrugName: ") + name
                           : QStringLiteral("No dose record found for ") + name};
    }
    // The record is a document of its own, so it stays usable after file is destroyed on return.
    return file->record(*key);
}

} // namespace tolvanex::dose
