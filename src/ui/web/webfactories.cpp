/*
 * Builds the browser's page from the services, returned as a plain Page.
 */
#include "ui/web/webfactories.h"

#include "core/config/services.h"
#include "ui/web/webviewpage.h"

namespace tolvanex {

Page* browserPage(Services& services) {
    return new WebViewPage(services);
}

} // namespace tolvanex
