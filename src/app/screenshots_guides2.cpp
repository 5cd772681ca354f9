// Screenshots of the conditions page, its category browser, the lab page and the lab report presets.

#include "screenshots_guides2.h"

#include "core/guides/conditions.h"
#include "core/guides/labvalues.h"
#include "ui/guides/categorysearchdialog.h"
#include "ui/guides/conditionspage.h"
#include "ui/guides/labpage.h"
#include "ui/guides/labpresetspage.h"
#include "ui/kit/modaloverlay.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/typeaheadfield.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

namespace tolvanex::screenshots {

namespace {

// Dismissing may take a while to finish, so this waits until no overlay is left, for at most one
// second. Running out of time is not reported.
void closeDialogs(QWidget* window) {
    for (ModalOverlay* dialog : ModalOverlay::openDialogs(window))
        dialog->dismiss();
    settleUntil([window] { return ModalOverlay::openDialogs(window).isEmpty(); }, 1000);
}

} // namespace

// Gives up early only when the conditions screen does not appear; after that, failed saves are
// gathered in ok and the run goes on.
bool shootConditionsAndLab(QWidget* window, Navigator* nav, const SaveShot& save, const QString& prefix) {
    bool ok = true;
    QApplication::setActiveWindow(window); // the suggestions show only under the keyboard focus
    SnackBar::clear(window);               // what earlier shots left on screen

    auto* conditions = new Conditions;
    nav->push(conditions);
    settleUntil([conditions] { return conditions->screen() != nullptr; });
    // settleUntil also returns when its time is up, so the pointer is tested again before it is
    // used.
    if (!conditions->screen())
        return false;
    conditions->screen()->chooseCondition(QStringLiteral("Community acquired pneumonia"));
    // A test that never holds turns settleUntil into a fixed wait, here the full 100 ms.
    settleUntil([] { return false; }, 100);
    ok &= save(window, prefix + "conditions");
    CategorySearchDialog* categories = conditions->screen()->showCategories();
    settleUntil([] { return false; }, 300);
    ok &= save(window, prefix + "conditions-categories");
    categories->searchField()->setText(QStringLiteral("pain"));
    // Expanded after the search text is set, so that the branches are opened on the tree as the
    // search left it.
    categories->tree()->expandAll();
    settleUntil([] { return false; }, 100);
    ok &= save(window, prefix + "conditions-categories-search");
    closeDialogs(window);
    nav->popToFirst();
    settleUntil([] { return false; }, 100);

    auto* labPage = new lab;
    nav->push(labPage);
    settleUntil([labPage] { return !labPage->labData().isEmpty(); });
    labPage->chooseItem(QStringLiteral("Haemoglobin"));
    settleUntil([] { return false; }, 100);
    ok &= save(window, prefix + "lab-item");
    // Focus comes before the text and the refresh, because the suggestions need it to show.
    labPage->searchField()->setFocus();
    labPage->searchField()->setText(QStringLiteral("glucose"));
    labPage->searchField()->refreshSuggestions();
    settleUntil([] { return false; }, 100);
    ok &= save(window, prefix + "lab-suggestions");
    // The popup is closed and the focus given up before the next page opens, which keeps the
    // suggestions out of its picture.
    labPage->searchField()->hidePopup();
    labPage->searchField()->clearFocus();

    labPage->openLabReports();
    // The reports page is expected on top after openLabReports. With another page there the cast
    // gives null and no report is opened, but both pictures are still saved.
    auto* presets = qobject_cast<lab_presets*>(nav->top());
    settleUntil([] { return false; }, 300);
    ok &= save(window, prefix + "lab-reports");
    if (presets)
        presets->_showJsonContent(QStringLiteral("assets/lab/Complete Blood Count (CBC).json"));
    // First waits for the report's overlay to exist, then a fixed 300 ms for it to finish
    // appearing.
    settleUntil([window] { return !ModalOverlay::openDialogs(window).isEmpty(); });
    settleUntil([] { return false; }, 300);
    ok &= save(window, prefix + "lab-report-cbc");
    closeDialogs(window);
    nav->popToFirst();
    settleUntil([] { return false; }, 100);
    return ok;
}

} // namespace tolvanex::screenshots
