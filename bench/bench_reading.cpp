// The reading page in a real window (offscreen unless a platform is named), 500 x 780 as the program
// opens, over a bank of 1,600 questions of typical length:
// - one growth of the window (ten more questions at the end) with the list already holding 26, 506, 1,006
//   or 1,506 cards: the time from the growth until the next frame has been painted;
// - widening the window across 600 px (the larger type and padding) and narrowing it back with 1,506
//   cards in the list, until the frame is painted;
// - the resident set that the cards add ("rss_per_card_KiB", from /proc/self/statm).
// Pin it to one core for stable figures: taskset -c 2 build/test/bench/tolvanex_bench_reading

#include "core/exam/questionbank.h"
#include "core/storage/paths.h"
#include "ui/exam/readingpage.h"
#include "ui/kit/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

using namespace tolvanex;

namespace {

constexpr int kBank = 1600;

QuestionBankPtr bank() {
    static const QuestionBankPtr questions = [] {
        std::vector<Json> records;
        for (int i = 0; i < kBank; ++i) {
            const std::string n = std::to_string(i);
            records.push_back(normaliseQuestion(
                {{"question_text", "Question " + n +
                                       ": a 4-year-old child weighing 16 kg presents with fever and a cough "
                                       "for three days. Which of the following is the most appropriate first "
                                       "step in management?"},
                 {"choices",
                  {{"A", "Start oral amoxicillin at the weight-based dose " + n},
                   {"B", "Order a chest X-ray before any treatment"},
                   {"C", "Admit for intravenous antibiotics"},
                   {"D", "Reassure and review in one week"}}},
                 {"correct_answer", i % 4 == 0 ? "A" : "B"}}));
        }
        return makeQuestionBank(std::move(records));
    }();
    return questions;
}

double residentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? -1 : fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// The page in a window of its own, shown and painted.
struct Reader {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ReadingPage* page = nullptr;
    Reader() {
        auto* lay = new QVBoxLayout(window.get());
        lay->setContentsMargins(0, 0, 0, 0);
        page = new ReadingPage(bank());
        lay->addWidget(page);
        window->resize(500, 780);
        window->show();
        frame();
    }
    // Lays out and paints what is due, as the next frame would.
    void frame() {
        QCoreApplication::processEvents();
        page->listView()->doItemsLayout();
        window->repaint();
        QCoreApplication::processEvents();
    }
    void growTo(int cards) {
        while (page->readingWindow().end() - page->readingWindow().start() < cards &&
               page->readingWindow().canGrow())
            page->_growWindow();
        frame();
    }
};

void BM_ReadingGrowth(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    const double before = residentKiB();
    Reader reader;
    const double empty = residentKiB();
    reader.growTo(cards);
    const double full = residentKiB();
    for (auto _ : state) {
        // The same growth each time: the list holds `cards` cards and gets ten more.
        state.PauseTiming();
        reader.page->_loadQuestionsAroundIndex(0);
        reader.growTo(cards);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        reader.page->_growWindow();
        reader.frame();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["cards"] = cards;
    state.counters["rss_page_KiB"] = empty - before;
    state.counters["rss_per_card_KiB"] = cards > 21 ? (full - empty) / (cards - 21) : 0;
}

void BM_ReadingWidenAcross600(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    Reader reader;
    reader.growTo(cards);
    bool wide = false;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        wide = !wide;
        reader.window->resize(wide ? 700 : 500, 780);
        reader.frame();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["cards"] = cards;
}

} // namespace

BENCHMARK(BM_ReadingGrowth)
    ->Arg(26)
    ->Arg(506)
    ->Arg(1006)
    ->Arg(1506)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingWidenAcross600)
    ->Arg(26)
    ->Arg(1506)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The reading files go to a scratch folder, never the user's.
    QTemporaryDir scratch;
    Paths::redirectForTests(scratch.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Paths::redirectForTests(QString());
    return 0;
}
