#include "screenshots_multicalc.h"

#include "ui/calc/alldrugscalculatorpage.h"
#include "ui/calc/multidrugcalculatorpage.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/navigator.h"
#include "ui/shell/myapp.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace tolvanex {

bool shootMultiDrugCalculator(MyApp* app, const Shoot& shoot, const Settle& settle) {
    bool ok = true;
    auto* page = qobject_cast<PediatricDosageCalculatorAll*>(createMultiDrugCalculatorPage(app->services()));
    app->navigator()->push(page);
    // The first drug of six lists, each of another form.
    const Json& all = page->list().allDrugs();
    for (const char* list : {"all syrup names without vitamins.json", "vitamins.json", "all infusions.json",
                             "allvials.json", "oraldrops.json", "supp.json"}) {
        for (int i = 0; i < int(all.size()); ++i) {
            if (json::displayText(all[size_t(i)]["sourceFile"]) == dose::calcNamesPath(list)) {
                page->chooseSuggestion(i);
                break;
            }
        }
    }
    settle({});
    ok &= shoot(QStringLiteral("multidrug-list"));
    if (auto* scroll = page->findChild<QScrollArea*>()) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle({});
        ok &= shoot(QStringLiteral("multidrug-list-added"));
    }

    page->calculate();
    auto* calc = qobject_cast<PedActualDoseCalculationAllDrugs*>(app->navigator()->top());
    if (calc) {
        settle([calc] { return calc->loaded(); });
        calc->weightField()->setText(QStringLiteral("14"));
        calc->yearsField()->setText(QStringLiteral("3"));
        calc->monthsField()->setText(QStringLiteral("0"));
        for (int i = 0; i < calc->cardCount(); ++i) {
            if (QLineEdit* s = calc->solventField(i))
                s->setText(QStringLiteral("10"));
            if (QLineEdit* d = calc->drugAmountField(i))
                d->setText(QStringLiteral("2"));
        }
        bool done = false;
        QObject::connect(calc, &PedActualDoseCalculationAllDrugs::passFinished, calc,
                         [&done] { done = true; });
        calc->calculateDosageForAllDrugs();
        settle([&done] { return done; });
        ok &= shoot(QStringLiteral("multidrug-results"));
        if (auto* scroll = calc->findChild<QScrollArea*>()) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
            settle({});
            ok &= shoot(QStringLiteral("multidrug-results-more"));
        }
        app->navigator()->pop();
        settle({});
    }
    page->interactions();
    settle({});
    ok &= shoot(QStringLiteral("multidrug-interactions"));
    app->navigator()->popToFirst();
    settle({});
    return ok;
}

} // namespace tolvanex
