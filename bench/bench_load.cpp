// Loading a drug data set: read the encrypted file, decode, decipher, parse and index it, as the loader
// does (compact records straight from the parser), against the general JSON document the loader used to
// build and against the plain Qt route (Qt's Base64 decoder, QJsonDocument and a QVariantList) doing the
// same deciphering. Side by side in one run. Apart from them, the first load of a fresh process (what a
// user meets once per run), each in a process of its own started for it.

#include "core/base/largebuffer.h"
#include "core/base/workerpool.h"
#include "core/config/appconfig.h"
#include "core/crypto/aes256ctr.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/drugs/drugdataset.h"
#include "core/json/jsonlist.h"
#include "core/json/jsonutil.h"
#include "core/text/searchindex.h"
#include "drugdataset.h"
#include "measure.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariant>
#include <QtConcurrent/QtConcurrentRun>
#include <benchmark/benchmark.h>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace tolvanex;

namespace {

QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The reader's cipher step on its own: AES-256-CTR in place, then the PKCS #7 padding dropped.
bool decipher(QByteArray& data, const QByteArray& key, const QByteArray& iv) {
    if (data.isEmpty() || crypto::applyAes256Ctr(data, key, iv) != crypto::KeystreamResult::Ok)
        return false;
    const int pad = static_cast<unsigned char>(data.back());
    if (pad < 1 || pad > 16)
        return false;
    data.truncate(data.size() - pad);
    return true;
}

// The memory in use, in bytes: the heap (small blocks and mapped large ones) and the large buffers'
// own mappings (as whole huge pages).
double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd) + double(largeBufferMappedBytes());
}

// Between repetitions the freed memory goes back to the system, so every load starts as the program's
// first one does, on pages it has to fault in, not on the last repetition's warm heap.
void returnFreedMemory() {
    malloc_trim(0);
}

// The whole life of a loaded set on one thread: loading it (read, decode, decipher, parse, index: the
// load_ms counter, what the loader's worker does) and freeing it again, which the program does off the
// UI thread when a newer set replaces it (free_ms). The benchmark's time is both. What the loaded set
// holds is measured while it is alive: heap growth (B_per_record) and resident growth
// (resident_B_per_record) per record, each load starting from a trimmed heap.
template <class Load> void loadAndFree(benchmark::State& state, const Load& load) {
    const int n = int(state.range(0));
    const QString path = bench::encryptedDataSetFile(n);
    double loadNs = 0, freeNs = 0, heap = 0, resident = 0, faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        returnFreedMemory();
        const double heapBefore = heapBytes();
        const double residentBefore = bench::residentBytes();
        state.ResumeTiming();
        const double faultsBefore = double(bench::pageFaults());
        QElapsedTimer clock;
        clock.start();
        auto loaded = load(path);
        loadNs += double(clock.nsecsElapsed());
        faults += double(bench::pageFaults()) - faultsBefore;
        state.PauseTiming();
        heap += heapBytes() - heapBefore;
        resident += bench::residentBytes() - residentBefore;
        state.ResumeTiming();
        clock.restart();
        loaded.reset();
        freeNs += double(clock.nsecsElapsed());
    }
    const double runs = double(state.iterations());
    state.counters["load_ms"] = loadNs / runs / 1e6;
    state.counters["free_ms"] = freeNs / runs / 1e6;
    state.counters["page_faults"] = faults / runs;
    state.counters["B_per_record"] = heap / runs / n;
    state.counters["resident_B_per_record"] = resident / runs / n;
}

// The loader's own steps (loadDrugDataSet after finding the file: parseDrugDataSet is reading the
// records, then indexing them), each step's share in its own counter.
void loadCompact(benchmark::State& state) {
    double readNs = 0, recordsNs = 0, indexNs = 0;
    loadAndFree(state, [&](const QString& path) {
        bench::StepClock steps;
        const auto lap = [&steps](double& into) {
            steps.lap(into);
        };
        // The loader's read: deciphered from the file's mapping.
        LargeBuffer plain = readLargeDataFile(path);
        lap(readNs);
        DrugRecords records = DrugRecords::parse(plain.view());
        plain = LargeBuffer();
        lap(recordsNs);
        DrugDataSetPtr set =
            makeDrugDataSet(DrugCountry::Egypt, std::move(records), QStringLiteral("ds_1.json"));
        lap(indexNs);
        benchmark::DoNotOptimize(set->index->recordCount());
        return set;
    });
    const double runs = double(state.iterations());
    // CPU time of each step.
    state.counters["read_decrypt_cpu_ms"] = readNs / runs / 1e6;
    state.counters["records_cpu_ms"] = recordsNs / runs / 1e6;
    state.counters["index_cpu_ms"] = indexNs / runs / 1e6;
    state.SetLabel("read + strict decode + decrypt + compact records from simdjson + index, then free");
}

// The general document the loader used to build, and its index over it.
void loadDocument(benchmark::State& state) {
    struct Loaded {
        std::unique_ptr<Json> records;
        std::shared_ptr<const SearchIndex> index;
        void reset() {
            index.reset();
            records.reset();
        }
    };
    loadAndFree(state, [](const QString& path) {
        const QByteArray plain = _decryptJsonBytes(readWhole(path));
        Loaded loaded;
        loaded.records = std::make_unique<Json>(
            json::parseList(std::string_view(plain.constData(), size_t(plain.size()))));
        loaded.index =
            SearchIndex::build(MatcherVariant::DrugSearch, *loaded.records, bench::searchedFields());
        benchmark::DoNotOptimize(loaded.index->recordCount());
        return loaded;
    });
    state.SetLabel(
        "read + strict decode + decrypt + JSON document (simdjson, list among threads) + index, then free");
}

void loadNaiveQt(benchmark::State& state) {
    const QString path = bench::encryptedDataSetFile(int(state.range(0)));
    const QByteArray key = QByteArray::fromBase64(AppConfig::current().dataKey.toLatin1());
    const QByteArray iv = QByteArray::fromBase64(AppConfig::current().dataIv.toLatin1());
    for (auto _ : state) {
        QByteArray data = QByteArray::fromBase64(readWhole(path));
        if (!decipher(data, key, iv)) {
            state.SkipWithError("decipher failed");
            break;
        }
        auto records = std::make_unique<QVariantList>(QJsonDocument::fromJson(data).toVariant().toList());
        benchmark::DoNotOptimize(records->size());
        records.reset();
        state.PauseTiming();
        returnFreedMemory();
        state.ResumeTiming();
    }
    state.SetLabel("read + QByteArray::fromBase64 + decrypt + QJsonDocument + toVariantList, then free");
}

// The first load of a fresh process, against the loads after it in the same process. Each round starts
// this program again (pinned as it is) to run firstLoadInThisProcess alone, which loads the set as the
// program does, on a thread of the worker pool (readDrugDataSetFile: file read, decode, decipher,
// records, index), first once, then kLaterLoads times, freeing each, and writes the times into a file.
// With 1 as its second argument the child first does what the program's start begins on the workers
// (the cipher library's set-up) and waits for it, as a page that loads a set opens after the start.
constexpr char kFirstLoadFile[] = "TOLVANEX_BENCH_FIRST_LOAD_FILE";
constexpr char kFirstLoadOut[] = "TOLVANEX_BENCH_FIRST_LOAD_OUT";
constexpr char kFirstLoadAfterStart[] = "TOLVANEX_BENCH_FIRST_LOAD_AFTER_START";
constexpr int kLaterLoads = 5;

void firstLoadInThisProcess(benchmark::State& state) {
    const QString path = qEnvironmentVariable(kFirstLoadFile);
    if (qEnvironmentVariableIntValue(kFirstLoadAfterStart)) {
        // What the program's start begins on the workers, ended before a page loads a set.
        crypto::startCipherSetUp();
        workerPool().waitForDone();
    }
    QByteArray times;
    for (auto _ : state) {
        for (int i = 0; i <= kLaterLoads; ++i) {
            if (i > 0)
                returnFreedMemory();
            // On a thread of the worker pool, as the program loads it.
            const double ms = QtConcurrent::run(&workerPool(), [&path] {
                                  QElapsedTimer clock;
                                  clock.start();
                                  DrugDataSetPtr set = readDrugDataSetFile(DrugCountry::Egypt, path);
                                  benchmark::DoNotOptimize(set->index->recordCount());
                                  set.reset();
                                  return double(clock.nsecsElapsed()) / 1e6;
                              }).result();
            times += QByteArray::number(ms) + ' ';
        }
    }
    QFile out(qEnvironmentVariable(kFirstLoadOut));
    if (!out.open(QIODevice::WriteOnly) || out.write(times) != times.size())
        state.SkipWithError("the times could not be written");
}

void firstLoadFreshProcess(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString file = bench::encryptedDataSetFile(n); // the child reads it from the page cache
    QTemporaryDir scratch;
    const QString outPath = scratch.filePath(QStringLiteral("times"));
    double first = 0, later = 0;
    int rounds = 0;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kFirstLoadFile), file);
        env.insert(QString::fromLatin1(kFirstLoadOut), outPath);
        env.insert(QString::fromLatin1(kFirstLoadAfterStart), QString::number(state.range(1)));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setStandardOutputFile(QProcess::nullDevice());
        QFile::remove(outPath);
        child.start(QStringLiteral("/proc/self/exe"),
                    {QStringLiteral("--benchmark_filter=^firstLoadInThisProcess/")});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        QFile in(outPath);
        const QList<QByteArray> times =
            in.open(QIODevice::ReadOnly) ? in.readAll().trimmed().split(' ') : QList<QByteArray>();
        if (times.size() != kLaterLoads + 1) {
            state.SkipWithError("the child process wrote no times");
            return;
        }
        first += times[0].toDouble();
        for (int i = 1; i <= kLaterLoads; ++i)
            later += times[i].toDouble() / kLaterLoads;
        state.SetIterationTime(times[0].toDouble() / 1000);
        ++rounds;
    }
    state.counters["first_load_ms"] = first / rounds;
    state.counters["later_load_ms"] = later / rounds;
    state.counters["first_extra_ms"] = (first - later) / rounds;
    state.SetLabel(state.range(1)
                       ? "fresh process after the program's start-up work: file read + strict decode + "
                         "decrypt + records + index, then free"
                       : "fresh process, nothing before: file read + strict decode + decrypt + records + "
                         "index, then free");
}

// The sizes each load is measured at, and its clock: the process's processor time, reported per real second.
void setSizesAndClock(benchmark::internal::Benchmark* b) {
    b->Arg(25000)
        ->Arg(250000)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

} // namespace

BENCHMARK(loadCompact)->Apply(setSizesAndClock);
BENCHMARK(loadDocument)->Apply(setSizesAndClock);
BENCHMARK(loadNaiveQt)->Apply(setSizesAndClock);
BENCHMARK(firstLoadFreshProcess)
    ->ArgsProduct({{2500, 25000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8)
    ->UseManualTime();
// The child's part, there only in the processes firstLoadFreshProcess starts.
[[maybe_unused]] const bool firstLoadChildRegistered =
    qEnvironmentVariableIsSet(kFirstLoadOut) &&
    benchmark::RegisterBenchmark("firstLoadInThisProcess", firstLoadInThisProcess)->Iterations(1) != nullptr;
