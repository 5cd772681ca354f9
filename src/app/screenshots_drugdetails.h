#pragma once

#include "screenshots_support.h"

namespace tolvanex::screenshots {

// The drug details page of each country and a drug list, over the sample data sets, with the image
// search served by a local page of ours; at 500 x 780 and 1280 x 900.
bool shootDrugDetails(MyApp* app, const Shoot& shoot, const Settle& settle);

} // namespace tolvanex::screenshots
