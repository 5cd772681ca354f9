// Parsing one large JSON object keyed by name, as the interaction database and the calculator,
// prescription and mind-map files are: the time must grow with the number of members, not its square.

#include "core/json/jsonutil.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace tolvanex;

namespace {

std::string largeObject(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) {
        if (i)
            text += ',';
        text += "\"Drug name " + std::to_string(i) +
                "\":{\"severity\":\"moderate\",\"n\":" + std::to_string(i) + "}";
    }
    return text + "}";
}

void parseLargeObject(benchmark::State& state) {
    const std::string text = largeObject(int(state.range(0)));
    for (auto _ : state) {
        Json object = json::parse(text);
        benchmark::DoNotOptimize(object);
    }
    state.SetLabel("members in file order, indexed by key");
}

void lookUpInLargeObject(benchmark::State& state) {
    const int members = int(state.range(0));
    const Json object = json::parse(largeObject(members));
    int i = 0;
    for (auto _ : state) {
        const auto it = object.find("Drug name " + std::to_string(i));
        benchmark::DoNotOptimize(it);
        i = (i + 7919) % members;
    }
}

} // namespace

BENCHMARK(parseLargeObject)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(lookUpInLargeObject)->Arg(100000)->Arg(200000);
