#pragma once

#include "screenshots_exam.h"

namespace tolvanex {

// Writes the drawer panel with its news text, productive mode with four tabs and floating mode with
// three overlapping windows (one locked), with their pickers, menus and exit questions; false when one
// could not be written.
bool shootWorkspaces(MyApp* app, const Shoot& shoot, const Settle& settle);

} // namespace tolvanex
