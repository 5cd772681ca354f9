// The workspace modes in the real window (offscreen unless a platform is named), 1000 x 700:
// - opening a productive-mode tab and a floating window of a page: the time from building the page until
//   the first frame showing it has been painted, against one frame at 60 Hz ("frames" = mean time /
//   16.7 ms, "worst_ms" the slowest opening);
// - the longest gap between the ticks of a 1 ms timer on the UI thread (a frame the user would see
//   late) while each named route opens for the first time and shows for a while;
// - the resident set of the whole process tree (the web engine's helper processes too) after start,
//   with both drug data sets of 25,000 records loaded, and with ten tabs whose pages are alive.
// Pin it to one core for stable figures: taskset -c 2 build/bench/bench/tolvanex_bench_workspaces

#include "core/config/services.h"
#include "core/drugs/drugdataset.h"
#include "core/workspaces/catalogue.h"
#include "core/storage/paths.h"
#include "ui/kit/navigator.h"
#include "ui/kit/page.h"
#include "ui/shell/myapp.h"
#include "ui/shell/programservices.h"
#include "ui/shell/routes.h"
#include "ui/workspaces/floatingmode.h"
#include "ui/workspaces/productivemode.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include "drugdataset.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <unistd.h>

using namespace tolvanex;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

// The program's window with its main page, as main starts it.
struct Program {
    ProgramServices services{ProgramServices::SelfUpdate::Off};
    std::unique_ptr<MyApp> window = MyApp::start(services.services());
    Program() {
        window->resize(1000, 700);
        window->show();
    }
};
Program* gProgram = nullptr;

// Runs events for a while, and the pool's work with them, so that what pages start on showing ends.
void settle(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThreadPool::globalInstance()->waitForDone(10);
    }
    QCoreApplication::processEvents();
}

// Watches for the first frame in which `page` is painted: the page's paint event marks the frame, and the
// window's update request that carried it is handled here, so that the time is taken once the whole
// frame has been painted and flushed.
class FrameProbe : public QObject {
public:
    FrameProbe(QWidget* page, QElapsedTimer& clock)
        : _page(page)
        , _clock(clock) {
        page->installEventFilter(this);
        page->window()->installEventFilter(this);
        _window = page->window();
    }
    ~FrameProbe() override {
        if (_window)
            _window->removeEventFilter(this);
        if (_page)
            _page->removeEventFilter(this);
    }
    double ms = -1; // set once the frame is out

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == _page && event->type() == QEvent::Paint)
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

QString productiveLabel(CataloguePage page) {
    for (const CatalogueEntry& e : productiveCatalogue())
        if (e.page == page)
            return e.label;
    return {};
}

// Times building a page and `open` (which must show it) until the first frame showing the page is out.
// Milliseconds, or a negative number when none came within two seconds.
double timeToFirstFrame(const PageCatalogue::Factory& build, const std::function<void(Page*)>& open) {
    QElapsedTimer clock;
    clock.start();
    Page* page = build();
    open(page);
    FrameProbe probe(page, clock); // the page is in the window now
    const QDeadlineTimer deadline(2000);
    while (probe.ms < 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return probe.ms;
}

// The loop shared by the tab and window benchmarks: build the page and open it (timed), close it.
template <typename Open, typename Close>
void openBuiltPage(benchmark::State& state, CataloguePage kind, Open open, Close close) {
    Services& s = gProgram->services.services();
    const PageCatalogue::Factory build = PageCatalogue::factory(kind, s);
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

void BM_OpenTabOfBuiltPage(benchmark::State& state, CataloguePage kind) {
    Navigator* root = gProgram->window->navigator();
    auto* mode = new ProductiveMode(gProgram->services.services());
    root->push(mode);
    settle(300);
    const QString label = productiveLabel(kind);
    openBuiltPage(
        state, kind,
        [&](const PageCatalogue::Factory& page) {
            mode->_addPage(label, page);
            mode->setCurrentIndex(mode->tabCount() - 1);
        },
        [&] { mode->_closePageAtIndex(mode->tabCount() - 1); });
    mode->_closeOtherPages(0);
    mode->_closePageAtIndex(0); // the last tab leaves the mode
    settle(100);
}

void BM_OpenWindowOfBuiltPage(benchmark::State& state, CataloguePage kind) {
    Navigator* root = gProgram->window->navigator();
    auto* mode = new floating_mode(gProgram->services.services());
    root->push(mode);
    settle(100);
    openBuiltPage(
        state, kind,
        [&](const PageCatalogue::Factory& page) { mode->_addFloatingWindow(page, productiveLabel(kind)); },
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
        startDrugDataSetLoad(country, QCoreApplication::instance(), [&done](const DrugDataSetLoad&) { done = true; });
        const QDeadlineTimer deadline(20000);
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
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
            mode->_addPage(entries.at(i).label, PageCatalogue::factory(entries.at(i).page, s));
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

// The longest wait between two ticks of a 1 ms timer on the UI thread: how late the UI thread would have
// drawn a frame at worst.
class GapProbe : public QObject {
public:
    GapProbe() {
        _clock.start();
        _timer.setTimerType(Qt::PreciseTimer);
        connect(&_timer, &QTimer::timeout, this, [this] {
            const qint64 now = _clock.nsecsElapsed();
            _longest = std::max(_longest, now - _last);
            _last = now;
        });
        _timer.start(1);
    }
    double longestMs() const { return double(_longest) / 1e6; }

private:
    QElapsedTimer _clock;
    QTimer _timer;
    qint64 _last = 0;
    qint64 _longest = 0;
};

// Each named route opened for the first time on the root navigator, shown for 1.5 s (its loads end),
// then closed. "gap_ms" is the longest the UI thread was busy in one go.
void BM_FrameGapFirstOpen(benchmark::State& state, QString route) {
    Navigator* root = gProgram->window->navigator();
    for (auto _ : state) {
        GapProbe probe;
        root->pushNamed(route);
        settle(1500);
        state.counters["gap_ms"] = probe.longestMs();
        root->popToFirst();
        settle(200);
    }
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
        Program program;
        gProgram = &program;
        settle(500);

        const CataloguePage pages[] = {CataloguePage::Lab, CataloguePage::Dictionary,
                                       CataloguePage::Conditions, CataloguePage::DrugSearchEgypt,
                                       CataloguePage::MultiDrugCalculator};
        for (CataloguePage page : pages) {
            const std::string name = productiveLabel(page).toStdString();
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
        for (const NamedRoute& route : namedRoutes()) {
            if (route.name == QLatin1String("/"))
                continue;
            benchmark::RegisterBenchmark(("BM_FrameGapFirstOpen" + route.name.toStdString()).c_str(),
                                         BM_FrameGapFirstOpen, route.name)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark("BM_ResidentSetTenTabs", BM_ResidentSetTenTabs)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);

        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        gProgram = nullptr;
    }
    Paths::redirectForTests(QString());
    return 0;
}
