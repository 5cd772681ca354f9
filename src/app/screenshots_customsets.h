#pragma once

#include <QString>
#include <functional>

namespace tolvanex {

class MyApp;

namespace screenshots {

// The custom drug set dialogs with a set of five drugs: the set dialog, the "Custom Sets" dialog, the
// price dialog with its total and the interaction checker opened from the set.
bool shootCustomSets(MyApp* app, const std::function<bool(const QString& name)>& shoot,
                     const std::function<void(const std::function<bool()>& ready)>& settle);

} // namespace screenshots
} // namespace tolvanex
