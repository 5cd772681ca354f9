#pragma once

#include <QString>
#include <functional>

namespace tolvanex {
class Navigator;
} // namespace tolvanex

namespace tolvanex::screenshots {

// Opens the inhaler, vial and infusion calculators from their selection pages on nav, works out one dose
// on each and saves the window under "calc-dose-<form>". settle lets the window run until ready holds.
bool shootInhalerVialInfusionDoses(Navigator* nav, const std::function<bool(const QString& name)>& save,
                                   const std::function<void(const std::function<bool()>& ready)>& settle);

} // namespace tolvanex::screenshots
