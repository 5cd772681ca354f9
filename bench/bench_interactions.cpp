// The interaction checker at the size of a full commercial database: 20,000 names and 200,000 pairs
// (and 40,000 / 400,000 to see how loading grows), written as the shipped asset is (one blank of indent
// per level). Loading is the page's whole load from the file on disk (readInteractionDatabase: file
// read, parse, names, pair index, bigram profiles), then the freeing; the same from the text already in
// memory shows the read's share. A check cleans up, resolves and pairs 10 handed-over drugs, one of them
// a misspelling that is matched automatically; the auto-match alone scores one unknown name against
// every database name.

#include "core/interactions/interactionchecker.h"
#include "core/interactions/interactiondatabase.h"
#include "measure.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <string>

using namespace tolvanex;

namespace {

// Drug-like names from syllables, unique, lower case, some of two words.
std::vector<std::string> generatedNames(int count, std::mt19937& rng) {
    static const char* syllables[] = {"am",  "ox",  "ci",  "lin", "pra", "zo",  "le",  "met", "for", "min",
                                      "war", "fa",  "rin", "ses", "tra", "dol", "ce",  "fu",  "rox", "ime",
                                      "val", "sar", "tan", "flu", "co",  "na",  "zol", "dex", "pam", "ol"};
    std::uniform_int_distribution<int> syllable(0, int(std::size(syllables)) - 1);
    std::uniform_int_distribution<int> length(2, 5);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<std::string> names;
    QSet<QByteArray> seen;
    while (int(names.size()) < count) {
        std::string n;
        const int parts = length(rng);
        for (int i = 0; i < parts; ++i)
            n += syllables[syllable(rng)];
        if (percent(rng) < 15)
            n += percent(rng) < 50 ? " sodium" : " hydrochloride";
        if (seen.contains(QByteArray::fromStdString(n)))
            continue;
        seen.insert(QByteArray::fromStdString(n));
        names.push_back(n);
    }
    return names;
}

struct Generated {
    QByteArray text;
    QString path; // the text as a file
    std::vector<std::string> names;
};

// Ten pairs per name on average, each filed under one of its two drugs.
const Generated& generatedDatabase(int names) {
    static QHash<int, Generated> cache;
    if (cache.contains(names))
        return cache[names];
    std::mt19937 rng(20261215u + unsigned(names));
    Generated g;
    g.names = generatedNames(names, rng);
    static const char* severities[] = {"contraindicated", "serious", "monitor", "minor"};
    std::uniform_int_distribution<int> other(0, names - 1);
    std::uniform_int_distribution<int> severity(0, 3);
    std::vector<std::vector<int>> partners(static_cast<size_t>(names));
    for (int p = 0; p < names * 10; ++p) {
        const int a = other(rng);
        int b = other(rng);
        if (b == a)
            b = (a + 1) % names;
        partners[size_t(a)].push_back(b);
    }
    // As the asset is written: every member on a line of its own, one blank of indent per level.
    std::string out = "{\n";
    for (int i = 0; i < names; ++i) {
        if (i)
            out += ",\n";
        out += " \"" + g.names[size_t(i)] + "\": {\n  \"detailed_interactions\": {";
        bool first = true;
        for (int b : partners[size_t(i)]) {
            out += first ? "\n" : ",\n";
            first = false;
            out += "   \"" + g.names[size_t(b)] + "\": [\n    {\n     \"severity\": \"" + severities[severity(rng)] +
                   "\",\n     \"description\": \"" + g.names[size_t(i)] + " raises the levels of " +
                   g.names[size_t(b)] + "; watch for toxicity and adjust the dose.\"\n    }\n   ]";
        }
        out += first ? "}\n }" : "\n  }\n }";
    }
    out += "\n}\n";
    g.text = QByteArray::fromStdString(out);
    static QTemporaryDir dir;
    g.path = dir.filePath(QStringLiteral("drug_interactions_%1.json").arg(names));
    QFile file(g.path);
    if (!file.open(QIODevice::WriteOnly) || file.write(g.text) != g.text.size())
        g.path.clear();
    return cache[names] = std::move(g);
}

// The whole load as the page's worker runs it, from the file (in the page cache, as after an earlier
// run), the freeing of the database included (a page lets go of it on a worker, but the machine does the
// work all the same).
void loadDatabase(benchmark::State& state) {
    const Generated& g = generatedDatabase(int(state.range(0)));
    const long faultsBefore = bench::pageFaults();
    for (auto _ : state) {
        const Result<InteractionDatabasePtr> db = readInteractionDatabase(g.path);
        if (!db) {
            state.SkipWithError("the database file could not be read");
            break;
        }
        benchmark::DoNotOptimize(db.value()->names().size());
    } // freed here
    state.SetBytesProcessed(int64_t(state.iterations()) * g.text.size());
    state.counters["file_MB"] = double(g.text.size()) / 1e6;
    state.counters["page_faults"] = double(bench::pageFaults() - faultsBefore) / double(state.iterations());
    state.SetLabel("file read + parse + names, pair index, bigram profiles, then free");
}

// The same from the text already in memory: the parse and index alone, then the freeing.
void parseDatabaseText(benchmark::State& state) {
    const Generated& g = generatedDatabase(int(state.range(0)));
    for (auto _ : state) {
        InteractionDatabasePtr db = _parseJsonInBackground(g.text);
        benchmark::DoNotOptimize(db->names().size());
        db.reset();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g.text.size());
    state.SetLabel("text in memory → parse + names, pair index, bigram profiles, then free");
}

// The freeing's share of that.
void freeDatabase(benchmark::State& state) {
    const Generated& g = generatedDatabase(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        InteractionDatabasePtr db = _parseJsonInBackground(g.text);
        state.ResumeTiming();
        db.reset();
    }
    state.SetLabel("freeing a loaded database");
}

void checkTenDrugs(benchmark::State& state) {
    const Generated& g = generatedDatabase(20000);
    const InteractionDatabasePtr db = _parseJsonInBackground(g.text);
    QStringList handedOver;
    for (int i = 0; i < 9; ++i)
        handedOver.append(QString::fromStdString(g.names[size_t(i * 997)]) + QStringLiteral(" 500mg"));
    // One misspelt name: a letter doubled, matched by similarity.
    QString misspelt = QString::fromStdString(g.names[12345]);
    misspelt.insert(2, misspelt.at(2));
    handedOver.append(misspelt);
    for (auto _ : state) {
        InteractionMemory memory;
        InteractionChecker checker(handedOver, memory);
        checker.setDatabase(db);
        checker.checkInteractions();
        benchmark::DoNotOptimize(checker.interactionResults().size());
    }
    state.SetLabel("clean-up + resolution + one auto-match + pairing");
}

void autoMatchOne(benchmark::State& state) {
    const Generated& g = generatedDatabase(20000);
    const InteractionDatabasePtr db = _parseJsonInBackground(g.text);
    const QString unknown = QStringLiteral("amoxiclavulanate");
    for (auto _ : state)
        benchmark::DoNotOptimize(db->bestMatch(unknown));
    state.SetLabel("Dice score against 20,000 names");
}

} // namespace

BENCHMARK(loadDatabase)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(parseDatabaseText)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(freeDatabase)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(checkTenDrugs)->Unit(benchmark::kMillisecond);
BENCHMARK(autoMatchOne)->Unit(benchmark::kMillisecond);
