#include "core/dose/agetoweight.h"

#include <array>
#include <utility>

namespace tolvanex::dose {

namespace {

constexpr std::array<std::pair<int, double>, 24> kTable{{
    {0, 3.3},   {1, 4.5},   {2, 5.5},   {3, 6.4},   {4, 7.0},    {5, 7.5},    {6, 8.0},    {7, 8.3},
    {8, 8.6},   {9, 8.9},   {10, 9.2},  {11, 9.4},  {12, 9.6},   {24, 12.0},  {36, 14.0},  {48, 16.0},
    {60, 18.0}, {72, 20.0}, {84, 22.0}, {96, 24.0}, {108, 26.0}, {120, 28.0}, {132, 30.0}, {144, 32.0},
}};

} // namespace

double weightForAgeMonths(int n) {
    if (n <= kTable.front().first)
        return kTable.front().second;
    if (n >= kTable.back().first)
        return kTable.back().second;
    for (size_t i = 1; i < kTable.size(); ++i) {
        const auto [hiAge, hiKg] = kTable[i];
        if (n > hiAge)
            continue;
        if (n == hiAge)
            return hiKg;
        const auto [loAge, loKg] = kTable[i - 1];
        return loKg + (hiKg - loKg) * (n - loAge) / (hiAge - loAge);
    }
    return kTable.back().second;
}

std::optional<AgeSelection> selectAge(std::optional<int> years, std::optional<int> months) {
    if (!years && !months)
        return std::nullopt;
    AgeSelection s;
    s.years = years.value_or(0);
    s.months = months.value_or(0);
    s.weight = weightForAgeMonths(s.years * 12 + s.months);
    return s;
}

} // namespace tolvanex::dose
