#pragma once

// The one gate every computed dose passes before a result line shows it, for every dosage form: the
// value (or both ends of a span) written with the form's decimals, or the reason the line cannot show
// it. A dose that reads 0 at those decimals is no dose to give; a negative, infinite or not-a-number
// value, or one longer than a result line can show, comes from data that hold no dose at all.

#include <QString>

namespace tolvanex::dose {

enum class FigureFault {
    None,
    BelowSmallest, // reads 0 at the form's decimals: too small to measure as written
    NoDose,        // negative, not finite, or too long to show
};

struct DoseFigures {
    QString text; // "1.5", or "1.0 to 2.0" for a span; empty when there is a fault
    FigureFault fault = FigureFault::None;
    bool ok() const { return fault == FigureFault::None; }
};

// The largest value a result line shows; anything from here up is no dose (and would not fit the line).
inline constexpr double kLargestShownDose = 100000;

// One value, or a span's two ends, each written with `decimals` (a fault in either end fails both).
DoseFigures doseFigures(double low, double high, bool span, int decimals);
inline DoseFigures doseFigure(double value, int decimals) {
    return doseFigures(value, value, false, decimals);
}

// The line in place of a dose that cannot be shown, naming the entry: "K: Error: ...". `word` names the
// unit as the line shows it: "ml" (below 0.1 ml), "sachets", or "drop" when the
// form counts whole units (below one drop).
QString figureFaultLine(const QString& key, FigureFault fault, int decimals, const QString& word);

} // namespace tolvanex::dose
