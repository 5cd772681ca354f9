// The workspace modes in the real window (offscreen unless a platform is named), 1000 x 700:
// - opening a productive-mode tab and a floating window around a page that is already built: the time
//   from the call until the first frame showing the page has been painted, against one frame at 60 Hz
//   ("frames" = mean time / 16.7 ms, "worst_ms" the slowest opening);
// - the resident set of the process with productive mode showing its one "Web" tab, and with ten tabs
//   whose pages are alive (each shown once), from /proc/self/statm.
// Pin it to one core for stable figures: taskset -c 2 build/bench/bench/tolvanex_bench_workspaces

#include "core/config/services.h"
#include "core/shell/workspacerules.h"
#include "core/storage/paths.h"
#include "ui/kit/navigator.h"
#include "ui/kit/page.h"
#include "ui/shell/myapp.h"
#include "ui/shell/programservices.h"
#include "ui/shell/workspaces.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <benchmark/benchmark.h>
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

// Times `open` (which must show `page`) until the first frame showing the page is out. Milliseconds, or a
// negative number when none came within two seconds.
double timeToFirstFrame(Page* page, const std::function<void()>& open) {
    QElapsedTimer clock;
    clock.start();
    open();
    FrameProbe probe(page, clock); // the page is in the window now
    const QDeadlineTimer deadline(2000);
    while (probe.ms < 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return probe.ms;
}

// The loop shared by the tab and window benchmarks: build the page (not timed), open it (timed), close it.
template <typename Open, typename Close>
void openBuiltPage(benchmark::State& state, CataloguePage kind, Open open, Close close) {
    Services& s = gProgram->services.services();
    const PageCatalogue::Factory build = PageCatalogue::factory(kind, s);
    double worst = 0, total = 0;
    for (auto _ : state) {
        QPointer<Page> page = build();
        settle(20); // what the constructor posted is part of building, not of opening
        const double ms = timeToFirstFrame(page, [&] { open([p = page.data()] { return p; }); });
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

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? -1
                             : fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_ResidentSetTenTabs(benchmark::State& state) {
    Services& s = gProgram->services.services();
    Navigator* root = gProgram->window->navigator();
    for (auto _ : state) {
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
        state.counters["rss_one_tab_MiB"] = one;
        state.counters["rss_ten_tabs_MiB"] = ten;
        state.counters["per_added_tab_MiB"] = (ten - one) / 9;
        mode->_closeOtherPages(0);
        mode->_closePageAtIndex(0);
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
