#pragma once

#include "screenshots_exam.h"

namespace tolvanex {

// The Multi Drug Calculator with drugs of several forms, their doses on the all-drugs page and the
// hand-over to the interaction checker.
bool shootMultiDrugCalculator(MyApp* app, const Shoot& shoot, const Settle& settle);

} // namespace tolvanex
