#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace tolvanex {

class Page;
class Services;

// A page's entry in one workspace picker: its label there and its place among the picker's entries (the
// least first; steps of ten leave room for a new page between two). An empty label: not offered.
struct PickerEntry {
    QString label{};
    int order = 0;
};

// One page the program can reach from outside another page: everything that says where it is reached
// from and how it is built. Every place reads this one table: the root navigator's routes, the main
// page's cards and the drawer's entries in the table's order, the two workspace pickers in their own.
struct RegisteredPage {
    QString id{};                            // unique in the table; names the page to the pickers
    QString route{};                         // the root navigator's route; empty: none
    QString cardLabel{};                     // the main page's card, which pushes `route`; empty: none
    QString cardPicture{};                   // the card's picture, an asset path ("assets/icons/...")
    QString drawerLabel{};                   // the drawer's entry; empty: none
    PickerEntry productive{};                // productive mode's picker, whose tabs show `tabIcon`
    PickerEntry floating{};                  // floating mode's picker
    QString tabIcon{};                       // the material icon of its productive tab
    std::function<Page*(Services&)> build{}; // a new page each time
};

// Every registered page, in the order of the cards, then of the drawer.
QList<RegisteredPage> registeredPages();

// The rows with a card, in the table's order: the main page's cards.
QList<RegisteredPage> cardPages();

// The registered page of an id; nullptr when none has it.
const RegisteredPage* registeredPage(const QList<RegisteredPage>& pages, const QString& id);

// A factory of pages bound to the services of the run, which outlive every page it builds.
std::function<Page*()> boundFactory(const std::function<Page*(Services&)>& build, Services& services);

// An entry of a workspace picker: its label there, its page's id and tab icon.
struct CatalogueEntry {
    QString label;
    QString id;
    QString tabIcon;
};

// The productive picker's rows and the floating picker's options, in their order.
QList<CatalogueEntry> productiveCatalogue();
QList<CatalogueEntry> floatingCatalogue();
// The entry of a picker for a page's id; an empty entry when the picker does not offer it.
CatalogueEntry catalogueEntry(const QList<CatalogueEntry>& entries, const QString& id);

} // namespace tolvanex
