#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tolvanex {
class Navigator;
class Services;
} // namespace tolvanex

namespace tolvanex::screenshots {

using Save = std::function<bool(QWidget* window, const QString& name)>;

// Pushes the mind-map and dictionary pages on nav, in their interesting states, and saves each.
bool shootMindmapsAndDictionaries(Services& services, QWidget* window, Navigator* nav, const Save& save,
                                  const QString& prefix);

} // namespace tolvanex::screenshots
