// The exam question bank at 20,000 questions and beyond: loading the stored file (read, decode, decrypt,
// parse, normalise), the same file read the way it was before compact records, one search of the
// question list, and drawing a timed exam.

#include "core/base/largebuffer.h"
#include "core/config/appconfig.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/exam/questionbank.h"
#include "core/exam/questionlist.h"
#include "core/exam/quizengine.h"
#include "core/storage/statefile.h"
#include "core/text/lowercase.h"
#include "measure.h"
#include "tools/encrypt-asset/encipher.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <unistd.h>

using namespace tolvanex;

namespace {

// The fourth stem carries the words that examListSearch looks for as "Pinpoint pupils", so
// rewording it changes what that benchmark finds.
const char* const kStems[] = {
    "A 54-year-old man with type 2 diabetes presents with crushing chest pain radiating to the left arm",
    "A 3-year-old child is brought with fever, a barking cough and inspiratory stridor for two days",
    "A 28-year-old woman at 34 weeks of gestation has headache, blurred vision and a blood pressure of "
    "165/110",
    "A farmer is found confused with pinpoint pupils, salivation and wheeze after spraying his field",
    "A 67-year-old woman on warfarin for atrial fibrillation has melaena and an INR of 8.4",
    "A 19-year-old student has sudden severe headache, neck stiffness and photophobia during exercise"};
const char* const kAsks[] = {"What is the most likely diagnosis?", "What is the next step in management?",
                             "Which investigation should be done first?", "Which drug is contraindicated?"};
const char* const kOptions[] = {"Aspirin 300 mg chewed",
                                "Intravenous magnesium sulphate",
                                "Atropine and pralidoxime",
                                "Prothrombin complex concentrate",
                                "Lumbar puncture",
                                "Oral dexamethasone",
                                "Urgent CT of the head",
                                "Nebulised adrenaline",
                                "Observation and reassurance"};

// Six stems and four closing questions give only 24 different wordings, so the case number, which
// is the question's index, is what makes each text unique. The four options are drawn
// independently, so one question can offer the same option twice.
Json generateBank(int count) {
    // The seed is fixed, so one build generates the same bank for a given count on every run and
    // its figures can be compared between runs.
    std::mt19937 rng(20261215);
    Json bank = Json::array();
    for (int i = 0; i < count; ++i) {
        std::string text = std::string(kStems[rng() % std::size(kStems)]) + " (case " + std::to_string(i) +
                           ").\n" + kAsks[rng() % std::size(kAsks)];
        Json choices = Json::object();
        for (const char* key : {"A", "B", "C", "D"})
            choices[key] = kOptions[rng() % std::size(kOptions)];
        // Adding an empty string turns the drawn character into a one-letter string such as "C",
        // matching a key of choices; a bare char would go into the JSON as a number.
        bank.push_back({{"question_text", text},
                        {"choices", choices},
                        {"correct_answer", "ABCD"[rng() % 4] + std::string()}});
    }
    return bank;
}

// One enciphered file per count, kept for the process's life.
QString bankFile(int count) {
    static QTemporaryDir dir;
    static std::map<int, QString> files;
    // A count seen for the first time gets an empty path here, which is the sign that its file has
    // still to be generated. The reference stays valid because later insertions into a std::map do
    // not move its entries.
    auto& path = files[count];
    if (path.isEmpty()) {
        const AppConfig& c = AppConfig::current();
        path = dir.path() + QStringLiteral("/questions_%1.json").arg(count);
        statefile::write(path, tools::encipherToBase64(json::dump(generateBank(count)),
                                                       QByteArray::fromBase64(c.dataKey.toLatin1()),
                                                       QByteArray::fromBase64(c.dataIv.toLatin1())));
    }
    return path;
}

// Keeps one loaded bank per count, so examListSearch and examTimedDraw work on the same 20,000
// questions and pay for the load once, outside their timed loops. A null pointer is not taken as
// cached: the next call tries the load again.
QuestionBankPtr loadedBank(int count) {
    static std::map<int, QuestionBankPtr> banks;
    auto& bank = banks[count];
    if (!bank)
        bank = loadQuestionBank(bankFile(count)).bank;
    return bank;
}

void examLoad(benchmark::State& state) {
    // Generating and enciphering the file happens here, before the loop, so it is not part of the
    // load's time.
    const QString path = bankFile(int(state.range(0)));
    for (auto _ : state) {
        QuestionBankLoad load = loadQuestionBank(path);
        if (!load.ok()) {
            state.SkipWithError("the bank did not load");
            break;
        }
        benchmark::DoNotOptimize(load.bank->size());
        load.bank.reset(); // a page lets go of it on a worker, but the machine does the work all the same
    }
    // Counts questions rather than loads, so the rates for 5,000, 20,000 and 80,000 questions can
    // be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("read + decode + decrypt + parse + normalise + lower-cased search texts, then free");
}

// The load's steps as a program's first load meets them: each load starts from a trimmed heap, so its
// memory is fresh pages to fault in. Counters: each step's CPU time, freeing, and the memory the loaded
// bank holds per question (heap and own mappings as reserved; resident as written).
void examLoadSteps(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString path = bankFile(n);
    double readNs = 0, decryptNs = 0, recordsNs = 0, searchNs = 0, freeNs = 0, heap = 0, resident = 0;
    for (auto _ : state) {
        // Trimming the heap and taking the memory readings are kept out of the benchmark's own
        // time.
        state.PauseTiming();
        malloc_trim(0);
        const struct mallinfo2 before = mallinfo2();
        // Large buffers have mappings of their own that mallinfo2 does not count, so they are read
        // separately and added to the heap's growth below.
        const double mappedBefore = double(largeBufferMappedBytes());
        const double residentBefore = bench::residentBytes();
        state.ResumeTiming();
        bench::StepClock steps;
        const auto lap = [&steps](double& into) {
            steps.lap(into);
        };
        LargeBuffer text;
        {
            QFile file(path);
            // Unbuffered keeps QFile from passing the data through a buffer of its own. The
            // enclosing block closes the file before the lap, so closing counts as reading.
            if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !readRestOfFile(file, text)) {
                state.SkipWithError("the bank could not be read");
                break;
            }
        }
        lap(readNs);
        LargeBuffer plain = _decryptJsonLarge(std::move(text));
        lap(decryptNs);
        QuestionRecords records = QuestionRecords::parse(plain.view());
        // The plain text is let go before the lap and before the bank is built: its release counts
        // with the records, and its memory stays out of the per-question figures.
        plain = LargeBuffer();
        lap(recordsNs);
        QuestionBankPtr bank = questionBankOf(std::move(records));
        lap(searchNs);
        benchmark::DoNotOptimize(bank->size());
        state.PauseTiming();
        const struct mallinfo2 after = mallinfo2();
        // Growth since the trimmed start: malloc's bytes in use plus the blocks it mapped itself,
        // then the large buffers' mappings. It must be read while the bank is still alive.
        heap += double(after.uordblks + after.hblkhd) - double(before.uordblks + before.hblkhd) +
                double(largeBufferMappedBytes()) - mappedBefore;
        resident += bench::residentBytes() - residentBefore;
        state.ResumeTiming();
        // Starts the step clock afresh, so that the memory readings just taken are not charged to
        // freeing.
        steps.restart();
        bank.reset();
        lap(freeNs);
    }
    const double runs = double(state.iterations());
    state.counters["read_cpu_ms"] = readNs / runs / 1e6;
    state.counters["decrypt_cpu_ms"] = decryptNs / runs / 1e6;
    state.counters["records_cpu_ms"] = recordsNs / runs / 1e6;
    state.counters["search_texts_cpu_ms"] = searchNs / runs / 1e6;
    state.counters["free_cpu_ms"] = freeNs / runs / 1e6;
    // Totals over all iterations become a mean per question: three runs that each grow by
    // 8,000,000 bytes add up to 24,000,000, and divided by 3 and by 20,000 that is 400 bytes.
    state.counters["B_per_question"] = heap / runs / n;
    state.counters["resident_B_per_question"] = resident / runs / n;
    state.SetLabel("first load: read, decode + decrypt, compact records, lower-cased search texts, free");
}

// The same file read the way the bank was read before compact records: one general JSON document, one
// normalised object per question, the lower-cased texts beside them. For comparison in the same run.
void examLoadDocument(benchmark::State& state) {
    struct DocumentBank {
        std::vector<Json> records;
        QString searchTexts;
        std::vector<qsizetype> searchEnds;
    };
    const QString path = bankFile(int(state.range(0)));
    for (auto _ : state) {
        auto bank = std::make_unique<DocumentBank>();
        {
            // The plain text and the emptied JSON list both end with this block, before the
            // lower-cased texts are built. The elements are moved out of the list, not copied.
            const LargeBuffer plain = readLargeDataFile(path);
            Json list = json::parse(plain.view());
            bank->records.reserve(list.size());
            for (Json& element : list)
                bank->records.push_back(normaliseQuestion(std::move(element)));
        }
        for (const Json& record : bank->records) {
            appendLowerCase(bank->searchTexts, QuestionRecord(record).textUtf8());
            // All texts share one string, and only the end of each is stored. Texts of 120 and 130
            // characters give the ends 120 and 250, so the second runs from 120 up to 250.
            bank->searchEnds.push_back(bank->searchTexts.size());
        }
        benchmark::DoNotOptimize(bank->records.size());
        bank.reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel("read + decode + decrypt + one JSON document + normalise + lower-cased texts, then free");
}

void examListSearch(benchmark::State& state) {
    QuestionListState list(loadedBank(20000));
    const std::vector<int> flagged;
    // The first query differs in case from the stem that holds it. "case 1999" occurs in questions
    // 1999 and 19990 to 19999, eleven in all, and the last query occurs in none.
    const QString queries[] = {QStringLiteral("Pinpoint pupils"), QStringLiteral("case 1999"),
                               QStringLiteral("no such words")};
    const QString& query = queries[state.range(0)];
    for (auto _ : state) {
        list.filterQuestions(query, flagged);
        benchmark::DoNotOptimize(list.matchCount());
    }
    state.SetLabel(query.toStdString() + ": " + std::to_string(list.matchCount()) + " matches of 20000");
}

// The page's clock, minus the timers.
class NoTimers : public QuizClock {
public:
    // The time is real, but the countdown and break calls do nothing, so no tick reaches the
    // engine between two draws.
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void startCountdown() override {}
    void stopCountdown() override {}
    void startBreak(int) override {}
    void stopBreak() override {}
};

void examTimedDraw(benchmark::State& state) {
    // The folder, random source and clock are declared before the engine and so outlive it. The
    // statistics files go into this folder, which is removed at the end.
    QTemporaryDir folder;
    SystemQuizRandom random;
    NoTimers clock;
    QuizEngine engine(loadedBank(20000), random, clock, folder.path());
    engine._initializeQuiz();
    for (auto _ : state) {
        // Each iteration starts another timed exam on the same engine, without finishing the one
        // before; the initialisation above is not timed.
        engine.startTimedMode();
        benchmark::DoNotOptimize(engine.quizPositions().data());
    }
    state.SetLabel("100 of 20000 drawn, both statistics files written");
}

} // namespace

BENCHMARK(examLoad)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(examLoadDocument)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(examLoadSteps)->Arg(20000)->Unit(benchmark::kMillisecond);
// DenseRange includes both ends, so 0 to 2 covers the three queries; a query added to the array
// needs a higher end here.
BENCHMARK(examListSearch)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(examTimedDraw)->Unit(benchmark::kMicrosecond);
