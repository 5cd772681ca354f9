#pragma once

// The age-to-weight selector's arithmetic: an expected body weight from the child's age, by linear
// interpolation over a fixed table of 24 points (monthly in the first year, yearly from 2 to 12 years).

#include "core/dose/exactnumber.h"

#include <optional>

namespace tolvanex::dose {

inline constexpr int kSelectorMaxYears = 12;  // the "Years" picker: 0 to 12
inline constexpr int kSelectorMaxMonths = 11; // the "Months" picker: 0 to 11

// Kilograms for an age in whole months; not rounded. Above 144 months: 32.0. Exactly (18 + 1/6 kg at 61
// months), and as the nearest double.
ExactNumber exactWeightForAgeMonths(int months);
double weightForAgeMonths(int months);

// What the selector returns after "OK": the weight and the chosen years and months (an unset picker 0).
struct AgeSelection {
    ExactNumber weight;
    int years = 0;
    int months = 0;
};

// "OK" with both pickers unset gives nothing: the dialog asks for an age and stays open.
std::optional<AgeSelection> selectAge(std::optional<int> years, std::optional<int> months);

} // namespace tolvanex::dose
