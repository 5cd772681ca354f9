#pragma once

#include "screenshots_support.h"

namespace tolvanex::screenshots {

// Opens the inhaler, vial and infusion calculators from their selection pages on nav, works out one dose
// on each and saves the window under "calc-dose-<form>". settle lets the window run until ready holds.
bool shootInhalerVialInfusionDoses(Navigator* nav, const Shoot& save, const Settle& settle);

} // namespace tolvanex::screenshots
