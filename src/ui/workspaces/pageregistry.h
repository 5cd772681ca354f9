#pragma once

#include "core/workspaces/catalogue.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tolvanex {

class Page;
class Services;

// One page the program can reach from outside another page: where it is reached from and how it is
// built. The places are read from this one table: the root navigator's routes, the main page's cards and
// the drawer's entries in the table's order, the workspace catalogues through `catalogue`.
struct RegisteredPage {
    QString id;                             // unique in the table
    QString route;                          // the root navigator's route; empty: none
    QString cardLabel;                      // the main page's card, which pushes `route`; empty: none
    QString drawerLabel;                    // the drawer's entry; empty: none
    std::optional<CataloguePage> catalogue; // the workspace catalogues' entries that host it
    std::function<Page*(Services&)> build;  // a new page each time
};

// Every registered page, in the order of the cards, then of the drawer.
QList<RegisteredPage> registeredPages();

// A factory of pages bound to the services of the run, which outlive every page it builds.
std::function<Page*()> boundFactory(const std::function<Page*(Services&)>& build, Services& services);

// The registered page that hosts a catalogue entry; nullptr when none does.
const RegisteredPage* registeredPage(const QList<RegisteredPage>& pages, CataloguePage page);

} // namespace tolvanex
