#pragma once

#include "screenshots_support.h"

namespace tolvanex::screenshots {

// Pushes the conditions page with a styled treatment, its category browser, the lab page with an item
// chosen and its suggestions, the lab report tiles and one report on nav, and saves each.
bool shootConditionsAndLab(QWidget* window, Navigator* nav, const SaveShot& save, const QString& prefix);

} // namespace tolvanex::screenshots
