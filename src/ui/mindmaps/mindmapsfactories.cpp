/*
 * Builds the mind-map search page, handing it the services' HTTP client and no parent.
 */
#include "ui/mindmaps/mindmapsfactories.h"

#include "core/config/services.h"
#include "ui/mindmaps/uniquemindmapsearchpage.h"

namespace tolvanex {

Page* mindmapSearchPage(Services& services) {
    return new UniqueMindmapSearchPage(services.http());
}

} // namespace tolvanex
