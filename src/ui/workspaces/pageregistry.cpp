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

namespace tolvanex {

// A page joins with one row: {id, route, card label, drawer label, catalogue page, factory}. Four card
// labels end in a blank that belongs to them.
QList<RegisteredPage> registeredPages() {
    using P = CataloguePage;
    const QString none;
    return {
        {QStringLiteral("prescriptions"), QStringLiteral("/prescriptions"), QStringLiteral("Prescriptions"),
         none, std::nullopt, prescriptionsPage},
        {QStringLiteral("pediatricCalculator"), QStringLiteral("/pediatric_dosage_calculator"),
         QStringLiteral("Ped. Calc."), none, P::PediatricCalculator, pediatricCalculatorPage},
        {QStringLiteral("drugSearch"), QStringLiteral("/vesper_eye"), QStringLiteral("Drugs search "), none,
         std::nullopt, drugSearchPage},
        {QStringLiteral("lab"), QStringLiteral("/lab"), QStringLiteral("Lab "), none, P::Lab, labPage},
        {QStringLiteral("mindmaps"), QStringLiteral("/mindmap_search_page"), QStringLiteral("Mind Maps "),
         none, P::Mindmaps, mindmapSearchPage},
        {QStringLiteral("web"), QStringLiteral("/web_view"), QStringLiteral("RU Dod"), none, P::Web,
         browserPage},
        {QStringLiteral("drugCategories"), QStringLiteral("/drugs"), QStringLiteral("Drugs DB"), none,
         P::DrugCategories, drugCategoriesPage},
        {QStringLiteral("dictionary"), QStringLiteral("/dict_rps"), QStringLiteral("MD Dictionary "), none,
         P::Dictionary, dictionaryMenuPage},
        {QStringLiteral("syrups"), QStringLiteral("/WebBox"), none, none, std::nullopt, syrupsPage},
        {QStringLiteral("productiveMode"), none, none, QStringLiteral("Productive Mode"), std::nullopt,
         productiveModePage},
        {QStringLiteral("floatingMode"), none, none, QStringLiteral("Floating Mode"), std::nullopt,
         floatingModePage},
        {QStringLiteral("exam"), none, none, QStringLiteral("DUVA"), P::Exam, examPage},
        {QStringLiteral("conditions"), none, none, QStringLiteral("Conditions TTT"), P::Conditions,
         conditionsPage},
        {QStringLiteral("interactions"), none, none, QStringLiteral("Drugs Interaction"), P::Interactions,
         interactionCheckerPage},
        {QStringLiteral("prescriptionsEgypt"), none, none, none, P::PrescriptionsEgypt,
         egyptianPrescriptionsPage},
        {QStringLiteral("prescriptionsSaudi"), none, none, none, P::PrescriptionsSaudi,
         saudiPrescriptionsPage},
        {QStringLiteral("drugSearchEgypt"), none, none, none, P::DrugSearchEgypt, egyptianDrugSearchPage},
        {QStringLiteral("drugSearchSaudi"), none, none, none, P::DrugSearchSaudi, saudiDrugSearchPage},
        {QStringLiteral("multiDrugCalculator"), none, none, none, P::MultiDrugCalculator,
         multiDrugCalculatorPage},
    };
}

std::function<Page*()> boundFactory(const std::function<Page*(Services&)>& build, Services& services) {
    return [build, s = &services] {
        return build(*s);
    };
}

const RegisteredPage* registeredPage(const QList<RegisteredPage>& pages, CataloguePage page) {
    for (const RegisteredPage& p : pages)
        if (p.catalogue == page)
            return &p;
    return nullptr;
}

} // namespace tolvanex
