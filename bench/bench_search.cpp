// One drug-search query over the four searched fields: the normalised index against the plain matcher,
// which normalises every field again on every query. Both must find the same records.

#include "core/json/jsonutil.h"
#include "core/text/searchindex.h"
#include "core/text/textmatcher.h"
#include "drugdataset.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <vector>

using namespace tolvanex;

namespace {

// Both benchmarks take a query's position in this array and a record count, and draw on one cached
// fixture per count, which holds the built index beside the raw field texts it is measured
// against. The indexed run first compares its hits with the plain scan and gives up on a mismatch,
// so its times stand only for equal results.
const char* const queries[] = {"p", "para", "paracetmol", "amox clav", "zzzz"};

struct Fixture {
    std::shared_ptr<const SearchIndex> index;
    std::vector<QString> raw; // record r, field f at r * 4 + f
    int recordCount = 0;
};

// Builds the data for a count on first use and keeps it for the process's life. Map nodes do not
// move, so references handed out earlier stay valid when another count is added.
const Fixture& fixture(int count) {
    static std::map<int, Fixture> fixtures;
    if (const auto it = fixtures.find(count); it != fixtures.end())
        return it->second;
    const Json records = bench::generateDrugRecords(count);
    Fixture f;
    f.index = SearchIndex::build(MatcherVariant::DrugSearch, records, bench::searchedFields());
    f.recordCount = count;
    for (const Json& record : records) {
        for (const std::string& name : bench::searchedFields())
            f.raw.push_back(json::displayText(record[name]));
    }
    return fixtures.emplace(count, std::move(f)).first->second;
}

std::vector<int> naiveSearch(const Fixture& f, const QString& query) {
    std::vector<int> hits;
    const size_t fields = bench::searchedFields().size();
    for (int r = 0; r < f.recordCount; ++r) {
        for (size_t k = 0; k < fields; ++k) {
            // With four fields, record 2's field 1 is at 2 * 4 + 1 = 9.
            if (_staticIsFlexibleMatch(f.raw[size_t(r) * fields + k], query)) {
                hits.push_back(r);
                // One matching field is enough; going on could list the record twice and break the
                // comparison with the index, which also depends on the ascending order.
                break;
            }
        }
    }
    return hits;
}

const std::vector<int> allFields = {0, 1, 2, 3};

void searchIndexed(benchmark::State& state) {
    const Fixture& f = fixture(int(state.range(1)));
    const QString query = QString::fromLatin1(queries[state.range(0)]);
    const std::vector<int> expected = naiveSearch(f, query);
    if (f.index->search(query, allFields) != expected) {
        state.SkipWithError("the index found other records than the plain matcher");
        return;
    }
    for (auto _ : state) {
        // Prepared inside the loop so that each timed pass pays for the query's preparation too.
        const auto prepared = f.index->prepare(query);
        benchmark::DoNotOptimize(f.index->search(prepared, allFields));
    }
    state.counters["hits"] = double(expected.size());
    state.SetLabel(queries[state.range(0)]);
}

void searchNaive(benchmark::State& state) {
    const Fixture& f = fixture(int(state.range(1)));
    const QString query = QString::fromLatin1(queries[state.range(0)]);
    size_t hits = 0;
    for (auto _ : state) {
        const auto found = naiveSearch(f, query);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = double(hits);
    state.SetLabel(queries[state.range(0)]);
}

// Registers five queries at two sizes, ten runs per benchmark: range(0) is the query's position,
// range(1) the record count.
void queryArgs(benchmark::internal::Benchmark* b) {
    for (int count : {25000, 250000}) {
        for (int q = 0; q < int(std::size(queries)); ++q)
            b->Args({q, count});
    }
}

} // namespace

BENCHMARK(searchIndexed)->Apply(queryArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(searchNaive)->Apply(queryArgs)->Unit(benchmark::kMicrosecond);
