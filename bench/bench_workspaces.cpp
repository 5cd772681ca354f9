// The workspace modes in the real window (offscreen unless a platform is named), 1000 x 700:
// - opening a productive-mode tab and a floating window of a page: the time from building the page until
//   the first frame showing it has been painted, against one frame at 60 Hz ("frames" = mean time /
//   16.7 ms, "worst_ms" the slowest opening);
// - the longest gap between the ticks of a 1 ms timer on the UI thread (a frame the user would see
//   late; "gap_cpu_ms" the UI thread's own processor time in that gap, "busy_ms" the most processor
//   time the UI thread spent between two ticks) at start-up, while each
//   named route and each workspace page opens for the first time and shows for a while (and the
//   productive mode that page opens in, with its first tab), while the Multi
//   Drug Calculator is built, opened and searched, while the word-parts page opens with 20,000 entries
//   and shows them all, and while the Egyptian drug search re-opens over a data set of 250,000 records
//   (the set loaded again replaces the one the last opening showed) and searches it, and while a page's
//   prompt waits in the browser for the user's typed answer;
// - the Multi Drug Calculator: building the page, opening it until its first frame is out, and one
//   keystroke in its search field until the frame showing the new suggestions is out;
// - the resident set of the whole process tree (the web engine's helper processes too) after start,
//   with both drug data sets of 25,000 records loaded, and with ten tabs whose pages are alive.
// The waits sleep while no event is due, as the program's event loop does.
// Pin it to one core for stable figures: taskset -c 2 build/bench/bench/tolvanex_bench_workspaces.
// bench/frame-gaps runs the gap benchmarks offscreen and under Xvfb with the xcb platform (what a user
// meets: the window system's own round trips, uploads of the backing store) and prints them side by side.

#include "core/config/services.h"
#include "core/drugs/drugdataset.h"
#include "core/storage/paths.h"
#include "dictionarygen.h"
#include "drugdataset.h"
#include "gapprobe.h"
#include "interactiondatagen.h"
#include "ui/calc/multidrugcalculatorpage.h"
#include "ui/dict/dictionarypage.h"
#include "ui/drugs/vespereyeupdated.h"
#include "ui/interactions/interactioncheckerpagepass.h"
#include "ui/kit/navigator.h"
#include "ui/kit/page.h"
#include "ui/kit/style.h"
#include "ui/kit/typeaheadfield.h"
#include "ui/shell/myapp.h"
#include "ui/shell/programservices.h"
#include "ui/shell/routes.h"
#include "ui/web/pagedialogoverlay.h"
#include "ui/web/webviewpage.h"
#include "ui/workspaces/floatingmode.h"
#include "ui/workspaces/productivemode.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace tolvanex;
using tolvanex::bench::GapProbe;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

bool waitFor(const std::function<bool()>& done, int ms);

// The program's window with its main page, started as main starts it: the font load begun before the
// services, the window built and shown on the event loop's turns after.
struct Program {
    bool fontLoadStarted = (startProgramFontLoad(), true);
    ProgramServices services{ProgramServices::SelfUpdate::Off};
    std::unique_ptr<MyApp> window;
    Program() {
        MyApp::startInTurns(services.services(), [this](std::unique_ptr<MyApp> built) {
            window = std::move(built);
            window->resize(1000, 700);
            window->show();
        });
        waitFor([this] { return window != nullptr; }, 60000);
    }
};
Program* gProgram = nullptr;
double gStartUpGapMs = -1;       // from before the window is built until it has settled
double gStartUpBusyMs = -1;      // the UI thread's most processor time between two ticks
double gStartUpGapCpuMs = -1;    // the UI thread's own part of the longest gap
double gStartUpResidentMiB = -1; // the process tree's resident set then

// Runs events until `done` holds or `ms` have passed; whether it held. The UI thread sleeps while no
// event is due, as it does in the program's own event loop: a wait that polled would keep the core busy,
// and on a shared core every slice the web engine's processes then took would show as a gap.
bool waitFor(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    QTimer wake; // the wait below ends at least this often, to look at the deadline
    wake.start(5);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// Runs events for a while, and what the pool's work delivers with them, so that what pages start on
// showing ends.
void settle(int ms) {
    waitFor([] { return false; }, ms);
    QCoreApplication::processEvents();
}

// Watches for the first frame in which `page` is painted: a paint event of the page or of a widget in it
// marks the frame, and the window's update request that carried it is handled here, so that the time is
// taken once the whole frame has been painted and flushed.
class FrameProbe : public QObject {
public:
    FrameProbe(QWidget* page, QElapsedTimer& clock)
        : _page(page)
        , _clock(clock) {
        qApp->installEventFilter(this); // the page or any widget of it: children may cover it whole
        page->window()->installEventFilter(this);
        _window = page->window();
    }
    ~FrameProbe() override {
        if (_window)
            _window->removeEventFilter(this);
        qApp->removeEventFilter(this);
    }
    double ms = -1; // set once the frame is out

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && _page && watched->isWidgetType() &&
            (watched == _page || _page->isAncestorOf(static_cast<QWidget*>(watched))))
            _painting = true;
        if (watched == _window && event->type() == QEvent::UpdateRequest && ms < 0) {
            _window->removeEventFilter(this);
            watched->event(event); // the whole frame: painting and flushing
            if (_painting)
                ms = double(_clock.nsecsElapsed()) / 1e6;
            else
                _window->installEventFilter(this);
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> _page;
    QPointer<QWidget> _window;
    QElapsedTimer& _clock;
    bool _painting = false;
};

CatalogueEntry productiveEntry(const QString& id) {
    return catalogueEntry(productiveCatalogue(), id);
}

// Times building a page and `open` (which must show it) until the first frame showing the page is out.
// Milliseconds, or a negative number when none came within two seconds.
double timeToFirstFrame(const PageCatalogue::Factory& build, const std::function<void(Page*)>& open) {
    QElapsedTimer clock;
    clock.start();
    Page* page = build();
    open(page);
    FrameProbe probe(page, clock); // the page is in the window now
    waitFor([&probe] { return probe.ms >= 0; }, 2000);
    return probe.ms;
}

// The loop shared by the tab and window benchmarks: build the page and open it (timed), close it.
template <typename Open, typename Close>
void openBuiltPage(benchmark::State& state, const QString& id, Open open, Close close) {
    Services& s = gProgram->services.services();
    const PageCatalogue::Factory build = PageCatalogue::factory(id, s);
    double worst = 0, total = 0;
    for (auto _ : state) {
        const double ms = timeToFirstFrame(build, [&](Page* p) { open([p] { return p; }); });
        if (ms < 0) {
            state.SkipWithError("the page was never painted");
            break;
        }
        state.SetIterationTime(ms / 1000);
        worst = std::max(worst, ms);
        total += ms;
        close();
        settle(5);
    }
    if (state.iterations() > 0) {
        state.counters["frames"] = total / double(state.iterations()) / kFrameMs;
        state.counters["worst_ms"] = worst;
    }
}

void BM_OpenTabOfBuiltPage(benchmark::State& state, QString id) {
    Navigator* root = gProgram->window->navigator();
    auto* mode = new ProductiveMode(gProgram->services.services());
    root->push(mode);
    settle(300);
    const CatalogueEntry entry = productiveEntry(id);
    openBuiltPage(
        state, id,
        [&](const PageCatalogue::Factory& page) {
            mode->_addPage(entry, page);
            mode->setCurrentIndex(mode->tabCount() - 1);
        },
        [&] { mode->_closePageAtIndex(mode->tabCount() - 1); });
    mode->_closeOtherPages(0);
    mode->_closePageAtIndex(0); // the last tab leaves the mode
    settle(100);
}

void BM_OpenWindowOfBuiltPage(benchmark::State& state, QString id) {
    Navigator* root = gProgram->window->navigator();
    auto* mode = new floating_mode(gProgram->services.services());
    root->push(mode);
    settle(100);
    openBuiltPage(
        state, id,
        [&](const PageCatalogue::Factory& page) {
            mode->_addFloatingWindow(page, productiveEntry(id).label);
        },
        [&] { mode->_closeWindow(mode->windows().last().window); });
    root->popToFirst(); // without the exit question, which is not the matter here
    settle(100);
}

double residentMiBOf(const QString& pid) {
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? 0
                             : fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The resident set of this process and every process it started, however deep (the web engine's
// zygote, renderers and GPU process).
double residentMiB() {
    std::multimap<QString, QString> children; // parent pid -> pid
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString& pid : pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks, so read after its closing bracket.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.emplace(QString::fromLatin1(fields.at(1)), pid);
    }
    double total = 0;
    QStringList pending{QString::number(getpid())};
    while (!pending.isEmpty()) {
        const QString pid = pending.takeLast();
        total += residentMiBOf(pid);
        const auto [first, last] = children.equal_range(pid);
        for (auto it = first; it != last; ++it)
            pending.append(it->second);
    }
    return total;
}

// Both drug data sets, 25,000 generated records each, put where the managers put them and loaded as the
// search pages load them.
void loadBothDrugDataSets() {
    const QString source = bench::encryptedDataSetFile(25000);
    for (DrugCountry country : {DrugCountry::Egypt, DrugCountry::Saudi}) {
        const QString folder = drugDataSetFolder(country);
        QDir().mkpath(folder);
        QFile::copy(source, folder + QLatin1Char('/') + drugDataSetInfo(country).filePrefix + "1.json");
        bool done = false;
        startDrugDataSetLoad(country, QCoreApplication::instance(),
                             [&done](const DrugDataSetLoad&) { done = true; });
        waitFor([&done] { return done; }, 20000);
    }
}

void BM_ResidentSetTenTabs(benchmark::State& state) {
    Services& s = gProgram->services.services();
    Navigator* root = gProgram->window->navigator();
    for (auto _ : state) {
        settle(1500);
        const double started = residentMiB();
        loadBothDrugDataSets();
        settle(500);
        const double withSets = residentMiB();
        auto* mode = new ProductiveMode(s);
        root->push(mode);
        settle(1500);
        const double one = residentMiB();
        // Nine more tabs, the catalogue's first nine, each shown once as a user would look at it.
        const QList<CatalogueEntry> entries = productiveCatalogue();
        for (int i = 0; i < 9; ++i) {
            mode->_addPage(entries.at(i));
            mode->setCurrentIndex(mode->tabCount() - 1);
            settle(300);
        }
        mode->setCurrentIndex(0);
        settle(1500); // pages that wait before loading have loaded
        const double ten = residentMiB();
        state.counters["tabs"] = mode->tabCount();
        state.counters["rss_started_MiB"] = started;
        state.counters["rss_both_25k_sets_MiB"] = withSets;
        state.counters["rss_one_tab_MiB"] = one;
        state.counters["rss_ten_tabs_MiB"] = ten;
        state.counters["per_added_tab_MiB"] = (ten - one) / 9;
        mode->_closeOtherPages(0);
        mode->_closePageAtIndex(0);
        settle(200);
    }
}

// A frame-gap benchmark's counters: the longest gap, the UI thread's own processor time and page faults
// in it, and its most processor time between two ticks.
void countGap(benchmark::State& state, const GapProbe& probe) {
    state.counters["gap_ms"] = probe.longestMs();
    state.counters["gap_cpu_ms"] = probe.longestGapCpuMs();
    state.counters["busy_ms"] = probe.longestBusyMs();
    state.counters["gap_faults"] = probe.longestGapFaults();
}

// Each named route opened for the first time on the root navigator, shown for 1.5 s (its loads end),
// then closed. "gap_ms" is the longest the UI thread was busy in one go.
void BM_FrameGapFirstOpen(benchmark::State& state, QString route) {
    Navigator* root = gProgram->window->navigator();
    for (auto _ : state) {
        GapProbe probe;
        root->pushNamed(route);
        settle(1500);
        countGap(state, probe);
        root->popToFirst();
        settle(200);
    }
}

// The word-parts page over a generated dictionary of 20,000 entries, opened and loaded (its first
// opening is measured above): its list of every entry shown (the field focused with no text) and paged
// through, then closed. "gap_ms" as above, from the page's opening (its 20,000 entries read, the list
// shown and paged); "open_gap_ms" the opening and load alone.
void BM_FrameGapDictionaryList(benchmark::State& state) {
    Navigator* root = gProgram->window->navigator();
    const QString file = bench::encryptedWordPartsFile();
    for (auto _ : state) {
        double openGap = 0, openBusy = 0, openCpu = 0;
        auto* page = new dict_rps(nullptr, file);
        {
            GapProbe probe;
            root->push(page);
            QDeadlineTimer loaded(60000);
            while (page->dictData().size() < bench::kGeneratedWordParts && !loaded.hasExpired())
                settle(10);
            settle(300);
            openGap = probe.longestMs();
            openBusy = probe.longestBusyMs();
            openCpu = probe.longestGapCpuMs();
        }
        TypeAheadField* field = page->searchField();
        double fillGap = 0, fillBusy = 0, fillCpu = 0;
        {
            // Under a window system the field takes the focus only in the active window, and the list
            // shows only for a focused field.
            field->window()->activateWindow();
            waitFor([field] { return field->window()->isActiveWindow(); }, 2000);
            GapProbe probe;
            field->setFocus();
            field->refreshSuggestions();
            settle(300);
            fillGap = probe.longestMs();
            fillBusy = probe.longestBusyMs();
            fillCpu = probe.longestGapCpuMs();
        }
        GapProbe probe;
        for (int i = 0; i < 10; ++i) { // Page Down through the rows
            QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &down);
            settle(30);
        }
        state.counters["gap_ms"] = std::max({openGap, fillGap, probe.longestMs()});
        state.counters["gap_cpu_ms"] = openGap >= fillGap && openGap >= probe.longestMs() ? openCpu
                                       : fillGap >= probe.longestMs()                     ? fillCpu
                                                                      : probe.longestGapCpuMs();
        state.counters["busy_ms"] = std::max({openBusy, fillBusy, probe.longestBusyMs()});
        state.counters["open_gap_ms"] = openGap;
        state.counters["fill_gap_ms"] = fillGap;
        state.counters["paging_gap_ms"] = probe.longestMs();
        state.counters["rows"] = field->suggestionView() ? field->suggestionView()->model()->rowCount() : 0;
        state.counters["shown"] = field->isPopupVisible() ? 1 : 0;
        root->popToFirst();
        settle(200);
    }
}

// The Egyptian drug search over a data set of 250,000 records: opened once, a search shown, closed;
// then re-opened, which loads the set again and lets the last one go, and searched again. "gap_ms" is
// the longest the UI thread was busy in one go from the re-opening until the new rows had shown for a
// while; "reload_gap_ms" the same until the new set was in force, before the search.
void BM_FrameGapReopenSearch250k(benchmark::State& state) {
    constexpr int kRecords = 250000;
    Services& s = gProgram->services.services();
    Navigator* root = gProgram->window->navigator();
    const QString folder = drugDataSetFolder(DrugCountry::Egypt);
    QDir().mkpath(folder);
    const QString file =
        folder + QLatin1Char('/') + drugDataSetInfo(DrugCountry::Egypt).filePrefix + "250000.json";
    QFile::remove(file);
    QFile::copy(bench::encryptedDataSetFile(kRecords), file);
    // Opens the page, waits for its load, types a search and waits for its rows.
    const auto openAndSearch = [&](double* reloadGap, const GapProbe* probe) {
        const DrugDataSetPtr before = globalUpdatedDrugList;
        auto* page = new vesper_eye_updated(s);
        root->push(page);
        const bool loaded = waitFor(
            [&] {
                return !page->isLoading() && globalUpdatedDrugList != before &&
                       globalUpdatedDrugList->records.size() == size_t(kRecords);
            },
            60000);
        if (reloadGap)
            *reloadGap = probe->longestMs();
        bool shown = false;
        const QMetaObject::Connection watch =
            QObject::connect(page, &DrugSearchPage::resultsShown, page, [&shown] { shown = true; });
        page->searchField()->setText(QStringLiteral("a"));
        const bool searched = loaded && waitFor([&] { return shown; }, 60000);
        QObject::disconnect(watch); // later results would write to a variable that is gone
        return searched;
    };
    for (auto _ : state) {
        if (!openAndSearch(nullptr, nullptr)) {
            state.SkipWithError("the data set was not loaded or searched");
            break;
        }
        settle(300);
        root->popToFirst();
        settle(300);
        GapProbe probe;
        double reloadGap = -1;
        const bool ok = openAndSearch(&reloadGap, &probe);
        settle(1000);
        state.counters["gap_ms"] = probe.longestMs();
        state.counters["busy_ms"] = probe.longestBusyMs();
        state.counters["reload_gap_ms"] = reloadGap;
        root->popToFirst();
        settle(300);
        if (!ok) {
            state.SkipWithError("the data set was not loaded or searched");
            break;
        }
    }
    // The set the folder held before comes back.
    QFile::remove(file);
    bool done = false;
    startDrugDataSetLoad(DrugCountry::Egypt, QCoreApplication::instance(),
                         [&done](const DrugDataSetLoad&) { done = true; });
    waitFor([&] { return done; }, 60000);
    settle(300);
}

// Start-up: the longest gap from before the window was built until it had settled, and the resident
// set of the process tree then (both taken in main, before any other benchmark ran).
void BM_FrameGapStartUp(benchmark::State& state) {
    for (auto _ : state) {
        state.counters["gap_ms"] = gStartUpGapMs;
        state.counters["gap_cpu_ms"] = gStartUpGapCpuMs;
        state.counters["busy_ms"] = gStartUpBusyMs;
        state.counters["rss_tree_MiB"] = gStartUpResidentMiB;
    }
}

// Each page of the workspace catalogue opened for the first time, as a tab of the productive mode (added
// from the picker, then its tab tapped), shown for 1.5 s (its loads end), then closed. "gap_ms" counts
// from the moment the tab is asked for; the mode has been open for 1.5 s by then, so that its own first
// tab (a web view whose renderer starts as the mode opens) is not counted here: "mode_gap_ms" is that
// opening of the mode, from its push until it has settled.
void BM_FrameGapFirstOpenTab(benchmark::State& state, CatalogueEntry entry) {
    Services& s = gProgram->services.services();
    Navigator* root = gProgram->window->navigator();
    for (auto _ : state) {
        double modeGap = 0, modeBusy = 0;
        auto* mode = new ProductiveMode(s);
        {
            GapProbe probe;
            root->push(mode);
            settle(1500);
            modeGap = probe.longestMs();
            modeBusy = probe.longestBusyMs();
        }
        // As a user opens it: chosen in the picker, which adds its tab behind the shown one, then its tab
        // tapped. The two are separate inputs, each with the turns that follow it.
        GapProbe probe;
        mode->_addPage(entry);
        settle(300);
        mode->setCurrentIndex(mode->tabCount() - 1);
        settle(1500);
        countGap(state, probe);
        state.counters["mode_gap_ms"] = modeGap;
        state.counters["mode_busy_ms"] = modeBusy;
        mode->_closeOtherPages(0);
        mode->_closePageAtIndex(0); // the last tab leaves the mode
        settle(200);
        root->popToFirst();
        settle(100);
    }
}

// The interaction checker opened for the first time with seven ingredient texts handed over, as a custom
// drug set sends them, over a generated database of 20,000 names: pushed on the root navigator, shown
// until its load (the database, the vocabulary and its indexes, on the page's worker) is in and drawn,
// then closed. "gap_ms" as above, from the push.
void BM_FrameGapCheckerFirstOpen20k(benchmark::State& state) {
    Services& s = gProgram->services.services();
    Navigator* root = gProgram->window->navigator();
    const QString path = bench::generatedDatabase(20000).path;
    const QStringList handedOver{
        QStringLiteral("Warfarin Sodium 5mg"),
        QStringLiteral("Amoxicillin 500mg + Clavulanic Acid 125mg"),
        QStringLiteral("Paracetamol 500mg"),
        QStringLiteral("Atorvastatin Calcium 20 mg"),
        QStringLiteral("Omeprazole 20mg (as magnesium)"),
        QStringLiteral("Vitamin B12 1000mcg"),
        QStringLiteral("Metformin Hydrochloride 850mg"),
    };
    TradeNameToActive trade;
    for (const QString& text : handedOver)
        trade.append({text.section(QLatin1Char(' '), 0, 0), text});
    for (auto _ : state) {
        GapProbe probe;
        auto* page = new InteractionCheckerPagePass(handedOver, trade, s.config());
        page->setDatabasePath(path);
        bool loaded = false;
        QObject::connect(page, &InteractionCheckerPagePass::databaseLoaded, page,
                         [&loaded] { loaded = true; });
        root->push(page);
        waitFor([&loaded] { return loaded; }, 20000);
        settle(500);
        countGap(state, probe);
        root->popToFirst();
        settle(200);
    }
}

// Waits for the first frame in which `painted` is painted after `change`, and gives its time in ms
// (negative when none came within two seconds).
double msToFrame(QWidget* painted, const std::function<void()>& change) {
    QElapsedTimer clock;
    clock.start();
    change();
    FrameProbe probe(painted, clock); // after the change: a page is in the window only once pushed
    waitFor([&probe] { return probe.ms >= 0; }, 2000);
    return probe.ms;
}

// The Multi Drug Calculator on the root navigator, built there as the workspaces build it: "build_ms" its
// constructor (the eight name lists are then read on a worker), "open_ms" from the push until its first
// frame is out, "search_ms"
// one letter typed into its search field until the frame with the new suggestions is out, "gap_ms" the
// longest the UI thread was busy in one go over all of it ("busy_ms" its own processor time then). The first
// round is also given on its own
// ("first_*"): it is what the user meets.
void BM_MultiDrugCalculator(benchmark::State& state) {
    Services& s = gProgram->services.services();
    Navigator* root = gProgram->window->navigator();
    double build = 0, open = 0, search = 0, gap = 0, gapCpu = 0, busy = 0;
    int round = 0;
    for (auto _ : state) {
        GapProbe probe;
        // Built in the navigator that shows it, as the workspaces build every catalogue page.
        QElapsedTimer clock;
        clock.start();
        Page* page = nullptr;
        double buildMs = 0;
        root->pushBuilt([&] {
            page = createMultiDrugCalculatorPage(s);
            buildMs = double(clock.nsecsElapsed()) / 1e6;
            return page;
        });
        double openMs = -1;
        {
            FrameProbe frame(page, clock);
            waitFor([&frame] { return frame.ms >= 0; }, 2000);
            openMs = frame.ms < 0 ? -1 : frame.ms - buildMs;
        }
        settle(300);
        auto* field = page->findChild<QLineEdit*>(QStringLiteral("searchField"));
        auto* list = page->findChild<QAbstractItemView*>(QStringLiteral("drugSuggestions"));
        const double searchMs =
            field && list ? msToFrame(list->viewport(), [&] { field->setText(QStringLiteral("a")); }) : -1;
        settle(300);
        const double gapMs = probe.longestMs();
        busy = std::max(busy, probe.longestBusyMs());
        if (openMs < 0 || searchMs < 0) {
            state.SkipWithError("the page was never painted");
            break;
        }
        state.SetIterationTime((buildMs + openMs) / 1000);
        if (round++ == 0) {
            state.counters["first_build_ms"] = buildMs;
            state.counters["first_open_ms"] = openMs;
            state.counters["first_search_ms"] = searchMs;
            state.counters["first_gap_ms"] = gapMs;
        }
        build += buildMs;
        open += openMs;
        search += searchMs;
        if (gapMs > gap) {
            gap = gapMs;
            gapCpu = probe.longestGapCpuMs();
        }
        root->popToFirst();
        settle(100);
    }
    if (round > 0) {
        state.counters["build_ms"] = build / round;
        state.counters["open_ms"] = open / round;
        state.counters["search_ms"] = search / round;
        state.counters["gap_ms"] = gap;
        state.counters["gap_cpu_ms"] = gapCpu;
        state.counters["busy_ms"] = busy;
    }
}

// A page's prompt in the browser route, while it waits for the user: the engine's call runs a loop of
// its own, in which the window goes on. The question shows over its tab's page, the user types twelve
// letters into its field, one each 100 ms, and answers OK. "gap_ms" as above, from just before the page
// asks until the page has the answer.
void BM_FrameGapQuestionWaits(benchmark::State& state) {
    Navigator* root = gProgram->window->navigator();
    root->pushNamed(QStringLiteral("/web_view"));
    auto* browser = qobject_cast<WebViewPage*>(root->top());
    if (!browser) {
        state.SkipWithError("no browser page");
        return;
    }
    QWebEngineView* view = browser->currentWebView();
    const QString tab = browser->tabs().current()->id;
    bool loaded = false;
    QObject::connect(view, &QWebEngineView::loadFinished, view, [&loaded] { loaded = true; });
    view->load(QUrl(QStringLiteral("about:blank")));
    waitFor([&loaded] { return loaded; }, 60000);
    settle(500);
    double gap = 0, gapCpu = 0, busy = 0;
    for (auto _ : state) {
        GapProbe probe;
        QString answer;
        bool answered = false;
        QTimer typing;
        int typed = 0;
        QObject::connect(&typing, &QTimer::timeout, browser, [&] {
            PageDialogOverlay* dialog = browser->pageDialog(tab);
            if (!dialog || !dialog->asks())
                return;
            if (typed == 12) {
                typing.stop();
                dialog->accept();
                return;
            }
            const QChar letter(u'a' + typed++);
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, Qt::Key_A + (letter.unicode() - u'a'), Qt::NoModifier, QString(letter));
                QCoreApplication::sendEvent(dialog->promptField(), &key);
            }
        });
        typing.start(100);
        view->page()->runJavaScript(QStringLiteral("prompt('Your name?', '')"), [&](const QVariant& v) {
            answer = v.toString();
            answered = true;
        });
        waitFor([&answered] { return answered; }, 60000);
        if (answer != QLatin1String("abcdefghijkl"))
            state.SkipWithError("the page did not get the typed answer");
        if (probe.longestMs() > gap) {
            gap = probe.longestMs();
            gapCpu = probe.longestGapCpuMs();
        }
        busy = std::max(busy, probe.longestBusyMs());
        settle(200);
    }
    state.counters["gap_ms"] = gap;
    state.counters["gap_cpu_ms"] = gapCpu;
    state.counters["busy_ms"] = busy;
    root->popToFirst();
    settle(200);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the web engine refuses to run sandboxed as root
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The user's own files are never touched: the program's folders point into a scratch folder.
    QTemporaryDir scratch;
    Paths::redirectForTests(scratch.path());
    {
        GapProbe startUp;
        Program program;
        gProgram = &program;
        settle(1500);
        gStartUpGapMs = startUp.longestMs();
        gStartUpBusyMs = startUp.longestBusyMs();
        gStartUpGapCpuMs = startUp.longestGapCpuMs();
        gStartUpResidentMiB = residentMiB();

        // The first opens come first, before any other benchmark has opened the same page.
        benchmark::RegisterBenchmark("BM_FrameGapStartUp", BM_FrameGapStartUp)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        for (const NamedRoute& route : namedRoutes()) {
            if (route.name == QLatin1String("/"))
                continue;
            benchmark::RegisterBenchmark(("BM_FrameGapFirstOpen" + route.name.toStdString()).c_str(),
                                         BM_FrameGapFirstOpen, route.name)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
        for (const CatalogueEntry& entry : floatingCatalogue()) {
            benchmark::RegisterBenchmark(("BM_FrameGapFirstOpenTab/" + entry.label.toStdString()).c_str(),
                                         BM_FrameGapFirstOpenTab, entry)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark("BM_FrameGapCheckerFirstOpen20k", BM_FrameGapCheckerFirstOpen20k)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_MultiDrugCalculator", BM_MultiDrugCalculator)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);

        for (const char* id : {"lab", "dictionary", "conditions", "drugSearchEgypt", "multiDrugCalculator"}) {
            const QString page = QString::fromLatin1(id);
            const std::string name = productiveEntry(page).label.toStdString();
            benchmark::RegisterBenchmark(("BM_OpenTabOfBuiltPage/" + name).c_str(), BM_OpenTabOfBuiltPage,
                                         page)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(30);
            benchmark::RegisterBenchmark(("BM_OpenWindowOfBuiltPage/" + name).c_str(),
                                         BM_OpenWindowOfBuiltPage, page)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(30);
        }
        benchmark::RegisterBenchmark("BM_FrameGapDictionaryList", BM_FrameGapDictionaryList)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_FrameGapQuestionWaits", BM_FrameGapQuestionWaits)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ResidentSetTenTabs", BM_ResidentSetTenTabs)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        // Last: its set of 250,000 records would count in the resident sets above.
        benchmark::RegisterBenchmark("BM_FrameGapReopenSearch250k", BM_FrameGapReopenSearch250k)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);

        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        gProgram = nullptr;
    }
    Paths::redirectForTests(QString());
    return 0;
}
