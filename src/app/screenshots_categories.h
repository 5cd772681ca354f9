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

// The drug-category menu, a category search with suggestions, a record's details, the cosmetics page,
// and the leaflet viewer showing a sample leaflet and a failure, each saved.
bool shootDrugCategories(Services& services, QWidget* window, Navigator* nav, const Save& save,
                         const QString& prefix);

} // namespace tolvanex::screenshots
