#include "ui/shell/routes.h"

#include "core/config/services.h"
#include "ui/calc/calcmenus.h"
#include "ui/dict/dictselect.h"
#include "ui/drugs/drugtypepage.h"
#include "ui/drugs/routeofdrugssearch.h"
#include "ui/guides/labpage.h"
#include "ui/guides/routeofpresc.h"
#include "ui/kit/page.h"
#include "ui/mindmaps/uniquemindmapsearchpage.h"
#include "ui/web/webviewpage.h"

namespace tolvanex {

// A feature's entry page joins the table with one line, in this order:
//   "/prescriptions"                route_presc_all
//   "/pediatric_dosage_calculator"  ped_calc_route_main
//   "/web_view"                     WebViewPage
//   "/drugs"                        DrugTypePage
//   "/vesper_eye"                   route_of_drugs_search
//   "/mindmap_search_page"          UniqueMindmapSearchPage
//   "/lab"                          lab
//   "/dict_rps"                     dictselect
//   "/WebBox"                       ped_calc_route_all_syrup
// for example {QStringLiteral("/drugs"), [](Services& s) { return new DrugTypePage(s.http(), s.config()); }}.
// A route whose page is not built yet is absent: pushing its name does nothing.
QList<NamedRoute> namedRoutes() {
    return {
        {QStringLiteral("/prescriptions"),
         [](Services& s) {
             return new route_presc_all(s);
         }},
        {QStringLiteral("/pediatric_dosage_calculator"),
         [](Services&) {
             return new ped_calc_route_main;
         }},
        {QStringLiteral("/web_view"),
         [](Services& s) {
             return new WebViewPage(s);
         }},
        {QStringLiteral("/drugs"),
         [](Services& s) {
             return new DrugTypePage(s.http(), s.config());
         }},
        {QStringLiteral("/vesper_eye"),
         [](Services& s) {
             return new route_of_drugs_search(s);
         }},
        {QStringLiteral("/mindmap_search_page"),
         [](Services& s) {
             return new UniqueMindmapSearchPage(s.http());
         }},
        {QStringLiteral("/lab"),
         [](Services&) {
             return new lab;
         }},
        {QStringLiteral("/dict_rps"),
         [](Services&) {
             return new dictselect;
         }},
        {QStringLiteral("/WebBox"),
         [](Services&) {
             return new ped_calc_route_all_syrup;
         }},
    };
}

QList<QPair<QString, Navigator::RouteBuilder>> boundRoutes(const QList<NamedRoute>& routes,
                                                           Services& services) {
    QList<QPair<QString, Navigator::RouteBuilder>> bound;
    bound.reserve(routes.size());
    for (const NamedRoute& route : routes)
        bound.append({route.name, [build = route.build, &services] {
                          return build(services);
                      }});
    return bound;
}

} // namespace tolvanex
