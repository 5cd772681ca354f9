// The mind-map package parse (the loader's work without its pauses: the whole text parsed, then every
// picture decoded from Base64) over a generated package of 500 maps, one dictionary search over a
// generated dictionary of 20,000 entries in each search mode, and the filling of the word-parts page's
// suggestion list with the hits (all 20,000 for an empty query): from the search to the first paint of
// the list that shows them.

#include "benchapp.h"
#include "core/dict/medicaldictionary.h"
#include "core/json/jsonutil.h"
#include "core/mindmaps/mindmappackage.h"
#include "dictionarygen.h"
#include "ui/common/searchcontrols.h"
#include "ui/dict/dictionarypage.h"
#include "ui/kit/typeaheadfield.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QListView>
#include <QScrollBar>
#include <QString>
#include <QVBoxLayout>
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

const MedicalDictionary& generatedDictionary() {
    static const MedicalDictionary d =
        MedicalDictionary::parse(DictionaryKind::WordParts, bench::generatedWordPartsText());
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

// Counts the paints of a list that show rows laid out: a list of many rows has a scroll range once
// its rows are laid out, and none while it shows the one "No items found!" row.
class LaidOutPaints : public QObject {
public:
    explicit LaidOutPaints(QListView* list)
        : _list(list) {
        list->viewport()->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && _list->verticalScrollBar()->maximum() > 0)
            ++paints;
        return QObject::eventFilter(watched, event);
    }

private:
    QListView* _list;
};

// The word-parts page in a 500 x 780 window with the generated dictionary loaded, its field focused
// with a query (empty: every entry) and general search on or off. Each iteration starts from a list
// showing "No items found!", then runs the search as the typed text's delay ends and the page fills its
// list, and is timed until the first paint of the list with its rows laid out: what the user waits for
// before the rows show.
void BM_DictionaryListFill(benchmark::State& state) {
    if (!bench::application()) {
        state.SkipWithError("another application object exists");
        return;
    }
    const bool all = state.range(0) != 0;
    const bool general = state.range(1) != 0;
    QWidget window;
    window.resize(500, 780);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new dict_rps(nullptr, bench::encryptedWordPartsFile());
    layout->addWidget(page);
    window.show();
    QApplication::setActiveWindow(&window);
    QElapsedTimer waited;
    waited.start();
    while (page->dictData().size() < bench::kGeneratedWordParts && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (page->dictData().size() < bench::kGeneratedWordParts) {
        state.SkipWithError("the dictionary did not load");
        return;
    }
    SearchMode mode = page->searchControls()->mode();
    mode.generalSearch = general;
    page->searchControls()->setMode(mode);
    TypeAheadField* field = page->searchField();
    const QString query = all ? QString() : QStringLiteral("cardio");
    field->setFocus();
    field->setText(query);
    field->refreshSuggestions();
    QCoreApplication::processEvents();
    QListView* list = field->suggestionView();
    if (!list || !field->isPopupVisible()) {
        state.SkipWithError("the list did not show");
        return;
    }
    LaidOutPaints counter(list);
    qint64 filled = 0;
    for (auto _ : state) {
        field->setText(QStringLiteral("no such entry"));
        field->refreshSuggestions();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        field->setText(query);
        const int before = counter.paints;
        QElapsedTimer fill;
        fill.start();
        field->refreshSuggestions();
        filled += fill.nsecsElapsed();
        while (counter.paints == before && fill.elapsed() < 10000)
            QCoreApplication::processEvents();
        state.SetIterationTime(double(fill.nsecsElapsed()) / 1e9);
    }
    // The part the search and the page's fill take, before the event loop lays the rows out and paints.
    state.counters["fill_ms"] = double(filled) / 1e6 / double(state.iterations());
    state.counters["rows"] = double(list->model()->rowCount());
    state.counters["shown"] = field->isPopupVisible() ? 1 : 0;
}
BENCHMARK(BM_DictionaryListFill)
    ->ArgNames({"all", "general"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
