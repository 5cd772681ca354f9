/*
 * Resolves a page id to a factory, hosts a factory's pages in a nested navigator and maps a picked
 * row back to its entry. Pages are built only when a factory is called.
 */
#include "ui/workspaces/pagecatalogue.h"

#include "ui/kit/darkpanel.h"
#include "ui/kit/navigator.h"

namespace tolvanex {

PageCatalogue::Factory PageCatalogue::factory(const QString& id, Services& services) {
    const QList<RegisteredPage> pages = registeredPages();
    const RegisteredPage* registered = registeredPage(pages, id);
    // The factory keeps its own copy of `build`, so it outlives `pages` and the pointer into it.
    return registered ? boundFactory(registered->build, services) : Factory{};
}

Navigator* makeNavigatorPage(const PageCatalogue::Factory& initialPage, QWidget* parent) {
    auto* nav = new Navigator(parent);
    nav->setObjectName(QStringLiteral("nestedNavigator"));
    // The requested name is ignored. `initialPage` must not be empty, as calling it would throw.
    nav->setRouteGenerator([initialPage](const QString&) { return initialPage(); });
    nav->pushBuilt(initialPage);
    return nav;
}

void PageCatalogue::showPicker(QWidget* parent, const QString& objectName,
                               const QList<CatalogueEntry>& entries, bool icons,
                               std::function<void(const CatalogueEntry&)> chosen) {
    QStringList labels, iconNames;
    for (const CatalogueEntry& e : entries) {
        labels << e.label;
        if (icons)
            iconNames << e.tabIcon;
    }
    // Row 0 is the first entry; the copied list keeps that true after this call returns.
    DarkPanel::openRows(parent, objectName, QStringLiteral("Select a page"), labels, iconNames,
                        [entries, chosen = std::move(chosen)](int row) { chosen(entries.at(row)); });
}

} // namespace tolvanex
