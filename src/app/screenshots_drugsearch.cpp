// Screenshots of the drug searches: the country menu, the Egyptian search with its rows (and the new
// version notice) and in field mode, the Saudi search with its rows, in both window sizes.

#include "screenshots_drugsearch.h"

#include "core/common/datafilemanager.h"
#include "core/config/services.h"
#include "core/drugs/drugdataset.h"
#include "core/storage/statefile.h"
#include "testhttpserver.h"
#include "ui/common/searchcontrols.h"
#include "ui/drugs/drugresultsview.h"
#include "ui/drugs/routeofdrugssearch.h"
#include "ui/drugs/saudisearch.h"
#include "ui/drugs/updateds.h"
#include "ui/drugs/vespereyeupdated.h"
#include "ui/kit/navigator.h"
#include "ui/kit/snackbar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace tolvanex::screenshots {

namespace {

// The sample repository's data sets, as the managers would have stored them.
bool putSampleDataSets() {
    const QString repo = QStringLiteral(TOLVANEX_SAMPLE_REPO_DIR);
    bool ok = true;
    for (const auto& [country, file] : {std::pair{DrugCountry::Egypt, QStringLiteral("ds/ds_3.json")},
                                        std::pair{DrugCountry::Saudi, QStringLiteral("sds/sds_2.json")}}) {
        const QByteArray data = readAll(repo + QLatin1Char('/') + file);
        ok &= !data.isEmpty() &&
              statefile::write(drugDataSetFolder(country) + QLatin1Char('/') + file.section('/', 1), data);
    }
    return ok;
}

} // namespace

bool shootDrugSearch(Services& services, QWidget* window, Navigator* nav,
                     const std::function<bool(QWidget* window, const QString& name)>& save,
                     const QString& prefix) {
    bool ok = putSampleDataSets();
    // RemoteConfig from a local server: the Egyptian set is one version behind, so its notice shows.
    TestHttpServer server;
    if (!server.listen())
        return false;
    AppConfig config = services.config();
    config.dataRawBase = server.baseUrl();
    Services local(config, services.http(), services.urlLauncher(), services.clock(), nullptr);
    server.setBody(QStringLiteral("/main/set.json"), R"({"ds_ver":"4","sds_ver":"2"})", "application/json");

    const QSize sizes[] = {QSize(500, 780), QSize(1280, 900)};
    for (const QSize size : sizes) {
        window->resize(size);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        auto* menu = new route_of_drugs_search(local);
        nav->push(menu);
        settleUntil([] { return false; }, 150);
        ok &= save(window, prefix + "drugsearch-menu" + suffix);

        auto* egypt = new vesper_eye_updated(local);
        nav->push(egypt);
        settleUntil([egypt] { return !egypt->isLoading(); });
        egypt->searchField()->setText(QStringLiteral("para"));
        settleUntil([egypt] { return egypt->results()->rowCount() > 0; });
        settleUntil([window] { return !SnackBar::current(window).isEmpty(); }, 1500);
        ok &= save(window, prefix + "drugsearch-egypt" + suffix);
        SnackBar::clear(window);
        // Field mode: one row per company.
        egypt->searchControls()->findChild<QAbstractButton*>("generalSearchSwitch")->click();
        auto* chooser = egypt->searchControls()->findChild<QComboBox*>("fieldChooser");
        chooser->setCurrentIndex(chooser->findText(QStringLiteral("Company")));
        egypt->searchField()->setText(QStringLiteral("g"));
        settleUntil([egypt] {
            return egypt->results()->field() == QLatin1String("Company") && !egypt->searchRunning() &&
                   !egypt->searchPending();
        });
        ok &= save(window, prefix + "drugsearch-egypt-company" + suffix);
        nav->pop();
        settleUntil([] { return false; }, 100);

        auto* saudi = new saudi_search(local);
        nav->push(saudi);
        settleUntil([] { return !globalSaudiDrugListLoading; });
        saudi->searchField()->setText(QStringLiteral("amox"));
        ok &= save(window, prefix + "drugsearch-saudi" + suffix);
        SnackBar::clear(window);
        nav->popToFirst();
        settleUntil([] { return false; }, 100);
    }
    window->resize(sizes[0]);
    settleUntil([] { return false; }, 100);

    // The manager when the repository does not answer (as with no network): said, with Retry, the
    // snack bar above the buttons.
    TestHttpServer::Behaviour noAnswer;
    noAnswer.dropBeforeBody = true;
    server.setBehaviour(QStringLiteral("/main/set.json"), noAnswer);
    auto* manager = new UpdateDS(local.network());
    nav->push(manager);
    manager->manager()->download();
    settleUntil([manager] { return !manager->manager()->isBusy(); }, 5000);
    settleUntil([] { return false; }, 150);
    ok &= save(window, prefix + "drugs-manager-unreachable");
    SnackBar::clear(window);
    nav->popToFirst();
    settleUntil([] { return false; }, 100);
    return ok;
}

} // namespace tolvanex::screenshots
