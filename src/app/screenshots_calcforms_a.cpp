// Screenshots of the calculators of the syrup categories, vitamins, oral drops, sachets and
// suppositories: each opened from its selection page over the sample data, with a dose calculated.

#include "screenshots_calcforms_a.h"

#include "core/dose/selecteddrugstate.h"
#include "core/dose/selectionpages.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/kit/navigator.h"
#include "ui/shell/myapp.h"

#include <QLineEdit>
#include <QPushButton>

namespace tolvanex {

namespace {

struct Shot {
    dose::SelectionPage from;
    const char* category; // the syrup category chosen first, or nullptr
    const char* trade;
    const char* weight;
    const char* years; // the oral-drops page's age, or nullptr
    const char* name;
    const char* yearsAfter = nullptr; // typed over the age afterwards: a key the field refuses
};

} // namespace

bool shootCalculatorForms(MyApp* app, const Shoot& shoot, const Settle& settle) {
    using S = dose::SelectionPage;
    const Shot shots[] = {
        {S::SyrupCategory, "assets/calc_names/antibiotics.json", "E-Mox 250", "10", nullptr,
         "calc-dose-category"},
        {S::AllSyrup, nullptr, "Haemojet Syrup", "10", nullptr, "calc-dose-vitamins"},
        {S::OralDrops, nullptr, "Vidrop", "9", "1", "calc-dose-oral-drops"},
        {S::OralDrops, nullptr, "Vidrop", "9", "1", "calc-dose-oral-drops-refused-age", "1.5"},
        {S::Sachets, nullptr, "Rehydran", "12", nullptr, "calc-dose-sachets"},
        {S::Sachets, nullptr, "Rehydran", "3.3", nullptr, "calc-dose-sachets-raised"},
        {S::Supp, nullptr, "Cetal 100 mg Supp", "26", nullptr, "calc-dose-suppositories"},
        {S::Supp, nullptr, "Cetal 100 mg Supp", "0.5", nullptr, "calc-dose-suppositories-below-one"},
    };
    Navigator* nav = app->navigator();
    bool ok = true;
    for (const Shot& s : shots) {
        if (s.category)
            dose::chooseSyrupCategory(QString::fromLatin1(s.category), false);
        SingleDrugCalculatorPage* page = screenshots::openCalculator(nav, s.from, s.trade, settle);
        if (!page) {
            ok = false;
            nav->popToFirst();
            continue;
        }
        screenshots::typeText(page->weightField(), s.weight);
        if (s.years)
            screenshots::typeText(page->yearsField(), s.years);
        if (s.yearsAfter)
            screenshots::typeText(page->yearsField(), s.yearsAfter);
        page->button(QStringLiteral("Dose"))->click();
        ok &= shoot(QString::fromLatin1(s.name));
        nav->popToFirst();
        settle({});
    }
    return ok;
}

} // namespace tolvanex
