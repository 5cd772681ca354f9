#include "ui/shell/routes.h"

#include "ui/workspaces/pageregistry.h"

namespace tolvanex {

// The registered pages that have a route, in the table's order. A route whose page is not built yet is
// absent: pushing its name does nothing.
QList<NamedRoute> namedRoutes() {
    QList<NamedRoute> routes;
    for (const RegisteredPage& page : registeredPages())
        if (!page.route.isEmpty())
            routes.append({page.route, page.build});
    return routes;
}

QList<QPair<QString, Navigator::RouteBuilder>> boundRoutes(const QList<NamedRoute>& routes,
                                                           Services& services) {
    QList<QPair<QString, Navigator::RouteBuilder>> bound;
    bound.reserve(routes.size());
    for (const NamedRoute& route : routes)
        bound.append({route.name, boundFactory(route.build, services)});
    return bound;
}

} // namespace tolvanex
