// The drug search pages' work against the same work done the plain way (the plain matcher per record
// and groups of copied records): (a) one Egyptian search, from the end of the pause to the rows the
// list shows, (b) one Saudi keystroke, from the text to those rows, (c) the alternatives and similar
// drugs of one record. The Saudi set is the generated one under the Saudi keys.

#include "core/common/searchmode.h"
#include "core/drugs/drugdetails.h"
#include "core/drugs/drugsearch.h"
#include "core/text/searchindex.h"
#include "drugdataset.h"

#include <benchmark/benchmark.h>
#include <map>
#include <utility>

using namespace tolvanex;

namespace {

struct Case {
    const char* query;
    bool general;
    const char* egyptField; // the chooser's field while general search is off
    const char* saudiField;
};
const Case cases[] = {
    {"p", true, "Name", "Trade Name"},
    {"para", true, "Name", "Trade Name"},
    {"amox clav", true, "Name", "Trade Name"},
    {"amox", false, "Active_Ingredient", "Scientific Name"},
    {"pharco", false, "Company", "Marketing Company"},
};

// The generated records as JSON, for the plain ways, by the set built from them.
std::map<const DrugDataSet*, Json>& plainRecords() {
    static std::map<const DrugDataSet*, Json> records;
    return records;
}

DrugDataSetPtr generatedSet(DrugCountry country, int count) {
    static std::map<std::pair<DrugCountry, int>, DrugDataSetPtr> sets;
    auto& set = sets[{country, count}];
    if (set)
        return set;
    Json records = bench::generateDrugRecords(count);
    if (country == DrugCountry::Saudi) {
        static const std::pair<const char*, const char*> keys[] = {{"Name", "Trade Name"},
                                                                   {"Active_Ingredient", "Scientific Name"},
                                                                   {"Company", "Marketing Company"},
                                                                   {"Category", "Product type"},
                                                                   {"Price", "Public price"}};
        for (Json& r : records) {
            Json renamed = Json::object();
            for (const auto& [from, to] : keys) {
                if (r.contains(from))
                    renamed[to] = std::move(r[from]);
            }
            r = std::move(renamed);
        }
    }
    set = makeDrugDataSet(country, DrugRecords::fromJson(records), QString());
    plainRecords()[set.get()] = std::move(records);
    return set;
}

// The plain way: every record through the mode rule with the plain matcher, groups of copies.
std::vector<std::pair<QString, std::vector<Json>>> naiveGroups(const DrugDataSet& drugs, const QString& query,
                                                               const SearchMode& mode) {
    const DrugDataSetInfo& info = drugDataSetInfo(drugs.country);
    const MatcherVariant variant = info.variant;
    const searchmode::Normalize normalize = [variant](const QString& s) {
        return normalizeFor(variant, s);
    };
    const auto matches = [&](const QString& text) {
        return flexibleMatch(variant, text, query);
    };
    std::vector<std::pair<QString, std::vector<Json>>> groups;
    std::map<QString, size_t> at;
    for (const Json& record : plainRecords().at(&drugs)) {
        if (!searchmode::recordMatches(record, mode, info.fields, matches,
                                       StartTest::LowerFieldNormalizedQuery, query, normalize))
            continue;
        QString key = searchmode::fieldText(record, mode.generalSearch ? info.nameField
                                                                       : mode.dropdownValue.toStdString());
        if (key.isNull())
            key = QStringLiteral("Unknown");
        const auto [it, added] = at.emplace(key, groups.size());
        if (added)
            groups.push_back({key, {}});
        groups[it->second].second.push_back(record);
    }
    return groups;
}

SearchMode modeOf(const Case& c, DrugCountry country) {
    return {c.general, QString::fromLatin1(country == DrugCountry::Egypt ? c.egyptField : c.saudiField),
            true};
}

// The same groups both ways, or the figures mean nothing.
bool sameGroups(const DrugSearchResult& fast,
                const std::vector<std::pair<QString, std::vector<Json>>>& slow) {
    if (fast.size() != int(slow.size()))
        return false;
    for (int g = 0; g < fast.size(); ++g) {
        if (QString::fromUtf8(fast.drugs->index->keyText(fast.groups.keys[size_t(g)])) !=
                slow[size_t(g)].first ||
            fast.groups.group(g).size() != slow[size_t(g)].second.size())
            return false;
    }
    return true;
}

void search(benchmark::State& state, DrugCountry country, bool indexed) {
    const Case& c = cases[state.range(0)];
    const DrugDataSetPtr drugs = generatedSet(country, int(state.range(1)));
    const SearchMode mode = modeOf(c, country);
    const QString typed = QString::fromLatin1(c.query);
    if (indexed && !sameGroups(_staticPerformSearch({drugs, normalizeDrugQuery(typed), mode}),
                               naiveGroups(*drugs, normalizeDrugQuery(typed), mode))) {
        state.SkipWithError("the index found other groups than the plain way");
        return;
    }
    size_t groups = 0;
    for (auto _ : state) {
        // Egypt starts from the query normalised before the pause; a Saudi keystroke normalises it.
        const QString query = normalizeDrugQuery(typed);
        if (indexed) {
            // Up to the rows the result list shows: the groups whose first record has the chooser's field.
            const DrugSearchResult result = _staticPerformSearch({drugs, query, mode});
            const std::vector<int> rows = visibleGroups(result, mode.dropdownValue);
            groups = size_t(result.size());
            benchmark::DoNotOptimize(rows.data());
        } else {
            const auto result = naiveGroups(*drugs, query, mode);
            groups = result.size();
            benchmark::DoNotOptimize(result.data());
        }
    }
    state.counters["groups"] = double(groups);
    state.SetLabel(std::string(c.query) + (c.general ? " (general)" : " (field, Start)"));
}

void egyptSearchIndexed(benchmark::State& state) {
    search(state, DrugCountry::Egypt, true);
}
void egyptSearchNaive(benchmark::State& state) {
    search(state, DrugCountry::Egypt, false);
}
void saudiKeystrokeIndexed(benchmark::State& state) {
    search(state, DrugCountry::Saudi, true);
}
void saudiKeystrokeNaive(benchmark::State& state) {
    search(state, DrugCountry::Saudi, false);
}

// The plain way: a pass over the records comparing the JSON values, the matches copied into the list.
std::vector<Json> naiveSameValue(const DrugDataSet& drugs, const Json& shown, const std::string& field) {
    std::vector<Json> found;
    const auto it = shown.find(field);
    if (it == shown.end() || it->is_null())
        return found;
    const Json& value = *it;
    for (const Json& r : plainRecords().at(&drugs)) {
        const auto other = r.find(field);
        if (other != r.end() && *other == value && r.value("Name", Json()) != shown.value("Name", Json()))
            found.push_back(r);
    }
    return found;
}

void detailsLists(benchmark::State& state) {
    const DrugDataSetPtr drugs = generatedSet(DrugCountry::Egypt, int(state.range(1)));
    const Json shown = egyptDetailsRecord(drugs->records[size_t(drugs->records.size() / 2)]);
    const bool indexed = state.range(0) == 1;
    size_t found = 0;
    for (auto _ : state) {
        if (indexed) {
            const std::vector<int> alternatives = drugAlternatives(*drugs, shown);
            const std::vector<int> similar = similarDrugs(*drugs, shown);
            found = alternatives.size() + similar.size();
        } else {
            const std::vector<Json> alternatives = naiveSameValue(*drugs, shown, "Active_Ingredient");
            const std::vector<Json> similar = naiveSameValue(*drugs, shown, "Category");
            found = alternatives.size() + similar.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
    state.SetLabel(indexed ? "index" : "plain");
}

void caseArgs(benchmark::internal::Benchmark* b) {
    for (int count : {25000, 250000}) {
        for (int k = 0; k < int(std::size(cases)); ++k)
            b->Args({k, count});
    }
}

void detailsArgs(benchmark::internal::Benchmark* b) {
    for (int count : {25000, 250000}) {
        b->Args({1, count});
        b->Args({0, count});
    }
}

} // namespace

BENCHMARK(egyptSearchIndexed)->Apply(caseArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(egyptSearchNaive)->Apply(caseArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(saudiKeystrokeIndexed)->Apply(caseArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(saudiKeystrokeNaive)->Apply(caseArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(detailsLists)->Apply(detailsArgs)->Unit(benchmark::kMicrosecond);
