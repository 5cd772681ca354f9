// Screenshots of the calculators of the syrup categories, vitamins, oral drops, sachets and
// suppositories: each opened from its selection page over the sample data, with a dose calculated.

#include "screenshots_calcforms_a.h"

#include "core/dose/selecteddrugstate.h"
#include "core/dose/selectionpages.h"
#include "ui/calc/drugselectionpage.h"
#include "ui/calc/singledrugcalculatorpage.h"
#include "ui/kit/navigator.h"
#include "ui/shell/myapp.h"

#include <QLineEdit>
#include <QPushButton>

namespace tolvanex {

namespace {

void type(QLineEdit* field, const char* text) {
    field->setText(QString::fromLatin1(text));
    Q_EMIT field->textEdited(field->text());
}

struct Shot {
    dose::SelectionPage from;
    const char* category; // the syrup category chosen first, or nullptr
    const char* trade;
    const char* weight;
    const char* years; // the oral-drops page's age, or nullptr
    const char* name;
};

} // namespace

bool shootCalculatorForms(MyApp* app, const Shoot& shoot, const Settle& settle) {
    using S = dose::SelectionPage;
    const Shot shots[] = {
        {S::SyrupCategory, "assets/calc_names/antibiotics.json", "E-Mox 250", "10", nullptr,
         "calc-dose-category"},
        {S::AllSyrup, nullptr, "Haemojet Syrup", "10", nullptr, "calc-dose-vitamins"},
        {S::OralDrops, nullptr, "Vidrop", "9", "1", "calc-dose-oral-drops"},
        {S::Sachets, nullptr, "Rehydran", "12", nullptr, "calc-dose-sachets"},
        {S::Supp, nullptr, "Cetal 100 mg Supp", "26", nullptr, "calc-dose-suppositories"},
    };
    Navigator* nav = app->navigator();
    bool ok = true;
    for (const Shot& s : shots) {
        if (s.category)
            dose::chooseSyrupCategory(QString::fromLatin1(s.category), false);
        auto* selection = DrugSelectionPage::create(s.from);
        nav->push(selection);
        settle([&] { return selection->loaded(); });
        const Json* record = dose::recordByTradeName(selection->nameList(), QString::fromUtf8(s.trade));
        if (record)
            selection->choose(*record);
        auto* page = qobject_cast<SingleDrugCalculatorPage*>(nav->top());
        if (!page) {
            ok = false;
            nav->popToFirst();
            continue;
        }
        settle([&] { return page->session().loaded(); });
        type(page->weightField(), s.weight);
        if (s.years)
            type(page->yearsField(), s.years);
        page->button(QStringLiteral("Dose"))->click();
        ok &= shoot(QString::fromLatin1(s.name));
        nav->popToFirst();
        settle({});
    }
    return ok;
}

} // namespace tolvanex
