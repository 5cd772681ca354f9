#pragma once

#include "screenshots_support.h"

namespace tolvanex::screenshots {

// The custom drug set dialogs with a set of five drugs: the set dialog, the "Custom Sets" dialog, the
// price dialog with its total and the interaction checker opened from the set.
bool shootCustomSets(MyApp* app, const Shoot& shoot, const Settle& settle);

} // namespace tolvanex::screenshots
