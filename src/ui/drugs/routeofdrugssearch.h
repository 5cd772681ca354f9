#pragma once

// The drug-search country menu ("/vesper_eye"): two frosted tiles in two columns, "EGYPT" and
// "Saudi Arabia"; a tap pushes that country's search on the menu's navigator, so going back returns here.

#include "ui/kit/page.h"

namespace tolvanex {

class Services;

class route_of_drugs_search : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(route_of_drugs_search)
public:
    // services: handed on to the searches; it outlives the menu.
    explicit route_of_drugs_search(Services& services, QWidget* parent = nullptr);
    ~route_of_drugs_search() override;
};

} // namespace tolvanex
