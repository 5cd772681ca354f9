#pragma once

// The all-drugs calculator without its widgets: a list of drugs of mixed dosage forms, each found by the
// name list it came from, calculated for one child with the all-drugs form of its form's dose rule (the
// same rule as its own calculator page, so the same doses). A pass takes a snapshot of the inputs when it
// starts, so a later edit never mixes into its results.

#include "core/base/result.h"
#include "core/dose/calculatorfiles.h"
#include "core/dose/doserule.h"
#include "core/dose/resultlines.h"

#include <QString>
#include <optional>
#include <vector>

namespace tolvanex::dose {

// One gathered drug: its names, its "conc" as a number (absent when the list gives none or no number)
// and the name list it came from ("assets/calc_names/...").
struct MultiDrug {
    QString tradeName;
    QString activeName;
    std::optional<double> concentration;
    QString sourceFile;
};
// From a name-list record ("Trade_Name", "Active_Name", "conc") and its list.
MultiDrug multiDrugFrom(const Json& nameListRecord, const QString& sourceFile);

// The eight name lists the all-drugs page takes, and the form whose rule each gives; nothing for another.
std::optional<CalcForm> formOfNameList(const QString& sourceFile);
const std::vector<QString>& allDrugsNameLists();
bool looksUpByTradeName(const QString& sourceFile); // vitamins: by trade name; every other list by active

// The drug's dose record, or "Exception: Error fetching drug data: Exception: ..." as the page shows it.
Result<Json> fetchAllDrugsRecord(const MultiDrug& drug);

// The inputs a pass reads for every card (weight, years, months as typed) and per card (amounts).
struct AllDrugsInputs {
    ExactNumber weight;        // as typed, or as the age table gives it
    std::optional<int> years;  // empty field: nothing
    std::optional<int> months; // empty field: nothing
};
struct CardAmounts {
    ExactNumber solvent; // as typed; 0 when empty
    ExactNumber drugAmount;
};

// What one drug's calculation writes into its card.
struct DrugOutcome {
    std::vector<DoseLine> lines; // the result as the card shows it
    QString result;              // the same lines as one text
    Json precautions;
    Json contraindications;
    Json g6pd;
    bool hasError = false;
    bool dropsAgeAlert = false; // an oral drops drug calculated without an age: show the attention alert

    // An "Error: ..." in place of the drug's doses.
    void setMessage(const QString& message);
};

// Loads the drug's record and runs its rule in the all-drugs form.
DrugOutcome calculateDrug(const MultiDrug& drug, const AllDrugsInputs& inputs, const CardAmounts& amounts);
// The same, with the record already loaded (tests and the dose comparison).
DrugOutcome calculateDrugWith(const Json& record, const MultiDrug& drug, const AllDrugsInputs& inputs,
                              const CardAmounts& amounts);

// "is_vial" of a record ("no" when it has none).
QString isVialOf(const Json& record);
// Whether a drug's card asks for the solvent and the drug amount: exactly as the drug's own page does
// (amountFieldsFor), so a vial or infusion whose "is_vial" is "no" has no solvent field and an undiluted
// infusion no drug amount either; `record` is null when the drug's dose record did not load.
bool showsSolventField(const MultiDrug& drug, const Json* record);
bool showsDrugAmountField(const MultiDrug& drug, const Json* record);

inline constexpr char kDropsAgeAlertTitle[] = "Attention";
// What the card did without an age: every dose of the drops that is answered by the age shows an error
// line asking for it in place of a dose.
inline constexpr char kDropsAgeAlertText[] =
    "Please enter a valid age for oral drops calculation: doses that depend on the age were not "
    "calculated without it.";

// An information value as the card shows it: a text as it is, an object one "• key: value" line per
// member, anything else "No data available".
QString informationText(const Json& value);

// The card's result lines: like the single-drug pages, but a line with an age note shows the rest of
// the line plain and its age note apart, with no break after it.
enum class AllDrugsSpan { Plain, Label, Warning, AgeNote };
struct AllDrugsSpanText {
    QString text;
    AllDrugsSpan style;
};
std::vector<AllDrugsSpanText> allDrugsResultSpans(const std::vector<DoseLine>& lines);

// The form picture of a card.
QString titleOfNameList(const QString& sourceFile);
QString iconOfTitle(const QString& title);

} // namespace tolvanex::dose
