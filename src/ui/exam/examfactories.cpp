/*
 * Makes the exam page without a parent, so the caller owns it; the services' network manager must
 * outlive it.
 */
#include "ui/exam/examfactories.h"

#include "core/config/services.h"
#include "ui/exam/duva.h"

namespace tolvanex {

Page* examPage(Services& services) {
    return new Duva(services.network());
}

} // namespace tolvanex
