// Screenshots of the inhaler, vial and infusion calculators, each with a dose worked out over the sample
// calculator files.

#include "screenshots_calcforms_b.h"

#include "core/dose/selecteddrugstate.h"
#include "ui/calc/amountfieldsrow.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/kit/navigator.h"

#include <QLineEdit>
#include <QPushButton>

namespace tolvanex::screenshots {

// A row that cannot be opened turns the result false, and the remaining rows are still tried.
// Every row ends back on the first page, which is where the next one starts.
bool shootInhalerVialInfusionDoses(Navigator* nav, const Shoot& save, const Settle& settle) {
    struct Shot {
        dose::SelectionPage from;
        const char* trade;
        const char* weight;
        const char* drugAmount; // nullptr: the page has no such field
        const char* solvent;
        const char* name;
    };
    // The amounts follow the form: the inhaler rows fill in the weight alone, the vial adds 2.5 of
    // solvent, and the infusion takes both a drug amount of 0.5 and 45 of solvent.
    const Shot shots[] = {
        {dose::SelectionPage::Inhalations, "Pulmicort Respules", "14", nullptr, nullptr, "calc-dose-inhaler"},
        {dose::SelectionPage::Inhalations, "Ventolin Nebules", "3", nullptr, nullptr,
         "calc-dose-nebuliser-3kg"},
        {dose::SelectionPage::Injections, "Ceftriaxone 500 mg Vial", "12.5", nullptr, "2.5",
         "calc-dose-vial"},
        {dose::SelectionPage::Infusions, "Dopamine 200 mg/5 ml", "10", "0.5", "45", "calc-dose-infusion"},
    };
    bool ok = true;
    for (const Shot& shot : shots) {
        SingleDrugCalculatorPage* page = openCalculator(nav, shot.from, shot.trade, settle);
        if (!page) {
            ok = false;
            // The opening may have stopped halfway with a selection page showing, so the navigator
            // is cleared here too.
            nav->popToFirst();
            continue;
        }
        typeText(page->weightField(), shot.weight);
        if (shot.drugAmount)
            typeText(page->amountFields()->drugAmountField(), shot.drugAmount);
        if (shot.solvent)
            typeText(page->amountFields()->solventField(), shot.solvent);
        // Clicked after all fields are filled, because the dose is worked out from what they hold.
        page->button(QStringLiteral("Dose"))->click();
        ok &= save(QString::fromLatin1(shot.name));
        nav->popToFirst();
        settle({});
    }
    return ok;
}

} // namespace tolvanex::screenshots
