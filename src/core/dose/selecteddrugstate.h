#pragma once

// The hand-over from a drug-selection page to the calculator page it opens: process-wide variables per
// dosage form, written by the selection pages and the syrup category menu, never reset. Touched on the
// UI thread only. A calculator page takes its drug from here once, when it opens (SelectedDrug), so a
// drug chosen later in another tab or window never mixes with the record it has loaded.

#include "core/dose/calculatorfiles.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <optional>

namespace tolvanex {

inline std::optional<QString> globalAllSyrupDrugName;
inline std::optional<QString> globalAllSyrupTradeName;
inline std::optional<double> globalAllSyrupConc;

// Vitamins and syrups chosen by category: the lookup name and whichever name is not the lookup name.
inline std::optional<QString> globalDrugName;
inline std::optional<QString> globalDrugOtherName;
inline std::optional<double> globalDrugConc;

inline std::optional<QString> globalDropsDrugName;
inline std::optional<QString> globalDropsTradeName;

inline std::optional<QString> globalSachetsDrugName;
inline std::optional<QString> globalSachetsTradeName;
inline std::optional<double> globalSachetsConc;

inline std::optional<QString> globalSuppDrugName;
inline std::optional<QString> globalSuppTradeName;

inline std::optional<QString> globalInhalerDrugName;
inline std::optional<QString> globalInhalerTradeName;

inline std::optional<QString> globalInjDrugName;
inline std::optional<QString> globalInjTradeName;
inline std::optional<double> globalInjConc;

inline std::optional<QString> globalInfusionDrugName;
inline std::optional<QString> globalInfusionTradeName;
inline std::optional<double> globalInfusionConc;

// The syrup category chosen last: its name list, and "ok" while that was "Vitamins/Minerals  ".
inline QString globalCalcNames;
inline QString globalVitaminsFlag;

namespace dose {

// A name list's "conc": a JSON number, or a text that holds a decimal number. Anything else (another
// text, absent, null) gives no concentration; 0 and negative values are kept, and the rules refuse them.
// What the number means is the form's: the drug per ml of a syrup or an infusion's drug, the drug in one
// vial (whose solvent the user types) or in one ml of an ampoule (vialrule.h, infusionrule.h).
std::optional<double> readConcentration(const Json& nameListRecord);

// The pages that write SelectedDrugState.
enum class SelectionPage {
    AllSyrup,
    SyrupCategory,
    OralDrops,
    Sachets,
    Supp,
    Inhalations,
    Injections,
    Infusions
};

// Writes the chosen name list record into the variables of its form, as the selection page does before
// it opens the calculator, and says which calculator that is: a record with a "vit" key on the all-syrups
// page, or any record on the category page while the vitamins flag holds "ok", goes to the vitamins.
CalcForm writeSelectedDrug(SelectionPage page, const Json& record);

// The syrup category menu's tile: its name list, and whether it is "Vitamins/Minerals  ".
void chooseSyrupCategory(const QString& nameList, bool vitamins);

// One calculator page's drug, as it stood when the page opened.
struct SelectedDrug {
    CalcForm form = CalcForm::AllSyrup;
    std::optional<QString> lookupName;  // finds the dose record; also the app-bar title
    std::optional<QString> tradeName;   // after "Trade Name: "
    std::optional<QString> genericName; // after "Generic Name: "
    std::optional<double> concentration;
    QString calcNames; // the syrup-category page's name list
};
SelectedDrug selectedDrugFor(CalcForm form);

// Every variable back to its start value (tests only; the program never resets them).
void resetSelectedDrugState();

} // namespace dose
} // namespace tolvanex
