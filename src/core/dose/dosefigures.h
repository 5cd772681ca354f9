#pragma once

// The one gate every computed dose passes before a result line shows it, for every dosage form: the
// value (or both ends of a span) rounded exactly once, to the form's decimals, from the exact value the
// inputs describe (exactnumber.h), or the reason the line cannot show it. A dose that reads 0 at those
// decimals is no dose to give; one of kLargestShownDose or more comes from data that hold no dose a line
// can show.

#include "core/dose/exactnumber.h"
#include "core/dose/resultlines.h"

#include <QString>

namespace tolvanex::dose {

enum class FigureFault {
    None,
    BelowSmallest, // reads 0 at the form's decimals: too small to measure as written
    TooLarge,      // kLargestShownDose or more: longer than a result line shows
    NoDose,        // negative, or no number at all
};

struct DoseFigures {
    QString text; // "1.5", or "1.0 to 2.0" for a span; empty when there is a fault
    FigureFault fault = FigureFault::None;
    bool ok() const { return fault == FigureFault::None; }
};

// The largest value a result line shows; anything from here up is no dose (and would not fit the line).
inline constexpr int kLargestShownDose = 100000;

// One value, or a span's two ends, each written with `decimals` (a fault in either end fails both).
DoseFigures doseFigures(const ExactNumber& low, const ExactNumber& high, bool span, int decimals);
inline DoseFigures doseFigure(const ExactNumber& value, int decimals) {
    return doseFigures(value, value, false, decimals);
}
// A dose worked out in doubles would round a hair beside its halves: every rule works exactly.
DoseFigures doseFigures(double, double, bool, int) = delete;
DoseFigures doseFigure(double, int) = delete;

// What a dose was worked out from besides the entry's own dose, so that a refusal says what to check.
enum DoseSource : unsigned {
    FromEntryOnly = 0,
    FromWeight = 1,
    FromDrugAmount = 2,
    FromSolvent = 4,
    FromStrength = 8, // the drug's concentration
};

// The line in place of a dose that cannot be shown, naming the entry and what to check: "K: Error: This
// dose works out below 0.1 ml, check the weight and the drug's strength." `word` names the unit as the
// line shows it ("ml", "sachets", "drop" where the form counts whole units).
DoseLine figureFaultLine(const QString& key, FigureFault fault, int decimals, const QString& word,
                         unsigned sources);

} // namespace tolvanex::dose
