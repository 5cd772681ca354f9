#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tolvanex {
class Navigator;
} // namespace tolvanex

namespace tolvanex::screenshots {

using SaveShot = std::function<bool(QWidget* window, const QString& name)>;

// Pushes the conditions page with a styled treatment, its category browser, the lab page with an item
// chosen and its suggestions, the lab report tiles and one report on nav, and saves each.
bool shootConditionsAndLab(QWidget* window, Navigator* nav, const SaveShot& save, const QString& prefix);

} // namespace tolvanex::screenshots
