#pragma once

#include "screenshots_support.h"

namespace tolvanex::screenshots {

// Pushes the drug-search country menu and both searches with results on nav, at 500 x 780 and
// 1280 x 900, and saves each under prefix. The sample data sets are put in place first.
bool shootDrugSearch(Services& services, QWidget* window, Navigator* nav, const SaveShot& save,
                     const QString& prefix);

} // namespace tolvanex::screenshots
