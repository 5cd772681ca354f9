#pragma once

#include "ui/kit/navigator.h"

#include <QList>
#include <QPair>
#include <QString>

namespace tolvanex {

// The named routes of the root navigator, in their order. Each yields a new page when pushed.
QList<QPair<QString, Navigator::RouteBuilder>> namedRoutes();

} // namespace tolvanex
