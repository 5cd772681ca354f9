// The window thread's longest call while the disk is slow: every sync of a state file takes 300 ms (a
// seam before each sync), and the user answers questions, marks one for review and taps a favourite
// heart in a row. Each call only queues its change on the store's writer, so none waits for the disk;
// the writes themselves run out afterwards, outside the timing.
// - "longest_ms": the longest single call on the window's thread; "mean_ms" the mean.
// Pin it to one core for stable figures: taskset -c 2 build/dev/bench/bench_statewrites

#include "core/exam/quizengine.h"
#include "core/storage/filereplace.h"
#include "core/storage/paths.h"
#include "core/storage/storewriter.h"
#include "ui/common/favouriteheart.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace tolvanex;

namespace {

constexpr auto kSlowSync = std::chrono::milliseconds(300);

class StillClock : public QuizClock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9)); }
    void startCountdown() override {}
    void stopCountdown() override {}
    void startBreak(int) override {}
    void stopBreak() override {}
};

QApplication& application() {
    static int argc = 1;
    static char name[] = "bench_statewrites";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

QuestionBankPtr bankOf(int n) {
    std::vector<Json> records;
    for (int i = 0; i < n; ++i)
        records.push_back({{"question_text", "Question " + std::to_string(i)},
                           {"choices", {{"A", "first"}, {"B", "second"}}},
                           {"correct_answer", "A"}});
    return makeQuestionBank(std::move(records));
}

// kind 0: an answer (select and Next), 1: a mark for review, 2: a tap on a favourite heart.
void BM_WindowCallOnASlowDisk(benchmark::State& state) {
    application();
    const int kind = static_cast<int>(state.range(0));
    static const char* const kLabels[] = {"answer", "mark", "heart"};
    state.SetLabel(kLabels[kind]);
    QTemporaryDir dir;
    Paths::redirectForTests(dir.path());
    setSyncSeam([] { QThread::msleep(static_cast<unsigned long>(kSlowSync.count())); });
    SystemQuizRandom random;
    StillClock clock;
    QuizEngine engine(bankOf(200), random, clock, QString());
    engine._initializeQuiz();
    FavouriteHeart heart(egyptDrugHeart(), QStringLiteral("Panadol"));
    double longest = 0, total = 0;
    int calls = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (kind == 0) {
            engine.selectAnswer(QStringLiteral("A"));
            engine.goToNextQuestion();
        } else if (kind == 1) {
            engine._toggleMarkForReview();
        } else {
            heart.click();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        longest = std::max(longest, ms);
        total += ms;
        ++calls;
    }
    // The queued writes run out at the slow disk's pace before the folder goes (after the timing).
    statefile::finishQueuedWrites();
    QCoreApplication::sendPostedEvents();
    setSyncSeam({});
    Paths::redirectForTests(QString());
    state.counters["longest_ms"] = longest;
    state.counters["mean_ms"] = calls ? total / calls : 0;
}

} // namespace

BENCHMARK(BM_WindowCallOnASlowDisk)->DenseRange(0, 2)->Iterations(12)->Unit(benchmark::kMillisecond);
