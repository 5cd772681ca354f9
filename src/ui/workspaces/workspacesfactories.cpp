/*
 * Each function allocates its page with new and returns it as a plain Page pointer, leaving
 * ownership to the caller.
 */
#include "ui/workspaces/workspacesfactories.h"

#include "core/config/services.h"
#include "ui/workspaces/floatingmode.h"
#include "ui/workspaces/productivemode.h"

namespace tolvanex {

Page* productiveModePage(Services& services) {
    return new ProductiveMode(services);
}

Page* floatingModePage(Services& services) {
    return new floating_mode(services);
}

} // namespace tolvanex
