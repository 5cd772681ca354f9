#pragma once

#include "screenshots_exam.h"

namespace tolvanex {

class MyApp;

// Writes one calculated dose of each of the syrup-category, vitamin, oral-drops, sachet and suppository
// calculators; false when one could not be written.
bool shootCalculatorForms(MyApp* app, const Shoot& shoot, const Settle& settle);

} // namespace tolvanex
