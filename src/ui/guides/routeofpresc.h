#pragma once

// The prescription-type menu ("/prescriptions"): two frosted tiles, "GP EGYPT" and "GP Saudi Arabia",
// in two columns; a tap pushes the country's prescription page on the menu's navigator.

#include "ui/kit/page.h"

namespace tolvanex {

class Services;

class route_presc_all : public Page {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(route_presc_all)
public:
    // services: handed on to the prescription pages; it outlives the menu.
    explicit route_presc_all(Services& services, QWidget* parent = nullptr);
    ~route_presc_all() override;
};

} // namespace tolvanex
