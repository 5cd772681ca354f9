#pragma once

#include <QString>
#include <functional>

namespace tolvanex {

class MyApp;

namespace screenshots {

// Saves the window under a name; lets the window settle until a test holds (or briefly, without one).
using ShootDrugs = std::function<bool(const QString& name)>;
using SettleDrugs = std::function<void(const std::function<bool()>& ready)>;

// The drug details page of each country and a drug list, over the sample data sets, with the image
// search served by a local page of ours; at 500 x 780 and 1280 x 900.
bool shootDrugDetails(MyApp* app, const ShootDrugs& shoot, const SettleDrugs& settle);

} // namespace screenshots
} // namespace tolvanex
