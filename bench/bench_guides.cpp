// One conditions search and one lab search, each over a generated set of 20,000 entries: conditions
// with treatment texts of several lines (General Search reads the names and the texts), lab items with
// four fields (general search reads the names and every value).

#include "core/guides/conditions.h"
#include "core/guides/labvalues.h"
#include "core/json/jsonutil.h"

#include <benchmark/benchmark.h>
#include <random>

using namespace tolvanex;

namespace {

// Builds two synthetic guides from these word lists and times one misspelt query against each.
// Each data set is a function-local static, made on the first call and shared by later ones; the
// benchmarks fetch it before their timed loop, so generation and parsing stay out of the measured
// time. The searches' hit count is reported beside the time, which shows whether a change in speed
// came with a change in results.
const char* kOrgans[] = {"heart",   "lung",    "liver", "kidney", "skin", "bone",    "brain", "bowel",
                         "thyroid", "bladder", "joint", "eye",    "ear",  "stomach", "blood", "nerve"};
const char* kKinds[] = {"failure", "infection", "inflammation", "disease", "syndrome",   "injury",
                        "cancer",  "stones",    "ulcer",        "pain",    "deficiency", "disorder"};
// The generators take random() modulo 16, 12 and 8, the lengths of these three lists; shortening a
// list without its modulus would read past the end.
const char* kDrugs[] = {"Amoxicillin 500 mg cap", "Ibuprofen 400 mg tab", "Omeprazole 20 mg cap",
                        "Paracetamol 500 mg tab", "Furosemide 40 mg tab", "Metformin 500 mg tab",
                        "Cetirizine 10 mg tab",   "Prednisolone 5 mg tab"};

const ConditionsData& generatedConditions() {
    static const ConditionsData data = [] {
        // The fixed seed gives every run of the program the same entries, so times and hit counts
        // can be compared between runs.
        std::mt19937 random(5);
        Json object = Json::object();
        for (int i = 0; i < 20000; ++i) {
            // The number keeps the keys distinct: 16 organs and 12 kinds give only 192 pairs, so
            // without it later entries would overwrite earlier ones.
            const std::string name = std::string(kOrgans[random() % 16]) + " " + kKinds[random() % 12] +
                                     " type " + std::to_string(i);
            std::string text = "# First line\n";
            for (int d = 0; d < 3; ++d)
                text +=
                    std::string("R / ") + kDrugs[random() % 8] + "\n   1 dose every 8 hours after meals\n";
            text += "Review the " + std::string(kOrgans[random() % 16]) + " after two weeks";
            object[name] = text;
        }
        return ConditionsData::fromJson(json::dump(object));
    }();
    return data;
}

const LabData& generatedLab() {
    static const LabData data = [] {
        std::mt19937 random(9);
        Json object = Json::object();
        for (int i = 0; i < 20000; ++i) {
            const std::string name = std::string(kOrgans[random() % 16]) + " marker " + std::to_string(i);
            // The low bound is 0 to 99 and the high one 100 to 199, so a range never runs
            // backwards. Entries 0, 3, 6 and so on are whole blood, the other 13,333 serum.
            object[name] = {{"Reference range",
                             std::to_string(random() % 100) + "-" + std::to_string(100 + random() % 100)},
                            {"Unit", i % 2 ? "mg/dL" : "mmol/L"},
                            {"Specimen", i % 3 ? "Serum (fasting)" : "Whole blood (EDTA)"},
                            {"Note", std::string("raised in ") + kKinds[random() % 12]}};
        }
        return LabData::fromJson(json::dump(object));
    }();
    return data;
}

void BM_ConditionsSearch(benchmark::State& state) {
    const ConditionsData& data = generatedConditions();
    const QString query = QStringLiteral("heart failre");
    size_t found = 0;
    for (auto _ : state) {
        const QStringList names = data.suggestions(query, true, true);
        found = size_t(names.size());
        benchmark::DoNotOptimize(names.constData());
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_ConditionsSearch)->Unit(benchmark::kMillisecond);

void BM_LabSearch(benchmark::State& state) {
    const LabData& data = generatedLab();
    // Neither word occurs in a generated name; the nearest text is the specimen "Serum (fasting)".
    const QString query = QStringLiteral("serum fastng");
    size_t found = 0;
    for (auto _ : state) {
        const std::vector<int> hits = data.search(query, true, true);
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    // Set after the loop from the last search alone, so it is not a sum over iterations.
    state.counters["found"] = double(found);
}
BENCHMARK(BM_LabSearch)->Unit(benchmark::kMillisecond);

} // namespace
