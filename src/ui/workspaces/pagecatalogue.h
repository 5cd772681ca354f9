#pragma once

#include "ui/workspaces/pageregistry.h"

#include <functional>

class QWidget;

namespace tolvanex {

class Navigator;
class Page;
class Services;

// The pages the two workspace modes can host. A page is built only when its entry is chosen.
namespace PageCatalogue {
using Factory = std::function<Page*()>;
// The page of the table's row with the id; an empty factory when no row has it.
Factory factory(const QString& id, Services& services);
// "Select a page" on a dark panel over one row per entry, with its tab icon when `icons`.
void showPicker(QWidget* parent, const QString& objectName, const QList<CatalogueEntry>& entries, bool icons,
                std::function<void(const CatalogueEntry&)> chosen);
} // namespace PageCatalogue

// A nested navigator whose route generator answers a request for a name an outer navigator knows (any
// other is refused) with a fresh page of its own kind, so what a hosted page opens stays inside its tab
// or window.
Navigator* makeNavigatorPage(const PageCatalogue::Factory& initialPage, QWidget* parent = nullptr);

} // namespace tolvanex
