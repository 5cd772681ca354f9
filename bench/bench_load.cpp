// Loading a drug data set: read the encrypted file, decode, decipher, parse and index it, against the
// plain Qt route (Qt's Base64 decoder, QJsonDocument and a QVariantList) doing the same deciphering.

#include "core/config/appconfig.h"
#include "core/crypto/aes256ctr.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/json/jsonlist.h"
#include "core/json/jsonutil.h"
#include "core/text/searchindex.h"
#include "drugdataset.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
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

// The resident set of this process, in bytes.
double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() < 2 ? 0 : fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE));
}

// Between repetitions the freed memory goes back to the system, so every load starts as the program's
// first one does, on pages it has to fault in, not on the last repetition's warm heap.
void returnFreedMemory() {
    malloc_trim(0);
}

// The whole life of a loaded set on one thread: loading it (read, decode, decipher, parse, index) and
// freeing it again, which the program does off the UI thread when a newer set replaces it. The time is
// both; the counters split them and give the memory the loaded set holds per record.
void loadIndexed(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString path = bench::encryptedDataSetFile(n);
    double loadNs = 0, freeNs = 0, held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        returnFreedMemory();
        const double before = residentBytes();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const QByteArray text = readWhole(path);
        const QByteArray plain = _decryptJsonBytes(text);
        auto records = std::make_unique<Json>(
            json::parseList(std::string_view(plain.constData(), size_t(plain.size()))));
        auto index = SearchIndex::build(MatcherVariant::DrugSearch, *records, bench::searchedFields());
        benchmark::DoNotOptimize(index->recordCount());
        loadNs += double(clock.nsecsElapsed());
        state.PauseTiming();
        held += residentBytes() - before;
        state.ResumeTiming();
        clock.restart();
        index.reset();
        records.reset();
        freeNs += double(clock.nsecsElapsed());
    }
    const double runs = double(state.iterations());
    state.counters["load_ms"] = loadNs / runs / 1e6;
    state.counters["free_ms"] = freeNs / runs / 1e6;
    state.counters["B_per_record"] = held / runs / n;
    state.SetLabel("read + strict decode + decrypt + parse (simdjson, list among threads) + index, then free");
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

} // namespace

BENCHMARK(loadIndexed)->Arg(25000)->Arg(250000)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(loadNaiveQt)->Arg(25000)->Arg(250000)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
