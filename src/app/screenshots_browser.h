#pragma once

#include "screenshots_support.h"

namespace tolvanex::screenshots {

// The web browser against a local server playing the start page and two sites: three tabs in the wide
// strip and the narrow overview, the menu, the bookmark dialogs, dark mode and the website list.
// folder receives the shots that are put together by hand (the menu is a window of its own).
bool shootBrowser(Services& services, QWidget* window, Navigator* nav, const SaveShot& save,
                  const QString& folder, const QString& prefix);

} // namespace tolvanex::screenshots
