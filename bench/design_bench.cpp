// The pole-pole sensitivities of every electrode pair on every cell of the
// design grid, on all cores: the first step of every optimised design.
#include "design/sensitivity.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Sensitivities(benchmark::State& state) {
    const TDesignGrid grid = MakeDesignGrid(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PolePoleSensitivities(grid));
    state.counters["pairs"] = static_cast<double>(grid.Electrodes * (grid.Electrodes - 1) / 2);
    state.counters["cells"] = grid.Cells();
}

BENCHMARK(BM_Sensitivities)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->Arg(48)
    ->Arg(64)
    ->Arg(96)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
