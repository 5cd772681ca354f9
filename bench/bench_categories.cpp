// The drug-category pages: (a) one keystroke of the type-ahead field over 25,000 generated category
// records, from the typed text to the suggestion titles, general search and Start on one field; (b) the
// cosmetics page's load of the sample asset on the UI thread (read, decipher, parse, index), beside the
// same load of 25,000 records; (c) opening a sample leaflet from memory with its password.

#include "benchapp.h"
#include "core/common/searchmode.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/drugs/drugcategories.h"
#include "drugdataset.h"
#include "tools/encrypt-asset/encipher.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPdfDocument>
#include <QStringList>
#include <benchmark/benchmark.h>

using namespace tolvanex;

namespace {

CategoryDataSetPtr generatedCategory(int count) {
    static std::map<int, CategoryDataSetPtr> sets;
    auto& set = sets[count];
    if (set)
        return set;
    Json records = bench::generateDrugRecords(count);
    Json out = Json::array();
    int n = 0;
    for (Json& r : records) {
        Json c = Json::object();
        c[kTradeNameKey] = r.contains("Name") ? r["Name"] : Json();
        c[kGenericsKey] = r.contains("Active_Ingredient") ? r["Active_Ingredient"] : Json();
        c[kRegistrationKey] = std::to_string(10000 + n * 7 % 89999) + "/" + std::to_string(2000 + n % 25);
        c["Applicant"] = r.contains("Company") ? r["Company"] : Json();
        c["Dosage Form"] = "Film-coated tablets";
        c[kPdfPathKey] = "D:\\EDA\\Leaflets\\leaflet_" + std::to_string(n) + ".pdf";
        out.push_back(std::move(c));
        ++n;
    }
    set = parseCategoryRecords(json::dump(out));
    return set;
}

// One keystroke: the suggestions and the titles the list shows.
void keystroke(benchmark::State& state, const SearchMode& mode, const char* query) {
    const CategoryDataSetPtr set = generatedCategory(25000);
    const std::vector<std::string> fields = {kTradeNameKey, kGenericsKey, kRegistrationKey};
    const QString q = QString::fromUtf8(query);
    size_t shown = 0;
    for (auto _ : state) {
        const std::vector<int> rows = categorySuggestions(*set, q, mode, fields);
        QStringList titles;
        titles.reserve(qsizetype(rows.size()));
        for (int r : rows)
            titles << drugValue(set->record(r), kTradeNameKey).displayText();
        shown = rows.size();
        benchmark::DoNotOptimize(titles);
    }
    state.counters["shown"] = double(shown);
}

void BM_CategoryKeystroke_General(benchmark::State& state, const char* query) {
    keystroke(state, SearchMode::startingAt(QString::fromLatin1(kTradeNameKey)), query);
}

void BM_CategoryKeystroke_Start(benchmark::State& state, const char* query) {
    SearchMode mode = SearchMode::startingAt(QString::fromLatin1(kGenericsKey));
    mode.generalSearch = false;
    keystroke(state, mode, query);
}

BENCHMARK_CAPTURE(BM_CategoryKeystroke_General, empty, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategoryKeystroke_General, p, "p")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategoryKeystroke_General, para, "para")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategoryKeystroke_General, amox_clav, "amox clav")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CategoryKeystroke_Start, amox, "amox")->Unit(benchmark::kMillisecond);

void BM_CosmeticsSampleLoad(benchmark::State& state) {
    QFile f(QStringLiteral(TOLVANEX_BENCH_COSMETICS));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the enciphered sample cosmetics asset is missing");
        return;
    }
    const QString path = f.fileName();
    int size = 0;
    for (auto _ : state) {
        const Result<CategoryDataSetPtr> set = loadCategoryAsset(path);
        size = set ? set.value()->size() : -1;
    }
    state.counters["records"] = size;
}
BENCHMARK(BM_CosmeticsSampleLoad)->Unit(benchmark::kMicrosecond);

void BM_CategoryLoad25000(benchmark::State& state) {
    const QString path = bench::encryptedDataSetFile(25000);
    for (auto _ : state) {
        // The generated drug records stand in for a category of that size: the same reader, parser and
        // index build.
        const Result<CategoryDataSetPtr> set = loadCategoryAsset(path);
        benchmark::DoNotOptimize(set);
    }
}
BENCHMARK(BM_CategoryLoad25000)->Unit(benchmark::kMillisecond);

void BM_LeafletOpenFromMemory(benchmark::State& state) {
    if (!bench::application()) {
        state.SkipWithError("another application object exists");
        return;
    }
    QFile f(QStringLiteral(TOLVANEX_BENCH_LEAFLET));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the sample leaflet is missing");
        return;
    }
    const QByteArray bytes = f.readAll();
    int pages = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.setPassword(QStringLiteral(TOLVANEX_BENCH_LEAFLET_PASSWORD));
        document.load(&buffer);
        while (document.status() == QPdfDocument::Status::Loading)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The first page as the viewer shows it at level 1 on a 500-pixel window.
        const QImage page = document.render(0, QSize(480, 679));
        pages = document.pageCount();
        benchmark::DoNotOptimize(page);
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_LeafletOpenFromMemory)->Unit(benchmark::kMillisecond);

} // namespace
