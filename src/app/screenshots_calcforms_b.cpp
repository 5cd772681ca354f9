// Screenshots of the inhaler, vial and infusion calculators, each with a dose worked out over the sample
// calculator files.

#include "screenshots_calcforms_b.h"

#include "core/dose/selecteddrugstate.h"
#include "ui/calc/amountfieldsrow.h"
#include "ui/calc/drugselectionpage.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/kit/navigator.h"

#include <QLineEdit>
#include <QPushButton>

namespace tolvanex::screenshots {

namespace {

void type(QLineEdit* field, const char* text) {
    field->setText(QString::fromLatin1(text));
    Q_EMIT field->textEdited(field->text());
}

} // namespace

bool shootInhalerVialInfusionDoses(Navigator* nav, const std::function<bool(const QString& name)>& save,
                                   const std::function<void(const std::function<bool()>& ready)>& settle) {
    struct Shot {
        dose::SelectionPage from;
        const char* trade;
        const char* weight;
        const char* drugAmount; // nullptr: the page has no such field
        const char* solvent;
        const char* name;
    };
    const Shot shots[] = {
        {dose::SelectionPage::Inhalations, "Pulmicort Respules", "14", nullptr, nullptr, "calc-dose-inhaler"},
        {dose::SelectionPage::Injections, "Ceftriaxone 500 mg Vial", "12.5", nullptr, "5", "calc-dose-vial"},
        {dose::SelectionPage::Infusions, "Dopamine 200 mg/5 ml", "10", "5", "45", "calc-dose-infusion"},
    };
    bool ok = true;
    for (const Shot& shot : shots) {
        auto* selection = DrugSelectionPage::create(shot.from);
        nav->push(selection);
        settle([&] { return selection->loaded(); });
        const Json* record = dose::recordByTradeName(selection->nameList(), QString::fromUtf8(shot.trade));
        if (!record) {
            ok = false;
            nav->popToFirst();
            continue;
        }
        selection->choose(*record);
        auto* page = qobject_cast<SingleDrugCalculatorPage*>(nav->top());
        if (!page) {
            ok = false;
            nav->popToFirst();
            continue;
        }
        settle([&] { return page->session().loaded(); });
        type(page->weightField(), shot.weight);
        if (shot.drugAmount)
            type(page->amountFields()->drugAmountField(), shot.drugAmount);
        if (shot.solvent)
            type(page->amountFields()->solventField(), shot.solvent);
        page->button(QStringLiteral("Dose"))->click();
        ok &= save(QString::fromLatin1(shot.name));
        nav->popToFirst();
        settle({});
    }
    return ok;
}

} // namespace tolvanex::screenshots
