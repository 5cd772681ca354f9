// Screenshots of the drug-category pages and the leaflet viewer, the leaflets coming from the sample
// repository served on a port of its own.

#include "screenshots_categories.h"

#include "core/config/services.h"
#include "core/drugs/drugcategories.h"
#include "testhttpserver.h"
#include "ui/drugs/drugspage.h"
#include "ui/drugs/drugtypepage.h"
#include "ui/drugs/leafletviewerpage.h"
#include "ui/kit/navigator.h"
#include "ui/kit/typeaheadfield.h"

#include <QApplication>
#include <QDir>
#include <QPdfDocument>

namespace tolvanex::screenshots {

namespace {

// How long a database, a leaflet or its failure may take to load.
constexpr int kLoadMs = 4000;

// The text is set by code and not typed, so the suggestions are asked for explicitly. The popup
// stays open for the caller's picture, and the caller has to hide it.
void typeQuery(DrugsPage* page, const QString& text) {
    page->searchField()->setFocus();
    page->searchField()->setText(text);
    page->searchField()->refreshSuggestions();
    pause(100);
}

} // namespace

// The first half uses the data given by services; the leaflets need a server and a configuration
// of their own, made in the second half. If that server cannot listen, the result is false
// although the earlier pictures have been written.
bool shootDrugCategories(Services& services, QWidget* window, Navigator* nav, const SaveShot& save,
                         const QString& prefix) {
    bool ok = true;
    // Qt gives keyboard focus to widgets of the active window, and typeQuery() relies on the
    // search field getting it.
    QApplication::setActiveWindow(window);
    nav->push(new DrugTypePage(services.http(), services.clock(), services.config()));
    pause(200);
    ok &= save(window, prefix + "drug-types");

    // The page's constructor is not told which category to show, so the global has to be set
    // before the page is made.
    globalDrugTypeFile = QString::fromLatin1(drugCategories()[0].asset);
    auto* drugs = new DrugsPage(services.http(), services.clock(), services.config());
    nav->push(drugs);
    // The search and recordNamed() both need the records, so nothing is typed until loading has
    // ended.
    settleUntil([&] { return !drugs->loading(); }, kLoadMs);
    typeQuery(drugs, QStringLiteral("pa"));
    ok &= save(window, prefix + "drug-category-suggestions");
    // The popup would otherwise cover the details in the next picture.
    drugs->searchField()->hidePopup();
    drugs->chooseRecord(drugs->recordNamed(QStringLiteral("Panadol Extra")));
    drugs->searchField()->clearFocus();
    pause(100);
    ok &= save(window, prefix + "drug-category-details");
    nav->pop();
    pause(100);

    // This page passes to typeQuery() as a DrugsPage, so the steps are the same as above: wait,
    // search, hide the popup, choose, drop the focus.
    auto* products = new cosmetics(services.config());
    nav->push(products);
    settleUntil([&] { return !products->loading(); }, kLoadMs);
    typeQuery(products, QStringLiteral("cream"));
    ok &= save(window, prefix + "cosmetics-suggestions");
    products->searchField()->hidePopup();
    products->chooseRecord(products->recordNamed(QStringLiteral("Avene Cicalfate+ Repair Cream")));
    products->searchField()->clearFocus();
    pause(100);
    ok &= save(window, prefix + "cosmetics-details");
    // Clears the menu page too, which was left beneath the category and cosmetics pages.
    nav->popToFirst();
    pause(100);

    // The leaflets from the sample repository, the second leaflet repository included.
    TestHttpServer server;
    // Both served paths contain main/ while the two base addresses set below do not: the links
    // supply that part themselves.
    server.serveDirectory(QStringLiteral("/main/"), QStringLiteral(TOLVANEX_SAMPLE_REPO_DIR));
    server.serveDirectory(QStringLiteral("/leaf2/main/"),
                          QDir(QStringLiteral(TOLVANEX_SAMPLE_REPO_DIR)).filePath(QStringLiteral("leaf2")));
    if (!server.listen())
        return false;
    // Changed in a copy, so the leaflet addresses of the running application are not affected.
    AppConfig config = services.config();
    config.dataRawBase = server.baseUrl();
    config.leafletFallbackBase = server.baseUrl() + QStringLiteral("leaf2/");
    auto* viewer = new LeafletViewerPage(
        services.http(), services.clock(), config,
        *_generateRawLink(QStringLiteral("D:\\EDA\\Leaflets\\Panadol Extra_500mg.pdf"), config.dataRawBase));
    nav->push(viewer);
    settleUntil([&] { return viewer->document()->status() == QPdfDocument::Status::Ready; }, kLoadMs);
    pause(600);
    ok &= save(window, prefix + "leaflet-viewer");
    viewer->jumpToPage(1);
    viewer->_rotatePdf(true);
    pause(600);
    ok &= save(window, prefix + "leaflet-viewer-rotated");
    nav->pop();

    auto* missing = new LeafletViewerPage(
        services.http(), services.clock(), config,
        *_generateRawLink(QStringLiteral("D:\\EDA\\Leaflets\\Flagyl_500mg.pdf"), config.dataRawBase));
    nav->push(missing);
    // For this leaflet the expected end is an error text, so the wait looks for that and not for a
    // ready document.
    settleUntil([&] { return !missing->errorText().isEmpty(); }, kLoadMs);
    ok &= save(window, prefix + "leaflet-error");
    // The leaflet pages load from server, which ends with this function, so they are taken off the
    // navigator first.
    nav->popToFirst();
    pause(100);
    return ok;
}

} // namespace tolvanex::screenshots
