// The interaction checker at the size of a full commercial database: 20,000 names and 200,000 pairs
// (and 40,000 / 400,000 to see how loading grows), written as the shipped asset is (one blank of indent
// per level). Loading is the page's whole load from the file on disk (readInteractionDatabase: file
// read, parse, names, pair index, bigram profiles), then the freeing; the same from the text already in
// memory shows the read's share. A check cleans up, resolves and pairs 10 handed-over drugs, one of them
// a misspelling that is matched automatically; a check of ten texts the database does not know matches
// each by similarity, on the UI thread, with the whole vocabulary and the indexes a page's worker builds
// (the known drug names and a 20,000-record data set's ingredients beside the data's names); a check of
// ten long label texts (an active ingredient, then the excipient list as labels print it) reads every
// excipient the same way; the auto-match alone scores one unknown name, by the bigram index and by every
// database name.

#include "core/interactions/interactionchecker.h"
#include "core/interactions/interactiondatabase.h"
#include "core/interactions/namebigramindex.h"
#include "drugdataset.h"
#include "interactiondatagen.h"
#include "measure.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

using namespace tolvanex;
using tolvanex::bench::Generated;
using tolvanex::bench::generatedDatabase;

namespace {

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

// The whole vocabulary's other sources, as a page's worker has them: the known drug names that ship
// with the program and the active ingredients of a 20,000-record drug data set.
const KnownDrugNames& wholeVocabularySources() {
    static const KnownDrugNames known = [] {
        KnownDrugNames out;
        out.names = loadKnownDrugNames(QStringLiteral(TOLVANEX_BENCH_KNOWN_NAMES)).value();
        QSet<QString> seen;
        for (const Json& record : bench::generateDrugRecords(20000)) {
            const QString text = QString::fromStdString(record["Active_Ingredient"].get<std::string>());
            if (!seen.contains(text)) {
                seen.insert(text);
                out.dataSetIngredients.append(text);
            }
        }
        return out;
    }();
    return known;
}

// What a page's worker builds after the load so that a check is cheap: the vocabulary and the bigram
// indexes; with Arg 1 the whole vocabulary (the known names and a data set's ingredients beside the
// data's names and the synonyms).
void prepareLookup(benchmark::State& state) {
    const InteractionDatabasePtr db = _parseJsonInBackground(generatedDatabase(20000).text);
    const KnownDrugNames none;
    const KnownDrugNames& known = state.range(0) ? wholeVocabularySources() : none;
    qsizetype keys = 0;
    qsizetype unlisted = 0;
    for (auto _ : state) {
        const InteractionLookup lookup = prepareInteractionLookup(db, known);
        keys = lookup.vocabulary->size();
        unlisted = lookup.vocabulary->unlistedSize();
        benchmark::DoNotOptimize(lookup.vocabulary.get());
    }
    state.counters["names"] = double(keys);
    state.counters["not_in_data"] = double(unlisted);
    state.counters["data_set_texts"] = double(known.dataSetIngredients.size());
    state.SetLabel(state.range(0)
                       ? "whole vocabulary + indexes, built and freed, on the loading worker"
                       : "data names + synonyms + indexes, built and freed, on the loading worker");
}

// One check of the handed-over texts per iteration, on a page as it is once its load is in.
void checkRepeatedly(benchmark::State& state, const InteractionLookup& lookup,
                     const QStringList& handedOver) {
    for (auto _ : state) {
        InteractionMemory memory;
        InteractionChecker checker(handedOver, memory);
        checker.setDatabase(lookup);
        checker.checkInteractions();
        benchmark::DoNotOptimize(checker.interactionResults().size());
    }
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
    const InteractionLookup lookup = prepareInteractionLookup(db);
    checkRepeatedly(state, lookup, handedOver);
    state.SetLabel("clean-up + resolution + one auto-match + pairing");
}

// Ten product texts none of whose names the database knows as written: misspellings with salts, forms
// and strengths, and two names it does not hold at all. Each goes to similarity matching.
void checkTenUnknownTexts(benchmark::State& state) {
    const Generated& g = generatedDatabase(20000);
    const InteractionLookup lookup =
        prepareInteractionLookup(_parseJsonInBackground(g.text), wholeVocabularySources());
    static const char* dressing[] = {" Hydrochloride 500mg", " Sodium 50 mg tablets",
                                     " 250mg/5ml oral suspension", " (as sulfate) 80 mg/2 ml", " 1 g vial"};
    QStringList handedOver;
    for (int i = 0; i < 8; ++i) {
        QString misspelt = QString::fromStdString(g.names[size_t(1000 + i * 2113)]);
        misspelt.insert(misspelt.size() / 2, misspelt.at(misspelt.size() / 2));
        handedOver.append(misspelt + QLatin1String(dressing[i % 5]));
    }
    handedOver << QStringLiteral("Zyxoprine Hydrochloride 10mg")
               << QStringLiteral("Qwertamab 40 mg/0.4 ml pen");
    checkRepeatedly(state, lookup, handedOver);
    state.counters["names"] = double(lookup.vocabulary->size());
    state.SetLabel("ten unknown texts on 20,000 names, whole vocabulary: clean-up + ten similarity matches + "
                   "pairing");
}

// Ten label texts as a leaflet's composition prints them: the active ingredient with its salt and
// strength, a misspelt one among them, and a list of twenty excipients, some of them names the checker
// does not know (coating brands, grades), which go to similarity matching.
void checkTenLabelTexts(benchmark::State& state) {
    const Generated& g = generatedDatabase(20000);
    const InteractionLookup lookup =
        prepareInteractionLookup(_parseJsonInBackground(g.text), wholeVocabularySources());
    static const char* excipients =
        ", lactose monohydrate, microcrystalline cellulose, maize starch, pregelatinised starch, povidone "
        "K30, "
        "croscarmellose sodium, sodium starch glycolate, colloidal anhydrous silica, magnesium stearate, "
        "talc, "
        "hypromellose 2910, macrogol 4000, titanium dioxide (E171), iron oxide yellow (E172), Opadry II "
        "white "
        "85F18422, polysorbate 80, methyl parahydroxybenzoate (E218), propyl parahydroxybenzoate (E216), "
        "potassium sorbate, purified water";
    QStringList handedOver;
    for (int i = 0; i < 10; ++i) {
        QString active = QString::fromStdString(g.names[size_t(500 + i * 1777)]);
        if (i % 3 == 0)
            active.insert(active.size() / 2, active.at(active.size() / 2));
        handedOver.append(active + QStringLiteral(" hydrochloride 50 mg film-coated tablets. Excipients: ") +
                          QLatin1String(excipients));
    }
    checkRepeatedly(state, lookup, handedOver);
    state.counters["names"] = double(lookup.vocabulary->size());
    state.SetLabel("ten label texts with twenty excipients each, on 20,000 names, whole vocabulary: the "
                   "check on the UI thread");
}

void autoMatchOne(benchmark::State& state) {
    const Generated& g = generatedDatabase(20000);
    const InteractionDatabasePtr db = _parseJsonInBackground(g.text);
    const QString unknown = QStringLiteral("amoxiclavulanate");
    if (state.range(0) == 0) {
        for (auto _ : state)
            benchmark::DoNotOptimize(db->bestMatch(unknown));
        state.SetLabel("Dice score against every one of 20,000 names");
        return;
    }
    const NameBigramIndex index(db->names());
    for (auto _ : state)
        benchmark::DoNotOptimize(index.bestMatch(unknown));
    state.SetLabel("Dice score against the names sharing a bigram, of 20,000");
}

} // namespace

BENCHMARK(loadDatabase)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(parseDatabaseText)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(freeDatabase)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(prepareLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(checkTenDrugs)->Unit(benchmark::kMillisecond);
BENCHMARK(checkTenUnknownTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(checkTenLabelTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(autoMatchOne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
