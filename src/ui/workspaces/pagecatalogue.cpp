#include "ui/workspaces/pagecatalogue.h"

#include "core/config/services.h"
#include "ui/calc/calcmenus.h"
#include "ui/calc/multidrugcalculatorpage.h"
#include "ui/dict/dictselect.h"
#include "ui/drugs/drugtypepage.h"
#include "ui/drugs/saudisearch.h"
#include "ui/drugs/vespereyeupdated.h"
#include "ui/exam/duva.h"
#include "ui/guides/conditionspage.h"
#include "ui/guides/labpage.h"
#include "ui/guides/prescriptionspage.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/darkpanel.h"
#include "ui/kit/navigator.h"
#include "ui/mindmaps/uniquemindmapsearchpage.h"
#include "ui/web/webviewpage.h"

namespace tolvanex {

PageCatalogue::Factory PageCatalogue::factory(CataloguePage page, Services& services) {
    Services* s = &services;
    switch (page) {
    case CataloguePage::PrescriptionsEgypt:
        return [s] {
            return new PrescriptionsPage(*s);
        };
    case CataloguePage::PrescriptionsSaudi:
        return [s] {
            return new PrescriptionsPageKSA(*s);
        };
    case CataloguePage::PediatricCalculator:
        return [] {
            return new ped_calc_route_main;
        };
    case CataloguePage::Web:
        return [s] {
            return new WebViewPage(*s);
        };
    case CataloguePage::DrugCategories:
        return [s] {
            return new DrugTypePage(s->http(), s->config());
        };
    case CataloguePage::DrugSearchEgypt:
        return [s] {
            return new vesper_eye_updated(*s);
        };
    case CataloguePage::DrugSearchSaudi:
        return [s] {
            return new saudi_search(*s);
        };
    case CataloguePage::Mindmaps:
        return [s] {
            return new UniqueMindmapSearchPage(s->http());
        };
    case CataloguePage::Lab:
        return [] {
            return new lab;
        };
    case CataloguePage::Dictionary:
        return [] {
            return new dictselect;
        };
    case CataloguePage::Exam:
        return [s] {
            return new Duva(s->network());
        };
    case CataloguePage::Conditions:
        return [s] {
            return createConditionsPage(*s);
        };
    case CataloguePage::Interactions:
        return [s] {
            return interactionCheckerEntryPage(*s);
        };
    case CataloguePage::MultiDrugCalculator:
        return [s] {
            return createMultiDrugCalculatorPage(*s);
        };
    }
    return {};
}

Navigator* makeNavigatorPage(const PageCatalogue::Factory& initialPage, QWidget* parent) {
    auto* nav = new Navigator(parent);
    nav->setObjectName(QStringLiteral("nestedNavigator"));
    nav->setRouteGenerator([initialPage](const QString&) { return initialPage(); });
    nav->pushBuilt(initialPage);
    return nav;
}

void PageCatalogue::showPicker(QWidget* parent, const QString& objectName,
                               const QList<CatalogueEntry>& entries, bool icons,
                               std::function<void(const CatalogueEntry&)> chosen) {
    QStringList labels, iconNames;
    for (const CatalogueEntry& e : entries) {
        labels << e.label;
        if (icons)
            iconNames << tabIconName(e.label);
    }
    DarkPanel::openRows(parent, objectName, QStringLiteral("Select a page"), labels, iconNames,
                        [entries, chosen = std::move(chosen)](int row) { chosen(entries.at(row)); });
}

} // namespace tolvanex
