/*
 * Turns an exact dose into the text a result line shows, or into a fault and the error line for
 * it. figureOf rounds and tests one value, doseFigures makes one figure or a span from it, and
 * figureFaultLine words a refusal with the inputs whatToCheck lists. Both steps need the same
 * decimals, or the line would name another limit than the one tested.
 */
#include "core/dose/dosefigures.h"

#include <QStringList>

namespace tolvanex::dose {

namespace {

DoseFigures figureOf(const ExactNumber& value, int decimals) {
    // The sign is tested before rounding: -0.04 at one decimal would round to zero and pass for a
    // dose that is merely too small.
    if (!value.isNumber() || value < ExactNumber())
        return {QString(), FigureFault::NoDose};
    // The limit holds for the figure as the line writes it: 99999.95 would show as 100000.0.
    const ExactNumber shown = value.rounded(decimals);
    if (shown >= ExactNumber(double(kLargestShownDose)))
        return {QString(), FigureFault::TooLarge};
    // At one decimal 0.04 rounds to 0.0 and is refused, while 0.06 shows as 0.1.
    if (!shown.isPositive())
        return {QString(), FigureFault::BelowSmallest};
    return {shown.fixed(decimals), FigureFault::None};
}

// "the weight", "the weight and the drug's strength", "the weight, the solvent amount and ...".
QString whatToCheck(unsigned sources) {
    QStringList parts;
    if (sources & FromWeight)
        parts << QStringLiteral("the weight");
    if (sources & FromDrugAmount)
        parts << QStringLiteral("the drug amount");
    if (sources & FromSolvent)
        parts << QStringLiteral("the solvent amount");
    if (sources & FromStrength)
        parts << QStringLiteral("the drug's strength");
    // Tested before takeLast, which needs a list that is not empty.
    if (parts.isEmpty())
        return QStringLiteral("the entry's dose");
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace

DoseFigures doseFigures(const ExactNumber& low, const ExactNumber& high, bool span, int decimals) {
    const DoseFigures a = figureOf(low, decimals);
    // Without a span high is ignored; with one, a fault in the low end is reported ahead of any in
    // the high end.
    if (!span || !a.ok())
        return a;
    const DoseFigures b = figureOf(high, decimals);
    if (!b.ok())
        return b;
    return {a.text + QStringLiteral(" to ") + b.text, FigureFault::None};
}

DoseLine figureFaultLine(const QString& key, FigureFault fault, int decimals, const QString& word,
                         unsigned sources) {
    const QString check = QStringLiteral(", check ") + whatToCheck(sources) + QStringLiteral(".");
    if (fault == FigureFault::BelowSmallest) {
        // The smallest figure the decimals can show: 2 gives "0." + "0" + "1", so "0.01", and 1
        // gives "0.1".
        const QString smallest =
            decimals > 0 ? QStringLiteral("0.") + QString(decimals - 1, QLatin1Char('0')) + QLatin1Char('1')
                         : QStringLiteral("one");
        return keyedLine(key, QStringLiteral("Error: This dose works out below ") + smallest +
                                  QLatin1Char(' ') + word + check);
    }
    if (fault == FigureFault::TooLarge)
        return keyedLine(key, QStringLiteral("Error: This dose works out at ") +
                                  QString::number(kLargestShownDose) + QLatin1Char(' ') + word +
                                  QStringLiteral(" or more") + check);
    // Any other fault lands here, FigureFault::None included, so callers test ok() first. The
    // sources are not named, since the value itself was negative or no number.
    return keyedLine(key, QStringLiteral("Error: The dose data of this entry give no usable dose, dose not "
                                         "calculated."));
}

} // namespace tolvanex::dose
