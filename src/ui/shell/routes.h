#pragma once

#include "ui/kit/navigator.h"

#include <QList>
#include <QString>
#include <functional>

namespace tolvanex {

class Page;
class Services;

// A named route of the root navigator: its name and the builder of a new page each time it is pushed.
// The builder hands the page the services it uses.
struct NamedRoute {
    QString name;
    std::function<Page*(Services&)> build;
};

// The named routes, in their order.
QList<NamedRoute> namedRoutes();

// The routes as the navigator takes them, bound to the services of the run.
QList<QPair<QString, Navigator::RouteBuilder>> boundRoutes(const QList<NamedRoute>& routes,
                                                           Services& services);

} // namespace tolvanex
