#pragma once

#include "core/platform/clock.h"

namespace tolvanex {

// The updater reads the program's clock: its record throttle, time stamps and installation waits.
using UpdateClock = Clock;

} // namespace tolvanex
