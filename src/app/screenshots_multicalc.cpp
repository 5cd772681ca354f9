/*
 * Takes one set of chosen drugs through the multi-drug list, the dose calculation and the
 * interaction check, with a picture at each stage. The list page is loaded and filled before it is
 * pushed, and it stays on the navigator while the dose page opens above it and is popped again.
 * The interactions step therefore works from the same list page. Shots are joined in ok, so a
 * failed one does not stop the run.
 */
#include "screenshots_multicalc.h"

#include "core/common/favouritesfile.h"
#include "core/dose/multidrugfavourites.h"
#include "ui/calc/alldrugscalculatorpage.h"
#include "ui/calc/multidrugcalculatorpage.h"
#include "ui/common/favouritesdialog.h"
#include "ui/common/searchhelpdialog.h"
#include "ui/common/toggleswitch.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/navigator.h"
#include "ui/shell/myapp.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace tolvanex {

bool shootMultiDrugCalculator(MyApp* app, const Shoot& shoot, const Settle& settle) {
    bool ok = true;
    auto* page = qobject_cast<PediatricDosageCalculatorAll*>(createMultiDrugCalculatorPage(app->services()));
    settle([page] { return page->loaded(); });
    // The first drug of six lists, each of another form; the second drug of three forms is a favourite.
    const Json& all = page->list().allDrugs();
    // For each list the scan chooses the first record that comes from it and offers the second to
    // the favourites, then stops. If a list's records stand at 7 and 9, 7 is chosen, 8 is skipped
    // for its other source file, and 9 ends the scan.
    for (const char* list : {"all syrup names without vitamins.json", "vitamins.json", "all infusions.json",
                             "allvials.json", "oraldrops.json", "supp.json"}) {
        bool first = true;
        for (int i = 0; i < int(all.size()); ++i) {
            const Json& r = all[size_t(i)];
            if (json::displayText(r["sourceFile"]) != dose::calcNamesPath(list))
                continue;
            if (!first) {
                const QString file = dose::multiDrugFavouriteFileOf(json::displayText(r["sourceFile"]));
                // A list with no favourites file gives an empty name, and its second record is
                // then passed over.
                if (!file.isEmpty())
                    (void)FavouritesFile(file).add(json::displayText(r["Trade_Name"]));
                break;
            }
            // The index counts through allDrugs as a whole, not through the records of this list.
            page->chooseSuggestion(i);
            first = false;
        }
    }
    app->navigator()->push(page); // the hearts read the favourites as they show
    settle({});
    ok &= shoot(QStringLiteral("multidrug-list"));
    page->findChild<QToolButton*>(QStringLiteral("searchHelp"))->click();
    settle({});
    ok &= shoot(QStringLiteral("multidrug-help"));
    // An empty QVariant closes the dialog without a result.
    if (const auto helps = app->findChildren<SearchHelpDialog*>(); !helps.isEmpty())
        helps.last()->done(QVariant());
    settle({});
    if (FavouritesDialog* dialog = page->showFavoritesDialog()) {
        settle({});
        ok &= shoot(QStringLiteral("multidrug-favourites"));
        dialog->activeNamesSwitch()->setChecked(true);
        settle({});
        ok &= shoot(QStringLiteral("multidrug-favourites-active"));
        dialog->done(QVariant());
        settle({});
    }
    if (auto* scroll = page->findChild<QScrollArea*>()) {
        // The end of the list brings the drugs chosen last into view.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle({});
        ok &= shoot(QStringLiteral("multidrug-list-added"));
    }

    page->calculate();
    auto* calc = qobject_cast<PedActualDoseCalculationAllDrugs*>(app->navigator()->top());
    // When calculate has not put the dose page on top, the cast is null and the dose pictures are
    // skipped without making ok false.
    if (calc) {
        settle([calc] { return calc->loaded(); });
        calc->weightField()->setText(QStringLiteral("14"));
        calc->yearsField()->setText(QStringLiteral("3"));
        calc->monthsField()->setText(QStringLiteral("0"));
        for (int i = 0; i < calc->cardCount(); ++i) {
            // The field getters return null for a card without that field, so each card receives
            // only the values it has room for.
            if (QLineEdit* s = calc->solventField(i))
                s->setText(QStringLiteral("10"));
            if (QLineEdit* d = calc->drugAmountField(i))
                d->setText(QStringLiteral("2"));
        }
        bool done = false;
        // Connected before the calculation starts, so a pass that finishes within the call itself
        // is still noticed.
        QObject::connect(calc, &PedActualDoseCalculationAllDrugs::passFinished, calc,
                         [&done] { done = true; });
        calc->calculateDosageForAllDrugs();
        settle([&done] { return done; });
        ok &= shoot(QStringLiteral("multidrug-results"));
        if (auto* scroll = calc->findChild<QScrollArea*>()) {
            // Half the maximum shows the middle of the results: a range of 1200 scrolls to 600.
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
