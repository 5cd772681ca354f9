#include "core/dose/doselimits.h"

#include <algorithm>

namespace tolvanex::dose {

std::optional<ExactNumber> recordMax(const Json& record) {
    if (!record.is_object() || !record.contains("Max") || !record["Max"].is_number())
        return std::nullopt;
    const ExactNumber max(record["Max"].get<double>());
    if (!max.isPositive())
        return std::nullopt;
    return max;
}

std::optional<LimitedDose> limitSingleDose(const ExactNumber& value, const ExactNumber& max) {
    const ExactNumber one = ExactNumber::fraction(1, 1);
    const ExactNumber limited = std::min(value, max);
    if (limited >= one)
        return LimitedDose{limited, false};
    if (max < one)
        return std::nullopt;
    return LimitedDose{one, true};
}

QString raisedToOneNote(const ExactNumber& exactLow, const ExactNumber& exactHigh, bool span,
                        const QString& word, const QString& one) {
    // Two decimals name any dose that whole units round away; below 0.01 it is named as such.
    const auto shown = [](const ExactNumber& v) {
        return v.rounded(2).isPositive() ? v.fixed(2) : QStringLiteral("below 0.01");
    };
    QString exact = shown(exactLow);
    if (span)
        exact += QStringLiteral(" to ") + shown(exactHigh);
    const QString at =
        exact.startsWith(QLatin1String("below")) ? QStringLiteral(" ") : QStringLiteral(" at ");
    return QStringLiteral(" (the dose works out") + at + exact + QLatin1Char(' ') + word +
           QStringLiteral("; raised to one whole ") + one + QLatin1Char(')');
}

DoseLine missingMaxLine(const QString& key) {
    return keyedLine(
        key, QStringLiteral("Error: No valid maximum dose (Max) for this drug, dose not calculated."));
}

DoseLine maxBelowOneUnitLine(const QString& key, const ExactNumber& max, const QString& unit) {
    return keyedLine(key, QStringLiteral("Error: The maximum dose (Max ") + QString::number(max.toDouble()) +
                              QStringLiteral(") is below one ") + unit +
                              QStringLiteral(", dose not calculated."));
}

DoseLine missingAgeLine(const QString& key) {
    return keyedLine(
        key, QStringLiteral("Error: Please enter the patient's age (years and months) for this dose."));
}

} // namespace tolvanex::dose
