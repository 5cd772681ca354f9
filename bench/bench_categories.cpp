// The drug-category pages: (a) one keystroke of the type-ahead field over 25,000 generated category
// records, from the typed text to the suggestion titles, general search and Start on one field; (b) the
// category and cosmetics pages' load (loadCategoryAsset: file read, decode, decipher, records, index,
// then the freeing) of the sample cosmetics asset and of 25,000 records written as the category assets
// are (indented, eight fields, leaflet paths with backslashes); (c) opening a sample leaflet from memory
// with its password.

#include "benchapp.h"
#include "core/common/searchmode.h"
#include "core/config/appconfig.h"
#include "core/crypto/encrypteddatafile.h"
#include "core/drugs/drugcategories.h"
#include "drugdataset.h"
#include "measure.h"
#include "tools/encrypt-asset/encipher.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

using namespace tolvanex;

namespace {

// 25,000 records of a category asset's shape: its fields in its order, "Pack Size" a number, most
// records with a leaflet path, some without; indented as the assets are.
QByteArray generatedCategoryText(int count) {
    Json records = bench::generateDrugRecords(count);
    Json out = Json::array();
    int n = 0;
    for (Json& r : records) {
        Json c = Json::object();
        c[kTradeNameKey] = r.contains("Name") ? r["Name"] : Json();
        c[kGenericsKey] = r.contains("Active_Ingredient") ? r["Active_Ingredient"] : Json();
        c[kRegistrationKey] = std::to_string(10000 + n * 7 % 89999) + "/" + std::to_string(2000 + n % 25);
        c["Applicant"] = r.contains("Company") ? r["Company"] : Json();
        c["Dosage Form"] = n % 3 ? "Film-coated tablets" : "Capsules";
        c["Registration Date"] =
            std::to_string(2000 + n % 25) + "-0" + std::to_string(1 + n % 9) + "-1" + std::to_string(n % 10);
        c["Pack Size"] = 10 + n % 4 * 10;
        if (n % 10)
            c[kPdfPathKey] = "D:\\EDA\\Leaflets\\" + r["Name"].get<std::string>() + ".pdf";
        out.push_back(std::move(c));
        ++n;
    }
    return json::dump(out, 1);
}

// The same records as an enciphered asset file, written once per count.
QString generatedCategoryFile(int count) {
    static QTemporaryDir dir;
    static std::map<int, QString> written;
    if (const auto it = written.find(count); it != written.end())
        return it->second;
    const AppConfig& config = AppConfig::current();
    const QByteArray text = tools::encipherToBase64(generatedCategoryText(count),
                                                    QByteArray::fromBase64(config.dataKey.toLatin1()),
                                                    QByteArray::fromBase64(config.dataIv.toLatin1()));
    const QString path = dir.filePath(QStringLiteral("category_%1.json").arg(count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    return written[count] = path;
}

CategoryDataSetPtr generatedCategory(int count) {
    static std::map<int, CategoryDataSetPtr> sets;
    auto& set = sets[count];
    if (!set)
        set = parseCategoryRecords(generatedCategoryText(count));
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
    const QString path = QStringLiteral(TOLVANEX_BENCH_COSMETICS);
    if (!QFile::exists(path)) {
        state.SkipWithError("the enciphered sample cosmetics asset is missing");
        return;
    }
    int size = 0;
    for (auto _ : state) {
        const Result<CategoryDataSetPtr> set = loadCategoryAsset(path);
        size = set ? set.value()->size() : -1;
    }
    state.counters["records"] = size;
    state.SetLabel("file read + decode + decrypt + records + index, then free");
}
BENCHMARK(BM_CosmeticsSampleLoad)->Unit(benchmark::kMicrosecond);

void BM_CategoryLoad25000(benchmark::State& state) {
    const QString path = generatedCategoryFile(25000);
    int size = 0;
    const long faultsBefore = bench::pageFaults();
    for (auto _ : state) {
        const Result<CategoryDataSetPtr> set = loadCategoryAsset(path);
        size = set ? set.value()->size() : -1;
    }
    state.counters["page_faults"] = double(bench::pageFaults() - faultsBefore) / double(state.iterations());
    state.counters["records"] = size;
    state.counters["file_MB"] = double(QFileInfo(path).size()) / 1e6;
    state.SetLabel("category-shaped file read + decode + decrypt + records + index, then free");
}
BENCHMARK(BM_CategoryLoad25000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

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
