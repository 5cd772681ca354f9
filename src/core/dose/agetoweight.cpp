/*
 * Estimates a weight from an age by interpolating between table points. Integer tenths of a
 * kilogram feed a single fraction, so nothing is rounded until weightForAgeMonths converts the
 * result to a double. selectAge turns the pickers' years and months into the total months that the
 * lookup takes.
 */
#include "core/dose/agetoweight.h"

#include <array>
#include <utility>

namespace tolvanex::dose {

namespace {

// Months to tenths of a kilogram.
constexpr std::array<std::pair<int, int>, 24> kTable{{
    {0, 33},   {1, 45},   {2, 55},   {3, 64},   {4, 70},    {5, 75},    {6, 80},    {7, 83},
    {8, 86},   {9, 89},   {10, 92},  {11, 94},  {12, 96},   {24, 120},  {36, 140},  {48, 160},
    {60, 180}, {72, 200}, {84, 220}, {96, 240}, {108, 260}, {120, 280}, {132, 300}, {144, 320},
}};

} // namespace

ExactNumber exactWeightForAgeMonths(int n) {
    const auto kg = [](int tenths) {
        return ExactNumber::fraction(tenths, 10);
    };
    // Ages outside the table are clamped, not extrapolated: 0 or less gives 3.3 kg.
    if (n <= kTable.front().first)
        return kg(kTable.front().second);
    if (n >= kTable.back().first)
        return kg(kTable.back().second);
    for (size_t i = 1; i < kTable.size(); ++i) {
        const auto [hiAge, hiKg] = kTable[i];
        if (n > hiAge)
            continue;
        if (n == hiAge)
            return kg(hiKg);
        // The first point at or above n ends the search, so n lies strictly between the two ages
        // and the divisor is positive. At 18 months: (96 x 12 + 24 x 6) / (10 x 12) = 1296 / 120 =
        // 10.8 kg.
        const auto [loAge, loKg] = kTable[i - 1];
        // lo + (hi - lo) x (n - loAge) / (hiAge - loAge), in tenths: one fraction, exactly.
        return ExactNumber::fraction(static_cast<long long>(loKg) * (hiAge - loAge) +
                                         static_cast<long long>(hiKg - loKg) * (n - loAge),
                                     10LL * (hiAge - loAge));
    }
    return kg(kTable.back().second);
}

double weightForAgeMonths(int n) {
    return exactWeightForAgeMonths(n).toDouble();
}

std::optional<AgeSelection> selectAge(std::optional<int> years, std::optional<int> months) {
    if (!years && !months)
        return std::nullopt;
    AgeSelection s;
    s.years = years.value_or(0);
    s.months = months.value_or(0);
    // One unset picker counts as 0: 1 year and 6 months gives 18 months, 2 years alone gives 24.
    s.weight = exactWeightForAgeMonths(s.years * 12 + s.months);
    return s;
}

} // namespace tolvanex::dose
