/*
 * Forwards to the checker page's own entry function, passing the services through unchanged.
 */
#include "ui/interactions/interactionsfactories.h"

#include "core/config/services.h"
#include "ui/interactions/interactioncheckerpagepass.h"

namespace tolvanex {

Page* interactionCheckerPage(Services& services) {
    return interactionCheckerEntryPage(services);
}

} // namespace tolvanex
