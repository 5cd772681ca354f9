#include "core/dose/doselimits.h"

#include <algorithm>
#include <cmath>

namespace tolvanex::dose {

std::optional<double> recordMax(const Json& record) {
    if (!record.is_object() || !record.contains("Max") || !record["Max"].is_number())
        return std::nullopt;
    const double max = record["Max"].get<double>();
    if (!std::isfinite(max) || max <= 0)
        return std::nullopt;
    return max;
}

std::optional<double> limitSingleDose(double value, double max) {
    value = std::min(value, max);
    if (value >= 1)
        return value;
    if (max < 1)
        return std::nullopt;
    return 1.0;
}

QString missingMaxLine(const QString& key) {
    return key + QStringLiteral(": Error: No valid maximum dose (Max) for this drug, dose not calculated.");
}

QString maxBelowOneUnitLine(const QString& key, double max, const QString& unit) {
    return key + QStringLiteral(": Error: The maximum dose (Max ") + QString::number(max) +
           QStringLiteral(") is below one ") + unit + QStringLiteral(", dose not calculated.");
}

QString missingAgeLine(const QString& key) {
    return key + QStringLiteral(": Error: Please enter the patient's age (years and months) for this dose.");
}

} // namespace tolvanex::dose
