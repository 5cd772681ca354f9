// The mind-map package parse (the loader's work without its pauses: the whole text parsed, then every
// picture decoded from Base64) over a generated package of 500 maps, one dictionary search over a
// generated dictionary of 20,000 entries in each search mode, and the filling of the dictionary page's
// suggestion list with the hits (all 20,000 for an empty query), until the list has laid its rows out.

#include "benchapp.h"
#include "core/dict/medicaldictionary.h"
#include "core/json/jsonutil.h"
#include "core/mindmaps/mindmappackage.h"
#include "ui/kit/typeaheadfield.h"

#include <QByteArray>
#include <QListWidget>
#include <QString>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <random>

using namespace tolvanex;

namespace {

// 500 maps with pictures of 48 to 112 KiB (random bytes, as incompressible as real PNG data).
const QByteArray& generatedPackage() {
    static const QByteArray text = [] {
        std::mt19937 random(7);
        Json package = Json::object();
        for (int i = 0; i < 500; ++i) {
            QByteArray picture(48 * 1024 + int(random() % (64 * 1024)), Qt::Uninitialized);
            for (char& c : picture)
                c = char(random());
            package["Mind map " + std::to_string(i) + ": cardiology and renal physiology"] =
                picture.toBase64().toStdString();
        }
        return json::dump(package);
    }();
    return text;
}

void BM_MindmapPackageParse(benchmark::State& state) {
    const QByteArray& text = generatedPackage();
    for (auto _ : state) {
        Json package = mindmaps::parsePackage(text);
        ImageFileList images;
        images.reserve(qsizetype(package.size()));
        for (auto it = package.begin(); it != package.end(); ++it) {
            images.append(mindmaps::decodeMember(it.key(), it.value()));
            it.value() = nullptr;
        }
        benchmark::DoNotOptimize(images.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.counters["maps"] = 500;
}
BENCHMARK(BM_MindmapPackageParse)->Unit(benchmark::kMillisecond);

// Word parts built from real stems, so that queries hit some entries and are near-misses for many.
const MedicalDictionary& generatedDictionary() {
    static const MedicalDictionary d = [] {
        const char* stems[] = {"cardi",  "hepat",    "nephr", "neur", "gastr", "oste", "arthr",  "derm",
                               "pulmon", "encephal", "my",    "angi", "hemat", "leuk", "thromb", "cyst"};
        const char* endings[] = {"itis", "ectomy", "ology", "megaly", "pathy", "osis", "algia", "scopy"};
        const char* types[] = {"prefix", "suffix", "combining form", "medical term"};
        std::mt19937 random(11);
        Json groups = Json::array();
        Json group = Json::object();
        for (int i = 0; i < 20000; ++i) {
            const std::string term =
                std::string(stems[random() % 16]) + "o" + endings[random() % 8] + " " + std::to_string(i);
            group[term] = {{"type", types[random() % 4]},
                           {"definition", std::string("condition of the ") + stems[random() % 16] + " with " +
                                              endings[random() % 8] + " number " + std::to_string(i)}};
            if (group.size() == 1000) {
                groups.push_back(std::move(group));
                group = Json::object();
            }
        }
        return MedicalDictionary::parse(DictionaryKind::WordParts, json::dump(groups));
    }();
    return d;
}

void BM_DictionarySearch(benchmark::State& state) {
    const MedicalDictionary& d = generatedDictionary();
    const bool general = state.range(0) != 0;
    const bool start = state.range(1) != 0;
    const QString query = QStringLiteral("cardio");
    size_t hits = 0;
    for (auto _ : state) {
        const std::vector<int> found = d.search(query, general, start);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["entries"] = d.size();
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_DictionarySearch)
    ->ArgNames({"general", "start"})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

// The page's list fill for a query: the rows of the hits with their subtitles (general search on), the
// list widget's rows, and the event-loop turn in which the shown list lays them out and paints.
void BM_DictionaryListFill(benchmark::State& state) {
    if (!bench::application()) {
        state.SkipWithError("another application object exists");
        return;
    }
    const MedicalDictionary& d = generatedDictionary();
    QWidget window;
    window.resize(500, 780);
    auto* field = new TypeAheadField(&window);
    field->setGeometry(16, 120, 468, 48);
    field->setSuggestionRowsCallback([&d](const QString& query) {
        MedicalDictionary::SuggestionRows rows = d.suggestionRows(query, true, true);
        return TypeAheadField::SuggestionRows{std::move(rows.terms), std::move(rows.subtitles)};
    });
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    field->setText(state.range(0) != 0 ? QString() : QStringLiteral("cardio"));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        field->refreshSuggestions();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(field->suggestions().size());
    state.counters["shown"] = field->isPopupVisible() ? 1 : 0;
}
BENCHMARK(BM_DictionaryListFill)->ArgName("all")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
