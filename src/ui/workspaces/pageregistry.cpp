/*
 * Holds the table that ties each page's id, route and labels to the code that builds it, and looks
 * rows up in it. The table is made anew on each call, so a caller keeps the list for as long as it
 * uses a row found in it. A row's builder still needs the services; binding them gives a factory
 * that takes no arguments and can be stored and called later.
 */
#include "ui/workspaces/pageregistry.h"

#include "core/config/services.h"
#include "ui/calc/calcmenus.h"
#include "ui/calc/multidrugcalculatorpage.h"
#include "ui/dict/dictselect.h"
#include "ui/drugs/drugtypepage.h"
#include "ui/drugs/routeofdrugssearch.h"
#include "ui/drugs/saudisearch.h"
#include "ui/drugs/vespereyeupdated.h"
#include "ui/exam/duva.h"
#include "ui/guides/conditionspage.h"
#include "ui/guides/labpage.h"
#include "ui/guides/prescriptionspage.h"
#include "ui/guides/routeofpresc.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/mindmaps/uniquemindmapsearchpage.h"
#include "ui/web/webviewpage.h"
#include "ui/workspaces/floatingmode.h"
#include "ui/workspaces/productivemode.h"

namespace tolvanex {

// A page joins with one row: {id, route, card label, drawer label, catalogue page, factory}. Four card
// labels end in a blank that belongs to them.
QList<RegisteredPage> registeredPages() {
    using P = CataloguePage;
    // Fills the text columns a row does not use, so every row keeps the same column order.
    const QString none;
    return {
        {QStringLiteral("prescriptions"), QStringLiteral("/prescriptions"), QStringLiteral("Prescriptions"),
         none, std::nullopt,
         [](Services& s) {
             // This row has no catalogue page; the Egypt and Saudi prescriptions have rows of
             // their own further down, each with one.
             return new route_presc_all(s);
         }},
        {QStringLiteral("pediatricCalculator"), QStringLiteral("/pediatric_dosage_calculator"),
         QStringLiteral("Ped. Calc."), none, P::PediatricCalculator,
         [](Services&) {
             // The services go unused here, but the parameter stays so that all builders share one
             // signature.
             return new ped_calc_route_main;
         }},
        {QStringLiteral("drugSearch"), QStringLiteral("/vesper_eye"), QStringLiteral("Drugs search "), none,
         std::nullopt,
         [](Services& s) {
             return new route_of_drugs_search(s);
         }},
        {QStringLiteral("lab"), QStringLiteral("/lab"), QStringLiteral("Lab "), none, P::Lab,
         [](Services&) {
             return new lab;
         }},
        {QStringLiteral("mindmaps"), QStringLiteral("/mindmap_search_page"), QStringLiteral("Mind Maps "),
         none, P::Mindmaps,
         [](Services& s) {
             return new UniqueMindmapSearchPage(s.http());
         }},
        {QStringLiteral("web"), QStringLiteral("/web_view"), QStringLiteral("RU Dod"), none, P::Web,
         [](Services& s) {
             return new WebViewPage(s);
         }},
        {QStringLiteral("drugCategories"), QStringLiteral("/drugs"), QStringLiteral("Drugs DB"), none,
         P::DrugCategories,
         [](Services& s) {
             return new DrugTypePage(s.http(), s.clock(), s.config());
         }},
        {QStringLiteral("dictionary"), QStringLiteral("/dict_rps"), QStringLiteral("MD Dictionary "), none,
         P::Dictionary,
         [](Services&) {
             return new dictselect;
         }},
        {QStringLiteral("syrups"), QStringLiteral("/WebBox"), none, none, std::nullopt,
         [](Services&) {
             // Reached by its route alone: the row has neither a card label, a drawer label nor a
             // catalogue page.
             return new ped_calc_route_all_syrup;
         }},
        {QStringLiteral("productiveMode"), none, none, QStringLiteral("Productive Mode"), std::nullopt,
         [](Services& s) {
             // With no catalogue page, a workspace mode cannot be found by the lookup below,
             // unlike the pages it may host.
             return new ProductiveMode(s);
         }},
        {QStringLiteral("floatingMode"), none, none, QStringLiteral("Floating Mode"), std::nullopt,
         [](Services& s) {
             return new floating_mode(s);
         }},
        {QStringLiteral("exam"), none, none, QStringLiteral("DUVA"), P::Exam,
         [](Services& s) {
             return new Duva(s.network());
         }},
        {QStringLiteral("conditions"), none, none, QStringLiteral("Conditions TTT"), P::Conditions,
         [](Services& s) {
             return createConditionsPage(s);
         }},
        {QStringLiteral("interactions"), none, none, QStringLiteral("Drugs Interaction"), P::Interactions,
         [](Services& s) {
             return interactionCheckerEntryPage(s);
         }},
        {QStringLiteral("prescriptionsEgypt"), none, none, none, P::PrescriptionsEgypt,
         [](Services& s) {
             // From here on the rows have no route and no labels, so the catalogue page is what
             // leads to them.
             return new PrescriptionsPage(s);
         }},
        {QStringLiteral("prescriptionsSaudi"), none, none, none, P::PrescriptionsSaudi,
         [](Services& s) {
             return new PrescriptionsPageKSA(s);
         }},
        {QStringLiteral("drugSearchEgypt"), none, none, none, P::DrugSearchEgypt,
         [](Services& s) {
             return new vesper_eye_updated(s);
         }},
        {QStringLiteral("drugSearchSaudi"), none, none, none, P::DrugSearchSaudi,
         [](Services& s) {
             return new saudi_search(s);
         }},
        {QStringLiteral("multiDrugCalculator"), none, none, none, P::MultiDrugCalculator,
         [](Services& s) {
             return createMultiDrugCalculatorPage(s);
         }},
    };
}

// `build` is copied, while the services are held by address and must outlive the factory. Nothing
// is built here: each call of the result runs `build` once, and an empty `build` would throw only
// then.
std::function<Page*()> boundFactory(const std::function<Page*(Services&)>& build, Services& services) {
    return [build, s = &services] {
        return build(*s);
    };
}

// Returns a pointer into the caller's list, valid only while that list lives and is not changed; a
// temporary list would leave it dangling. The first match wins, so a second row with the same
// catalogue page would never be found.
const RegisteredPage* registeredPage(const QList<RegisteredPage>& pages, CataloguePage page) {
    // A row holding std::nullopt equals no page and is passed over: a search for P::Lab skips the
    // first three rows, as neither std::nullopt nor P::PediatricCalculator matches, and stops at
    // the fourth.
    for (const RegisteredPage& p : pages)
        if (p.catalogue == page)
            return &p;
    return nullptr;
}

} // namespace tolvanex
