// Loading a drug data set: read the encrypted file, decode, decipher, parse and index it, against the
// plain Qt route (Qt's Base64 decoder, QJsonDocument and a QVariantList) doing the same deciphering.

#include "core/config/appconfig.h"
#include "core/crypto/aes256ctr.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/json/jsonlist.h"
#include "core/json/jsonutil.h"
#include "core/text/searchindex.h"
#include "drugdataset.h"

#include <QFile>
#include <QJsonDocument>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <memory>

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

void loadIndexed(benchmark::State& state) {
    const QString path = bench::encryptedDataSetFile(int(state.range(0)));
    for (auto _ : state) {
        const QByteArray text = readWhole(path);
        const QByteArray plain = _decryptJsonBytes(text);
        auto records = std::make_unique<Json>(
            json::parseList(std::string_view(plain.constData(), size_t(plain.size()))));
        auto index = SearchIndex::build(MatcherVariant::DrugSearch, *records, bench::searchedFields());
        benchmark::DoNotOptimize(index->recordCount());
        // A loaded set stays loaded: freeing it is not part of loading.
        state.PauseTiming();
        index.reset();
        records.reset();
        state.ResumeTiming();
    }
    state.SetLabel("read + strict decode + decrypt + nlohmann (list cut among threads) + index");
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
        state.PauseTiming();
        records.reset();
        state.ResumeTiming();
    }
    state.SetLabel("read + QByteArray::fromBase64 + decrypt + QJsonDocument + toVariantList");
}

} // namespace

BENCHMARK(loadIndexed)->Arg(25000)->Arg(250000)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(loadNaiveQt)->Arg(25000)->Arg(250000)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
