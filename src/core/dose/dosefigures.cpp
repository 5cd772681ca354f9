#include "core/dose/dosefigures.h"

#include "core/text/numberformat.h"

#include <cmath>

namespace tolvanex::dose {

namespace {

DoseFigures figureOf(double value, int decimals) {
    if (!std::isfinite(value) || value < 0 || value >= kLargestShownDose)
        return {QString(), FigureFault::NoDose};
    const QString text = formatFixed(value, decimals);
    if (text.count(QLatin1Char('0')) + text.count(QLatin1Char('.')) == text.size())
        return {QString(), FigureFault::BelowSmallest};
    return {text, FigureFault::None};
}

} // namespace

DoseFigures doseFigures(double low, double high, bool span, int decimals) {
    const DoseFigures a = figureOf(low, decimals);
    if (!span || !a.ok())
        return a;
    const DoseFigures b = figureOf(high, decimals);
    if (!b.ok())
        return b;
    return {a.text + QStringLiteral(" to ") + b.text, FigureFault::None};
}

QString figureFaultLine(const QString& key, FigureFault fault, int decimals, const QString& word) {
    if (fault == FigureFault::BelowSmallest) {
        const QString smallest = decimals > 0 ? formatFixed(std::pow(10.0, -decimals), decimals)
                                              : QStringLiteral("one");
        return key + QStringLiteral(": Error: This dose works out below ") + smallest + QLatin1Char(' ') +
               word + QStringLiteral(", check the weight.");
    }
    return key + QStringLiteral(": Error: The dose data of this entry give no usable dose, dose not "
                                "calculated.");
}

} // namespace tolvanex::dose
