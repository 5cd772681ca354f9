#include "ui/workspaces/pageregistry.h"

#include "ui/calc/calcfactories.h"
#include "ui/dict/dictfactories.h"
#include "ui/drugs/drugsfactories.h"
#include "ui/exam/examfactories.h"
#include "ui/guides/guidesfactories.h"
#include "ui/interactions/interactionsfactories.h"
#include "ui/mindmaps/mindmapsfactories.h"
#include "ui/web/webfactories.h"
#include "ui/workspaces/workspacesfactories.h"

#include <algorithm>

namespace tolvanex {

// A page joins with one row. Four card labels end in a blank that belongs to them.
QList<RegisteredPage> registeredPages() {
    return {
        {.id = QStringLiteral("prescriptions"),
         .route = QStringLiteral("/prescriptions"),
         .cardLabel = QStringLiteral("Prescriptions"),
         .cardPicture = QStringLiteral("assets/icons/presc.jfif"),
         .build = prescriptionsPage},
        {.id = QStringLiteral("pediatricCalculator"),
         .route = QStringLiteral("/pediatric_dosage_calculator"),
         .cardLabel = QStringLiteral("Ped. Calc."),
         .cardPicture = QStringLiteral("assets/icons/calc.jfif"),
         .productive = {QStringLiteral("Ped. Calc."), 30},
         .floating = {QStringLiteral("Ped. Calc."), 30},
         .tabIcon = QStringLiteral("calculate"),
         .build = pediatricCalculatorPage},
        {.id = QStringLiteral("drugSearch"),
         .route = QStringLiteral("/vesper_eye"),
         .cardLabel = QStringLiteral("Drugs search "),
         .cardPicture = QStringLiteral("assets/icons/vesper_eye.jfif"),
         .build = drugSearchPage},
        {.id = QStringLiteral("lab"),
         .route = QStringLiteral("/lab"),
         .cardLabel = QStringLiteral("Lab "),
         .cardPicture = QStringLiteral("assets/icons/lab.jfif"),
         .productive = {QStringLiteral("Lab"), 60},
         .floating = {QStringLiteral("Lab"), 90},
         .tabIcon = QStringLiteral("science"),
         .build = labPage},
        {.id = QStringLiteral("mindmaps"),
         .route = QStringLiteral("/mindmap_search_page"),
         .cardLabel = QStringLiteral("Mind Maps "),
         .cardPicture = QStringLiteral("assets/icons/mindmaps.jfif"),
         .productive = {QStringLiteral("Mindmaps"), 70},
         .floating = {QStringLiteral("Mindmaps"), 80},
         .tabIcon = QStringLiteral("account_tree"),
         .build = mindmapSearchPage},
        // Productive mode opens with it as its first tab; its picker does not offer it.
        {.id = QStringLiteral("web"),
         .route = QStringLiteral("/web_view"),
         .cardLabel = QStringLiteral("RU Dod"),
         .cardPicture = QStringLiteral("assets/icons/web.jfif"),
         .floating = {QStringLiteral("Web"), 40},
         .tabIcon = QStringLiteral("public"),
         .build = browserPage},
        {.id = QStringLiteral("drugCategories"),
         .route = QStringLiteral("/drugs"),
         .cardLabel = QStringLiteral("Drugs DB"),
         .cardPicture = QStringLiteral("assets/icons/drugs.jfif"),
         .productive = {QStringLiteral("EGY Drugs DB"), 90},
         .floating = {QStringLiteral("Drugs DB EGY"), 50},
         .tabIcon = QStringLiteral("search"),
         .build = drugCategoriesPage},
        {.id = QStringLiteral("dictionary"),
         .route = QStringLiteral("/dict_rps"),
         .cardLabel = QStringLiteral("MD Dictionary "),
         .cardPicture = QStringLiteral("assets/icons/med_dict.jfif"),
         .productive = {QStringLiteral("Dictionary"), 80},
         .floating = {QStringLiteral("Dictionary"), 100},
         .tabIcon = QStringLiteral("menu_book"),
         .build = dictionaryMenuPage},
        {.id = QStringLiteral("syrups"), .route = QStringLiteral("/WebBox"), .build = syrupsPage},
        {.id = QStringLiteral("productiveMode"),
         .drawerLabel = QStringLiteral("Productive Mode"),
         .build = productiveModePage},
        {.id = QStringLiteral("floatingMode"),
         .drawerLabel = QStringLiteral("Floating Mode"),
         .build = floatingModePage},
        {.id = QStringLiteral("exam"),
         .drawerLabel = QStringLiteral("DUVA"),
         .productive = {QStringLiteral("DUVA"), 100},
         .floating = {QStringLiteral("DUVA"), 110},
         .tabIcon = QStringLiteral("numbers"),
         .build = examPage},
        {.id = QStringLiteral("conditions"),
         .drawerLabel = QStringLiteral("Conditions TTT"),
         .productive = {QStringLiteral("Conditions"), 120},
         .floating = {QStringLiteral("Conditions"), 120},
         .tabIcon = QStringLiteral("medical_services"),
         .build = conditionsPage},
        {.id = QStringLiteral("interactions"),
         .drawerLabel = QStringLiteral("Drugs Interaction"),
         .productive = {QStringLiteral("Drugs Interactions"), 110},
         .floating = {QStringLiteral("Drugs Interactions"), 130},
         .tabIcon = QStringLiteral("merge"),
         .build = interactionCheckerPage},
        {.id = QStringLiteral("prescriptionsEgypt"),
         .productive = {QStringLiteral("Prescriptions EGY"), 10},
         .floating = {QStringLiteral("Prescriptions EGY"), 10},
         .tabIcon = QStringLiteral("medication"),
         .build = egyptianPrescriptionsPage},
        {.id = QStringLiteral("prescriptionsSaudi"),
         .productive = {QStringLiteral("Prescriptions KSA"), 20},
         .floating = {QStringLiteral("Prescriptions KSA"), 20},
         .tabIcon = QStringLiteral("medication"),
         .build = saudiPrescriptionsPage},
        {.id = QStringLiteral("drugSearchEgypt"),
         .productive = {QStringLiteral("Drugs Search EGY"), 40},
         .floating = {QStringLiteral("Drugs Search EGY"), 60},
         .tabIcon = QStringLiteral("search"),
         .build = egyptianDrugSearchPage},
        {.id = QStringLiteral("drugSearchSaudi"),
         .productive = {QStringLiteral("Drugs Search KSA"), 50},
         .floating = {QStringLiteral("Drugs Search KSA"), 70},
         .tabIcon = QStringLiteral("search"),
         .build = saudiDrugSearchPage},
        {.id = QStringLiteral("multiDrugCalculator"),
         .productive = {QStringLiteral("Ultra Ped. Calc."), 130},
         .floating = {QStringLiteral("Ultra Ped. Calc."), 140},
         .tabIcon = QStringLiteral("calculate"),
         .build = multiDrugCalculatorPage},
    };
}

QList<RegisteredPage> cardPages() {
    QList<RegisteredPage> pages = registeredPages();
    pages.removeIf([](const RegisteredPage& p) { return p.cardLabel.isEmpty(); });
    return pages;
}

const RegisteredPage* registeredPage(const QList<RegisteredPage>& pages, const QString& id) {
    for (const RegisteredPage& p : pages)
        if (p.id == id)
            return &p;
    return nullptr;
}

std::function<Page*()> boundFactory(const std::function<Page*(Services&)>& build, Services& services) {
    return [build, s = &services] {
        return build(*s);
    };
}

namespace {

// The rows one picker offers, in its order.
QList<CatalogueEntry> pickerEntries(PickerEntry RegisteredPage::*picker) {
    QList<RegisteredPage> pages = registeredPages();
    pages.removeIf([picker](const RegisteredPage& p) { return (p.*picker).label.isEmpty(); });
    std::stable_sort(pages.begin(), pages.end(), [picker](const RegisteredPage& a, const RegisteredPage& b) {
        return (a.*picker).order < (b.*picker).order;
    });
    QList<CatalogueEntry> entries;
    for (const RegisteredPage& p : pages)
        entries.append({(p.*picker).label, p.id, p.tabIcon});
    return entries;
}

} // namespace

QList<CatalogueEntry> productiveCatalogue() {
    return pickerEntries(&RegisteredPage::productive);
}

QList<CatalogueEntry> floatingCatalogue() {
    return pickerEntries(&RegisteredPage::floating);
}

CatalogueEntry catalogueEntry(const QList<CatalogueEntry>& entries, const QString& id) {
    for (const CatalogueEntry& e : entries)
        if (e.id == id)
            return e;
    return {};
}

} // namespace tolvanex
