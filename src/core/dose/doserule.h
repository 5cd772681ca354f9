#pragma once

// What every dose rule takes and gives. Each dosage form has one rule function that serves both the
// single-drug calculator page (DoseMode::Page) and the all-drugs calculator (DoseMode::AllDrugs); the two
// modes differ in how messages reach the user, never in the dose values.

#include "core/dose/exactnumber.h"
#include "core/dose/resultlines.h"
#include "core/json/jsonutil.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tolvanex::dose {

enum class DoseMode {
    Page,     // messages go to the page's snack bars; the text replaces the result box
    AllDrugs, // every message is written into the returned text
};

struct DoseInputs {
    ExactNumber weight; // kilograms, as typed or as the age table gives it; a rule requires more than 0
    int years = 0;      // the child's age; 0 and 0 mean no age was given
    int months = 0;
    bool ageGiven = false; // a years or months field holds a number (a typed 0 counts as given)
    // Drug amount per ml of the preparation, in the unit the record's doses are written in. Absent when
    // the name list gives none or gives no number; a rule that divides by it then shows an error line.
    std::optional<double> concentration;
    // Vials and infusions: the solvent in ml (a vial's drug dissolved in it, or an infusion's drug
    // diluted with it) and, for infusions, the ml of drug added to it, each the decimal typed. Absent or
    // 0 until typed.
    std::optional<ExactNumber> solventAmount;
    std::optional<ExactNumber> drugAmount;

    int ageInMonths() const { return years * 12 + months; }
};

struct DoseResult {
    // Page mode: false when the rule stopped before computing (the result box stays as it was).
    bool showResult = true;
    std::vector<DoseLine> lines; // the result lines, in order
    QStringList alerts;          // page mode only: the snack-bar messages, in order
    bool askedForAge = false;    // page mode: stopped because the doses depend on an age that was not given

    QString text() const { return linesText(lines); } // the lines, "\n" between them
};

using DoseRule = DoseResult (*)(const Json& record, const DoseInputs& inputs, DoseMode mode);

inline constexpr char kInvalidWeight[] = "Error: Please enter a valid patient weight.";
inline constexpr char kDataNotLoaded[] = "Error: Drug data not loaded.";

// The shared error texts of one dosing entry.
QString invalidDoseMessage(const QString& key);        // "Error: Invalid dose value for K."
DoseLine invalidConcentrationLine(const QString& key); // in place of a dose that needs a concentration

// A concentration that a rule may divide by: present, finite and above 0.
bool usableConcentration(const std::optional<double>& concentration);

// The standard start of every rule: weight not above 0 stops it (a snack bar on the page, the whole text
// in the all-drugs form). Returns the result to hand back, or nothing to go on.
std::optional<DoseResult> checkWeight(const DoseInputs& inputs, DoseMode mode);

// A check that stops a rule before any entry: a snack bar on the page, which keeps its result box; the
// whole result in the all-drugs form.
DoseResult stopRule(const QString& message, DoseMode mode);

} // namespace tolvanex::dose
