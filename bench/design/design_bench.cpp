// Speed of the design aids: the lightest adequate shape over the whole catalogue, for each
// tieback count (the four-level wall is the slowest and should stay well under 30 ms), and the
// earth pressure from the soil.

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

template <typename W>
void BM_LightestShape(benchmark::State& state) {
    const auto w = DefaultWall<W>();
    for (auto _ : state) {
        const ShapeSearchResult r = FindLightestShapes(*w);
        benchmark::DoNotOptimize(r.Adequate.data());
    }
    state.counters["shapes"] = Shapes().ShapesUS->Count();
}
BENCHMARK(BM_LightestShape<tTieback_Level1>)->Name("LightestShape/1 level")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightestShape<tTieback_Level2>)->Name("LightestShape/2 levels")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightestShape<tTieback_Level3>)->Name("LightestShape/3 levels")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightestShape<tTieback_Level4>)->Name("LightestShape/4 levels")->Unit(benchmark::kMillisecond);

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
