// Screenshots of the drug details pages and a drug list over the sample data sets. The image search
// goes to a small results page of ours on a local server, so nothing reaches the internet.

#include "screenshots_drugdetails.h"

#include "core/config/services.h"
#include "core/drugs/drugdetails.h"
#include "core/storage/paths.h"
#include "core/storage/statefile.h"
#include "testhttpserver.h"
#include "ui/drugs/drugdetailspage.h"
#include "ui/drugs/druglistpage.h"
#include "ui/drugs/imagesearchpage.h"
#include "ui/kit/navigator.h"
#include "ui/shell/myapp.h"

#include <QFile>
#include <QWebEngineView>

namespace tolvanex::screenshots {

namespace {

// Picture-like tiles in the colours of an image search.
QByteArray resultsPage() {
    // The tiles are inline SVG images in data addresses, so the page needs no request beyond its
    // own.
    QByteArray html = R"(<!doctype html><html><head><style>
body { margin: 0; font-family: sans-serif; background: white; }
header { height: 180px; border-bottom: 1px solid #ddd; padding: 16px; box-sizing: border-box; }
.grid { display: flex; flex-wrap: wrap; gap: 8px; padding: 8px; }
img { width: 150px; height: 110px; border-radius: 8px; display: block; }
.tile { font-size: 12px; color: #444; }
</style></head><body><header>Images</header><div class="grid">)";
    const char* colours[] = {"e53935", "1e88e5", "43a047", "fdd835", "8e24aa", "fb8c00",
                             "00897b", "6d4c41", "3949ab", "c0ca33", "d81b60", "546e7a"};
    // Twelve colours for 24 tiles: i % 12 starts over at i = 12, so "Result 13" has the colour of
    // "Result 1".
    for (int i = 0; i < 24; ++i) {
        const QByteArray colour(colours[i % 12]);
        // %23 is the escaped number sign of the colour. A plain one would start the fragment of
        // the data address and cut the image off there. The SVG uses single quotes because the src
        // attribute around it uses double ones.
        html += "<div class=\"tile\"><img src=\"data:image/svg+xml;utf8,<svg xmlns='http://www.w3.org/2000/"
                "svg' width='150' height='110'><rect width='150' height='110' fill='%23" +
                colour +
                "'/><rect x='45' y='30' width='60' height='50' rx='10' fill='white' opacity='0.7'/></svg>\">"
                "Result " +
                QByteArray::number(i + 1) + "</div>";
    }
    return html + "</div></body></html>";
}

// The sample data set as the manager would have stored it, loaded as the search page loads it.
DrugDataSetPtr sampleSet(DrugCountry country) {
    const bool egypt = country == DrugCountry::Egypt;
    // The file keeps its name on the way from the sample repository to the data set folder. Null
    // is returned when it cannot be read, written or loaded again.
    QFile f(QStringLiteral(TOLVANEX_SAMPLE_REPO_DIR) + (egypt ? "/ds/ds_3.json" : "/sds/sds_2.json"));
    if (!f.open(QIODevice::ReadOnly) ||
        !statefile::write(drugDataSetFolder(country) + (egypt ? "/ds_3.json" : "/sds_2.json"), f.readAll()))
        return nullptr;
    const DrugDataSetLoad load = loadDrugDataSet(country);
    return load.ok() ? load.dataSet : nullptr;
}

} // namespace

bool shootDrugDetails(MyApp* app, const Shoot& shoot, const Settle& settle) {
    // Both sets are loaded before anything is opened, so a missing one ends the run with no page
    // left on the navigator.
    const DrugDataSetPtr egypt = sampleSet(DrugCountry::Egypt);
    const DrugDataSetPtr saudi = sampleSet(DrugCountry::Saudi);
    if (!egypt || !saudi)
        return false;
    TestHttpServer server;
    if (!server.listen())
        return false;
    server.setBody("/search", resultsPage(), "text/html");
    AppConfig config = app->services().config();
    // The address ends in "q=" for the search words to follow, and its path is the one given to
    // setBody() above. baseUrl() ends in a slash, so none is added.
    config.imageSearchUrl = server.baseUrl() + "search?tbm=isch&q=";
    Services& base = app->services();
    // New services around the changed configuration; the network, launcher, clock and updater are
    // those of the application.
    Services services(config, base.http(), base.urlLauncher(), base.clock(), base.updater());

    Navigator* nav = app->navigator();
    bool ok = true;
    // Expects the window at 500x780 on entry, since the first picture is taken without resizing,
    // and leaves it at that size for the next call.
    const auto shootBoth = [&](const QString& name) {
        ok &= shoot(name + "-500x780");
        app->resize(1280, 900);
        for (int i = 0; i < 4; ++i) // the web view lays its document out again on its own time
            settle({});
        ok &= shoot(name + "-1280x900");
        app->resize(500, 780);
        for (int i = 0; i < 4; ++i)
            settle({});
    };
    // Details pages are also waited for until their image search has loaded; other pages are just
    // pushed. loadFinished comes after a failed load too, so either outcome ends the wait. The
    // second settle gives the result time to be drawn.
    const auto open = [&](Page* page) {
        nav->push(page);
        if (auto* details = qobject_cast<DrugDetailsPage*>(page)) {
            bool loaded = false;
            QObject::connect(details->imageSearch()->webView(), &QWebEngineView::loadFinished, page,
                             [&loaded] { loaded = true; });
            settle([&] { return loaded; });
            settle({});
        }
    };

    open(createDrugDetailsPage(services, egypt,
                               firstRecordNamed(*egypt, QStringLiteral("Panadol Extra 24 tabs"))));
    shootBoth("drug-details-egypt");
    // shootBoth() pushes nothing, so the top is still the details page opened above.
    auto* details = static_cast<DrugDetailsPage*>(nav->top());
    details->openSimilar();
    // If no list was opened, the details page is still on top, the cast gives null and the run
    // counts as failed.
    if (auto* list = qobject_cast<DrugListPage*>(nav->top())) {
        list->sortByPrice();
        shootBoth("drug-list");
    } else {
        ok = false;
    }
    nav->popToFirst();
    settle({});

    open(createDrugDetailsPage(services, saudi, firstRecordNamed(*saudi, QStringLiteral("PANADOL EXTRA"))));
    shootBoth("drug-details-saudi");
    // The page uses services and server, which end with this function, so it is removed before the
    // return.
    nav->popToFirst();
    settle({});
    return ok;
}

} // namespace tolvanex::screenshots
