#include "core/drugs/drugdataset.h"
#include "core/drugs/drugdatasetmanager.h"
#include "core/storage/paths.h"
#include "drugtestdata.h"
#include "testenv.h"
#include "testhttpserver.h"
#include "ui/common/favouritesdialog.h"
#include "ui/common/searchcontrols.h"
#include "ui/drugs/drugresultsview.h"
#include "ui/drugs/routeofdrugssearch.h"
#include "ui/drugs/saudisearch.h"
#include "ui/drugs/updateds.h"
#include "ui/drugs/updatedssaudi.h"
#include "ui/drugs/vespereyeupdated.h"
#include "ui/kit/glassmenu.h"
#include "ui/kit/loadingbarrier.h"
#include "ui/kit/snackbar.h"
#include "ui/kit/speeddial.h"
#include "ui/kit/theme.h"
#include "ui/kit/themecatalog.h"
#include "ui/shell/routes.h"
#include "uitesthelpers.h"

#include <QClipboard>
#include <QComboBox>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tolvanex;
using namespace tolvanex::testdata;

namespace {

// A small Egyptian set: two amoxicillin combinations of two makers, two paracetamols of one maker, a
// record without a name and one without a company.
const QByteArray kEgypt =
    R"([{"Name":"Augmentin 1 g","Active_Ingredient":"Amoxicillin, Clavulanic acid","Company":"GlaxoSmithKline","Category":"Antibiotic","Price":"167"},)"
    R"({"Name":"Hibiotic 1 g","Active_Ingredient":"Amoxicillin, Clavulanic acid","Company":"Amoun","Category":"Antibiotic","Price":"94"},)"
    R"({"Name":"Panadol 500 mg","Active_Ingredient":"Paracetamol","Company":"GlaxoSmithKline","Category":"Analgesic","Price":"39"},)"
    R"({"Name":"Panadol 500 mg","Active_Ingredient":"Paracetamol","Company":"GlaxoSmithKline","Category":"Analgesic","Price":"41"},)"
    R"({"Active_Ingredient":"Paracetamol","Company":"Pharco"},)"
    R"({"Name":"Paramol","Active_Ingredient":"Paracetamol","Price":"14"}])";

const QByteArray kSaudi =
    R"([{"Trade Name":"AUGMENTIN","Scientific Name":"Amoxicillin Clavulanic","Marketing Company":"GSK","Product type":"Generic","Public price":52.5},)"
    R"({"Trade Name":"AMOXIL","Scientific Name":"Amoxicillin","Marketing Company":"GSK","Product type":"Generic","Public price":"12 SAR"},)"
    R"({"Trade Name":"PANADOL","Scientific Name":"Paracetamol","Marketing Company":"GSK","Product type":"OTC"}])";

void putEgyptSet(const QByteArray& plain = kEgypt) {
    QVERIFY(!putFile(drugDataSetFolder(DrugCountry::Egypt), "ds_3.json", encipher(plain)).isEmpty());
}

void putSaudiSet() {
    QVERIFY(!putFile(drugDataSetFolder(DrugCountry::Saudi), "sds_2.json", encipher(kSaudi)).isEmpty());
}

QStringList titles(const DrugSearchPage* page) {
    QStringList out;
    for (int r = 0; r < page->results()->rowCount(); ++r)
        out << page->results()->rowAt(r).title;
    return out;
}

void chooseField(DrugSearchPage* page, const QString& field) {
    auto* chooser = page->searchControls()->findChild<QComboBox*>("fieldChooser");
    chooser->setCurrentIndex(chooser->findText(field));
}

void setGeneralSearch(DrugSearchPage* page, bool on) {
    auto* sw = page->searchControls()->findChild<QAbstractButton*>("generalSearchSwitch");
    if (sw->isChecked() != on)
        sw->click();
}

// Counts the paint events that reach a page and whether its load had begun at the first.
class PageFrameWatcher : public QObject {
public:
    // Any widget of the page painted counts: a page its children cover whole gets no paint of its own.
    explicit PageFrameWatcher(DrugSearchPage* page)
        : _page(page) {
        qApp->installEventFilter(this);
    }
    ~PageFrameWatcher() override { qApp->removeEventFilter(this); }
    int frames = 0;
    bool begunAtFirstFrame = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !_page || !watched->isWidgetType())
            return false;
        if (watched != _page && !_page->isAncestorOf(static_cast<QWidget*>(watched)))
            return false;
        if (frames++ == 0)
            begunAtFirstFrame = _page->loadBegun();
        return false;
    }

private:
    QPointer<DrugSearchPage> _page;
};

int debounceWaits(TestEnv& env) {
    return int(env.fakes().clock.waits.count(kSearchDebounceMs));
}

} // namespace

class TestDrugSearchPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void countryMenuOpensBothSearches();
    void egyptWaitsAndSearchesOnceForTheLastQuery();
    void egyptDropsResultsThatAreNoLongerCurrent();
    void egyptWithoutDataSet();
    void loadBeginsOnceTheFirstFrameIsOut_data();
    void loadBeginsOnceTheFirstFrameIsOut();
    void egyptRowsFollowTheChooser();
    void rowsOpenAndCopy();
    void rowsReplacedUnderAPressOpenNothing();
    void pageSharesTheDataSet();
    void versionNoticeWithIcon();
    void managerReplacesThePage();
    void favouriteOpensOnTheWindowNavigator();
    void saudiSearchesEveryKeystroke();
    void saudiBarrierIsProcessWide();
    void priceChipStandsOutOnEveryTheme();

private:
    template <class P> P* openLoaded(TestEnv& env, TestWindow& w);
    vesper_eye_updated* openSearched(TestEnv& env, TestWindow& w, const QString& query);
};

void TestDrugSearchPages::init() {
    globalUpdatedDrugList = emptyDrugDataSet(DrugCountry::Egypt);
    globalUpdatedDrugListLoaded = false;
    globalSaudiDrugList = emptyDrugDataSet(DrugCountry::Saudi);
    globalSaudiDrugListLoaded = false;
    setSaudiDrugListLoading(false);
}

void TestDrugSearchPages::cleanup() {
    // No load of this test may land in the next one.
    QTRY_VERIFY(!globalSaudiDrugListLoading);
}

// Pushes the page and waits for its load to end; null when the barrier did not show from the first
// frame or did not go away.
template <class P> P* TestDrugSearchPages::openLoaded(TestEnv& env, TestWindow& w) {
    auto* page = new P(env.services());
    w.nav->push(page);
    const bool barrierAtOnce = page->barrier()->isVisible();
    const bool lowered = QTest::qWaitFor([page] { return !page->barrier()->isVisible(); });
    return barrierAtOnce && lowered ? page : nullptr;
}

// Both data sets on disk, the Egyptian page loaded and the rows of query shown; null when any step failed.
vesper_eye_updated* TestDrugSearchPages::openSearched(TestEnv& env, TestWindow& w, const QString& query) {
    putEgyptSet();
    putSaudiSet();
    auto* page = openLoaded<vesper_eye_updated>(env, w);
    if (!page)
        return nullptr;
    QSignalSpy shown(page, &DrugSearchPage::resultsShown);
    page->searchField()->setText(query);
    return shown.wait() ? page : nullptr;
}

void TestDrugSearchPages::countryMenuOpensBothSearches() {
    TestEnv env;
    for (const QSize size : {QSize(500, 780), QSize(1280, 900)}) {
        TestWindow w = makeTestWindow(size);
        // The main page's "Drugs search " card pushes this route.
        w.nav->setRoutes(boundRoutes(namedRoutes(), env.services()));
        QVERIFY(w.nav->pushNamed("/vesper_eye"));
        auto* menu = qobject_cast<route_of_drugs_search*>(w.nav->top());
        QVERIFY(menu);
        QCOMPARE(menu->title(), QString("Search Type"));
        auto* egypt = menu->findChild<GlassMenuTile*>("egyptTile");
        auto* saudi = menu->findChild<GlassMenuTile*>("saudiTile");
        QCOMPARE(egypt->label(), QString("EGYPT"));
        QCOMPARE(saudi->label(), QString("Saudi Arabia"));
        // Two square columns whatever the width.
        QTRY_COMPARE(egypt->y(), saudi->y());
        QVERIFY(egypt->x() + egypt->width() <= saudi->x());
        QCOMPARE(egypt->height(), egypt->width());

        QTest::mouseClick(saudi, Qt::LeftButton);
        QVERIFY(qobject_cast<saudi_search*>(w.nav->top()));
        QCOMPARE(w.nav->depth(), 2); // one tap, one page
        QTRY_VERIFY(!globalSaudiDrugListLoading);
        w.nav->pop();
        QTRY_COMPARE(w.nav->top(), menu);
        QTest::mouseClick(egypt, Qt::LeftButton);
        auto* page = qobject_cast<vesper_eye_updated*>(w.nav->top());
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
    }
}

void TestDrugSearchPages::egyptWaitsAndSearchesOnceForTheLastQuery() {
    TestEnv env;
    putEgyptSet();
    TestWindow w = makeTestWindow();
    auto* page = openLoaded<vesper_eye_updated>(env, w);
    QVERIFY(page);
    QVERIFY(page->speedDial()->isVisible());
    QSignalSpy started(page, &vesper_eye_updated::searchStarted);
    QSignalSpy shown(page, &DrugSearchPage::resultsShown);

    // Two changes before the pause ends: one search, for the second.
    page->searchField()->setText("par");
    page->searchField()->setText("Para");
    QCOMPARE(debounceWaits(env), 2);
    QVERIFY(shown.wait());
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.at(0).at(0).toString(), QString("para"));
    QCOMPARE(titles(page),
             QStringList({"Panadol 500 mg", "Paramol"})); // the nameless record's group is empty

    // Text that normalises to the same query costs nothing.
    page->searchField()->setText("para.");
    page->searchField()->setText(" para ");
    QCOMPARE(debounceWaits(env), 2);
    QVERIFY(!page->searchPending());

    // Emptying empties at once; the same text again searches again.
    page->searchField()->clear();
    QCOMPARE(page->results()->rowCount(), 0);
    page->searchField()->setText("para");
    QVERIFY(shown.wait());
    QCOMPARE(started.count(), 2);
    QCOMPARE(page->results()->rowCount(), 2);

    // The switch searches again for the same text, and on the way on the chooser goes back to "Name".
    setGeneralSearch(page, false);
    QVERIFY(shown.wait());
    QCOMPARE(started.count(), 3);
    chooseField(page, "Company");
    setGeneralSearch(page, true);
    QCOMPARE(page->searchControls()->mode().dropdownValue, QString("Name"));
    QVERIFY(shown.wait());
    QCOMPARE(started.count(), 4);
}

void TestDrugSearchPages::egyptDropsResultsThatAreNoLongerCurrent() {
    TestEnv env;
    putEgyptSet();
    TestWindow w = makeTestWindow();
    auto* page = openLoaded<vesper_eye_updated>(env, w);
    QVERIFY(page);
    QSignalSpy shown(page, &DrugSearchPage::resultsShown);
    const auto noSearchInFlight = [page] {
        return page->findChildren<QFutureWatcherBase*>().isEmpty();
    };

    // Emptied while its search runs: the field stays empty and so does the list.
    QMetaObject::Connection c =
        connect(page, &vesper_eye_updated::searchStarted, page, [page] { page->searchField()->clear(); });
    page->searchField()->setText("amox");
    QTRY_VERIFY(shown.count() == 1 && noSearchInFlight());
    QCOMPARE(page->results()->rowCount(), 0);
    QVERIFY(!page->searchRunning());
    disconnect(c);

    // Overtaken by a newer query: only the newer one's rows show.
    c = connect(page, &vesper_eye_updated::searchStarted, page, [page](const QString& q) {
        if (q == "amox")
            page->searchField()->setText("pana");
    });
    page->searchField()->setText("amox");
    QTRY_VERIFY(page->results()->rowCount() > 0 && noSearchInFlight());
    QCOMPARE(titles(page), QStringList({"Panadol 500 mg"}));
    disconnect(c);
}

void TestDrugSearchPages::egyptWithoutDataSet() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    auto* page = new vesper_eye_updated(env.services());
    w.nav->push(page);
    QVERIFY(page->barrier()->isVisible());
    QTRY_VERIFY(!page->isLoading());
    QVERIFY(!page->barrier()->isVisible());
    QVERIFY(!page->speedDial()->isVisible());
    QTRY_VERIFY(SnackBar::history(page).contains("Error loading data"));

    page->searchField()->setText("para");
    QCOMPARE(SnackBar::history(page).count("No drugs file found. Please download it from the Manager."), 1);
    QCOMPARE(SnackBar::records(page).last().durationMs, 3000);
    QCOMPARE(debounceWaits(env), 0);
    QCOMPARE(page->results()->rowCount(), 0);

    // A data set arriving later (another page loaded it) is searched from then on.
    putEgyptSet();
    QSignalSpy done(&DrugDataSetNotifier::instance(), &DrugDataSetNotifier::dataSetChanged);
    startDrugDataSetLoad(DrugCountry::Egypt);
    QVERIFY(done.wait());
    QTRY_VERIFY(page->speedDial()->isVisible());
    page->searchField()->setText("amox");
    QTRY_COMPARE(page->results()->rowCount(), 2);
}

void TestDrugSearchPages::loadBeginsOnceTheFirstFrameIsOut_data() {
    QTest::addColumn<bool>("saudi");
    // shown (pushed), built (in its navigator, as the workspaces build it), gone (at once, unshown), hidden
    // (never shown)
    QTest::addColumn<QString>("way");
    for (const bool saudi : {false, true}) {
        for (const char* way : {"shown", "built", "gone", "hidden"})
            QTest::addRow("%s %s", saudi ? "saudi" : "egypt", way) << saudi << QString::fromLatin1(way);
    }
}

// The load's threads would take the processor from the turn that builds and draws the page, so the load
// begins once the page's first frame is out; a page that is never drawn loads all the same, and one
// that goes before its first frame still leaves its list loaded and the loading flag down.
void TestDrugSearchPages::loadBeginsOnceTheFirstFrameIsOut() {
    QFETCH(bool, saudi);
    QFETCH(QString, way);
    TestEnv env;
    TestWindow w = makeTestWindow();
    putEgyptSet();
    putSaudiSet();
    const auto make = [&]() -> DrugSearchPage* {
        if (saudi)
            return new saudi_search(env.services());
        return new vesper_eye_updated(env.services());
    };
    DrugSearchPage* page = way == "built" ? static_cast<DrugSearchPage*>(w.nav->pushBuilt(make)) : make();
    QVERIFY(!page->loadBegun());
    if (saudi)
        QVERIFY(globalSaudiDrugListLoading); // the barrier of every Saudi page shows at once
    PageFrameWatcher frames(page);
    if (way == "shown")
        w.nav->push(page);
    const bool drawn = way == "shown" || way == "built";
    if (drawn) {
        QVERIFY(page->barrier()->isVisible());
        QVERIFY(!page->loadBegun());
    }
    if (way == "gone") {
        delete page;
    } else {
        QTRY_VERIFY(page->loadBegun());
        QCOMPARE(frames.frames > 0, drawn);
        QVERIFY(!frames.begunAtFirstFrame);
    }
    QTRY_VERIFY(saudi ? globalSaudiDrugListLoaded : globalUpdatedDrugListLoaded);
    QTRY_VERIFY(!globalSaudiDrugListLoading);
    if (way == "hidden")
        delete page;
}

void TestDrugSearchPages::egyptRowsFollowTheChooser() {
    TestEnv env;
    putEgyptSet();
    TestWindow w = makeTestWindow();
    auto* page = openLoaded<vesper_eye_updated>(env, w);
    QVERIFY(page);
    QSignalSpy shown(page, &DrugSearchPage::resultsShown);
    QSignalSpy started(page, &vesper_eye_updated::searchStarted);
    page->searchField()->setText("glaxo");
    QVERIFY(shown.wait());
    QCOMPARE(titles(page), QStringList({"Augmentin 1 g", "Panadol 500 mg"}));
    const DrugResultRow first = page->results()->rowAt(0);
    QVERIFY(first.tradeName);
    QCOMPARE(first.secondLine, QString("Amoxicillin, Clavulanic acid"));
    QCOMPARE(first.price, QString("167 E£"));

    // The chooser redraws the same groups with another field, without searching.
    chooseField(page, "Company");
    QCOMPARE(titles(page), QStringList({"GlaxoSmithKline", "GlaxoSmithKline"}));
    QVERIFY(!page->results()->rowAt(0).tradeName);
    QCOMPARE(started.count(), 1);

    // Field search on "Company", Start: one row per company text.
    setGeneralSearch(page, false);
    chooseField(page, "Company");
    page->searchField()->setText("a");
    QVERIFY(shown.wait());
    QCOMPARE(titles(page), QStringList({"Amoun"}));
    auto* anywhere = page->searchControls()->findChild<QAbstractButton*>("anywhereRadio");
    QVERIFY(anywhere);
    anywhere->click();
    page->searchField()->setText("o");
    QVERIFY(shown.wait());
    QCOMPARE(titles(page), QStringList({"GlaxoSmithKline", "Amoun", "Pharco"}));
}

void TestDrugSearchPages::rowsOpenAndCopy() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    auto* page = openSearched(env, w, "glaxo");
    QVERIFY(page);

    // A tap in trade-name mode opens the details of the group's first record.
    DrugResultsView* view = page->resultsView();
    QTRY_VERIFY(view->visualRect(page->results()->index(1)).isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(page->results()->index(1)).center());
    QCOMPARE(w.nav->depth(), 2);
    QCOMPARE(w.nav->top()->title(), QString("Panadol 500 mg"));
    w.nav->pop();
    QTRY_COMPARE(w.nav->top(), page);

    // In field mode the list of drugs with the same value.
    chooseField(page, "Company");
    page->openRow(0);
    QCOMPARE(w.nav->top()->title(), QString("Drugs with same GlaxoSmithKline"));
    w.nav->pop();
    QTRY_COMPARE(w.nav->top(), page);

    // A long press copies the title.
    page->copyRow(1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("GlaxoSmithKline"));
    QCOMPARE(SnackBar::history(page).last(), QString("Copied to clipboard"));
    QCOMPARE(SnackBar::records(page).last().durationMs, 500);

    // The Saudi page: trade-name rows open the record, field rows the list titled with the value.
    auto* saudi = openLoaded<saudi_search>(env, w);
    QVERIFY(saudi);
    saudi->searchField()->setText("gsk");
    QCOMPARE(titles(saudi), QStringList({"AUGMENTIN", "AMOXIL", "PANADOL"}));
    QCOMPARE(saudi->results()->rowAt(1).price, QString("12 SAR")); // named once, not twice
    saudi->openRow(2);
    QCOMPARE(w.nav->top()->title(), QString("PANADOL"));
    w.nav->pop();
    QTRY_COMPARE(w.nav->top(), saudi);
    chooseField(saudi, "Product type");
    QVERIFY(saudi->results()->rowAt(0).singleLine);
    saudi->openRow(0);
    QCOMPARE(w.nav->top()->title(), QString("Drugs with same Generic"));
}

void TestDrugSearchPages::rowsReplacedUnderAPressOpenNothing() {
    TestEnv env;
    putEgyptSet();
    TestWindow w = makeTestWindow();
    auto* page = openLoaded<vesper_eye_updated>(env, w);
    QVERIFY(page);
    QSignalSpy shown(page, &DrugSearchPage::resultsShown);
    page->searchField()->setText("glaxo");
    QVERIFY(shown.wait());
    QCOMPARE(titles(page).first(), QString("Augmentin 1 g"));
    DrugResultsView* view = page->resultsView();
    QTRY_VERIFY(view->visualRect(page->results()->index(0)).isValid());
    const QPoint at = view->visualRect(page->results()->index(0)).center();

    // The finger is on Augmentin when the newer query's rows arrive: lifting it opens no other drug.
    QSignalSpy tapped(view, &DrugResultsView::rowTapped);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    page->searchField()->setText("paramol");
    QVERIFY(shown.wait());
    QCOMPARE(titles(page), QStringList{"Paramol"});
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(tapped.count(), 0);
    QCOMPARE(w.nav->top(), page);

    // A press on the rows now shown opens that row.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(w.nav->top()->title(), QString("Paramol"));
}

void TestDrugSearchPages::pageSharesTheDataSet() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    auto* egypt = openSearched(env, w, "para");
    QVERIFY(egypt);
    // The rows point into the process-wide list itself: the search took the shared pointer, no copy.
    QCOMPARE(egypt->shownDataSet().get(), globalUpdatedDrugList.get());
    QCOMPARE(&egypt->shownDataSet()->records, &globalUpdatedDrugList->records);
    // Held by the list and the page's rows, and nothing else (no worker keeps one).
    QTRY_COMPARE(globalUpdatedDrugList.use_count(), 2L);

    auto* saudi = openLoaded<saudi_search>(env, w);

    QVERIFY(saudi);
    saudi->searchField()->setText("amox");
    QCOMPARE(&saudi->shownDataSet()->records, &globalSaudiDrugList->records);
}

void TestDrugSearchPages::versionNoticeWithIcon() {
    TestHttpServer server;
    QVERIFY(server.listen());
    TestEnv env(server.baseUrl());
    server.setBody("/main/set.json", R"({"ds_ver":"30","sds_ver":"2"})", "application/json");
    putEgyptSet();
    putSaudiSet();
    TestWindow w = makeTestWindow();
    auto* page = openLoaded<vesper_eye_updated>(env, w);
    QVERIFY(page);
    QTRY_VERIFY(
        SnackBar::history(page).contains("New drug data version available. Go to Manager to download"));
    const SnackBarMessage notice = SnackBar::records(page).last();
    QCOMPARE(notice.durationMs, 3000);
    QVERIFY(!notice.trailingIcon.isNull());
}

void TestDrugSearchPages::managerReplacesThePage() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    auto* menu = new route_of_drugs_search(env.services());
    w.nav->push(menu);
    for (bool egypt : {true, false}) {
        DrugSearchPage* page = egypt ? static_cast<DrugSearchPage*>(openLoaded<vesper_eye_updated>(env, w))
                                     : openLoaded<saudi_search>(env, w);
        QVERIFY(page);
        QTest::mouseClick(page->managerButton(), Qt::LeftButton);
        QCOMPARE(w.nav->depth(), 2);
        QVERIFY(egypt ? qobject_cast<UpdateDS*>(w.nav->top()) != nullptr
                      : qobject_cast<UpdateDSSaudi*>(w.nav->top()) != nullptr);
        w.nav->pop();
        QTRY_COMPARE(w.nav->top(), menu);
    }
}

void TestDrugSearchPages::favouriteOpensOnTheWindowNavigator() {
    TestEnv env;
    putEgyptSet();
    TestWindow w = makeTestWindow();
    // The page inside a nested navigator, as in a workspace tab.
    auto* host = new Page;
    auto* nested = new Navigator;
    host->setBody(nested);
    w.nav->push(host);
    auto* page = new vesper_eye_updated(env.services());
    nested->push(page);
    QTRY_VERIFY(!page->isLoading());

    QVERIFY(FavouritesFile(kEgyptianFavouritesFile).add("Paramol").ok);
    QVERIFY(FavouritesFile(kEgyptianFavouritesFile).add("Gone from the data set").ok);
    page->speedDial()->open();
    auto* favorites = page->findChild<QAbstractButton*>("speedDialChild0");
    QCOMPARE(favorites->accessibleName(), QString("Favorites"));
    QTRY_VERIFY(favorites->isVisible());
    QTest::mouseClick(favorites, Qt::LeftButton);
    FavouritesDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = w.window->findChild<FavouritesDialog*>()) != nullptr);
    QCOMPARE(dialog->names(), QStringList({"Paramol", "Gone from the data set"}));

    page->openFavourite("Gone from the data set");
    QCOMPARE(w.nav->depth(), 1);
    page->openFavourite("Paramol");
    QCOMPARE(w.nav->depth(), 2);
    QCOMPARE(w.nav->top()->title(), QString("Paramol"));
    QCOMPARE(nested->depth(), 1);
}

void TestDrugSearchPages::saudiSearchesEveryKeystroke() {
    TestEnv env;
    putSaudiSet();
    TestWindow w = makeTestWindow();
    auto* page = openLoaded<saudi_search>(env, w);
    QVERIFY(page);
    QVERIFY(page->speedDial()->isVisible());

    // At once, on the UI thread, without a pause and without skipping a repeated query.
    QSignalSpy shown(page, &DrugSearchPage::resultsShown);
    page->searchField()->setText("amox");
    QCOMPARE(titles(page), QStringList({"AUGMENTIN", "AMOXIL"}));
    page->searchField()->setText("amox.");
    QCOMPARE(shown.count(), 2);
    QCOMPARE(debounceWaits(env), 0);
    // The ordered matcher keeps word order and has no whole-query step.
    page->searchField()->setText("clav amox");
    QCOMPARE(page->results()->rowCount(), 0);
    page->searchField()->setText("amox clav");
    QCOMPARE(titles(page), QStringList({"AUGMENTIN"}));
    QCOMPARE(page->results()->rowAt(0).secondLine, QString("Amoxicillin Clavulanic"));
    QCOMPARE(page->results()->rowAt(0).price, QString("52.5 SAR"));
    page->searchField()->clear();
    QCOMPARE(page->results()->rowCount(), 0);
    QVERIFY(SnackBar::history(page).isEmpty());
}

void TestDrugSearchPages::saudiBarrierIsProcessWide() {
    TestEnv env;
    TestWindow w = makeTestWindow();
    auto* first = new saudi_search(env.services());
    w.nav->push(first);
    QVERIFY(first->barrier()->isVisible());
    QVERIFY(first->speedDial()->isVisible()); // also without a data set
    QTRY_VERIFY(!first->barrier()->isVisible());
    QTRY_COMPARE(SnackBar::history(first).count("Error loading data"), 1);
    first->searchField()->setText("amo");
    first->searchField()->setText("amox");
    QCOMPARE(SnackBar::history(first).count("No drugs file found. Please download it from the Manager."), 2);

    // A second page's load raises the barrier on the first as well, and its end lowers both.
    putSaudiSet();
    auto* second = new saudi_search(env.services());
    w.nav->push(second);
    QVERIFY(first->barrier()->isActive());
    QVERIFY(second->barrier()->isVisible());
    QTRY_VERIFY(!second->barrier()->isVisible());
    QVERIFY(!first->barrier()->isActive());
    // The first page searches the list loaded meanwhile.
    QCOMPARE(titles(first), QStringList({"AUGMENTIN", "AMOXIL"}));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestDrugSearchPages t;
    return QTest::qExec(&t, argc, argv);
}

void TestDrugSearchPages::priceChipStandsOutOnEveryTheme() {
    QStringList files{QStringLiteral("assets/theme.json")};
    for (const ThemeEntry& entry : themeCatalog())
        files.append(entry.file);
    for (const QString& file : files) {
        // The chip tells itself apart from the dark card (the old deep green did not: 1.0 to 1.4), and its
        // white price reads.
        const QColor card = drugCardColour(Theme::fromAsset(file).value());
        QVERIFY2(contrastRatio(priceChipColour(), card) >= 1.5, qPrintable(file));
        QVERIFY2(contrastRatio(priceChipColour(), Qt::white) >= 4.5, qPrintable(file));
    }
}

#include "tst_drugsearchpages.moc"
