/*
 * Creates the dictionary menu page without a parent or any services.
 */
#include "ui/dict/dictfactories.h"

#include "core/config/services.h"
#include "ui/dict/dictselect.h"

namespace tolvanex {

Page* dictionaryMenuPage(Services&) {
    return new dictselect;
}

} // namespace tolvanex
