// Speed of the design aids: the lightest adequate shape over the whole catalogue, for each
// tieback count on one thread and on one per core (the four-level wall is the slowest and should
// stay under 30 ms on one per core), and the earth pressure from the soil.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "levels.h"
#include "shape_database.h"
#include "shape_search.h"
#include "soil_pressure.h"

namespace {

const Catalogue& Shapes() {
    static const Catalogue cat = LoadCatalogue(
        (std::filesystem::canonical("/proc/self/exe").parent_path() / "data.dat").string());
    return cat;
}

template <typename W>
std::unique_ptr<W> DefaultWall() {
    auto w = std::make_unique<W>(true);
    w->SetShapes(1, Shapes().ShapesUS.get());
    w->SetShapes(2, Shapes().ShapesSI.get());
    return w;
}

// Argument: the threads of the search, 0 for one per core.
template <typename W>
void BM_LightestShape(benchmark::State& state) {
    const auto w = DefaultWall<W>();
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const ShapeSearchResult r = FindLightestShapes(*w, {}, threads);
        benchmark::DoNotOptimize(r.Adequate.data());
    }
    state.counters["shapes"] = Shapes().ShapesUS->Count();
}
#define SEARCH(W, NAME)                 \
    BENCHMARK(BM_LightestShape<W>)      \
        ->Name("LightestShape/" NAME)   \
        ->ArgName("threads")            \
        ->Arg(1)                        \
        ->Arg(0)                        \
        ->Unit(benchmark::kMillisecond) \
        ->UseRealTime()
SEARCH(tTieback_Level1, "1 level");
SEARCH(tTieback_Level2, "2 levels");
SEARCH(tTieback_Level3, "3 levels");
SEARCH(tTieback_Level4, "4 levels");

void BM_SoilPressure(benchmark::State& state) {
    auto w = DefaultWall<tTieback_Level4>();
    SoilInputs sand;
    sand.UnitWeight = 120;
    sand.FrictionAngle = 32;
    sand.Spacing = 8;
    sand.Surcharge = 250;
    for (auto _ : state) benchmark::DoNotOptimize(ApplySoilPressure(sand, *w).W);
}
BENCHMARK(BM_SoilPressure)->Name("SoilPressure/apply");

}  // namespace

BENCHMARK_MAIN();
