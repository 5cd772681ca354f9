#pragma once

#include "screenshots_support.h"

namespace tolvanex {

// Writes the exam pages' screenshots; false when one could not be written.
bool shootExamPages(MyApp* app, const Shoot& shoot, const Settle& settle);

} // namespace tolvanex
