#pragma once

#include "screenshots_support.h"

namespace tolvanex::screenshots {

// Pushes the mind-map and dictionary pages on nav, in their interesting states, and saves each.
bool shootMindmapsAndDictionaries(Services& services, QWidget* window, Navigator* nav, const SaveShot& save,
                                  const QString& prefix);

} // namespace tolvanex::screenshots
