#pragma once

#include "screenshots_support.h"

namespace tolvanex::screenshots {

// The drug-category menu, a category search with suggestions, a record's details, the cosmetics page,
// and the leaflet viewer showing a sample leaflet and a failure, each saved.
bool shootDrugCategories(Services& services, QWidget* window, Navigator* nav, const SaveShot& save,
                         const QString& prefix);

} // namespace tolvanex::screenshots
