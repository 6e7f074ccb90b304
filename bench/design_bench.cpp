// The pole-pole sensitivities of every electrode pair on every cell of the
// design grid, on all cores: the first step of every optimised design.
#include "design/design.h"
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

// The whole design from nothing: sensitivities, the full set's resolution,
// the dipole-dipole base, the greedy additions up to the target, and the
// qualities of the design, its base and dipole-dipole of the same count.
void BM_Design(benchmark::State& state) {
    TDesignOptions options;
    options.Target = static_cast<int>(state.range(1));
    TDesignResult result;
    for (auto _ : state)
        result = Design(static_cast<int>(state.range(0)), options);
    state.counters["quality"] = result.FinalQuality;
    state.counters["dd_quality"] = result.DipoleDipoleQuality;
}

BENCHMARK(BM_Design)
    ->Args({48, 510})
    ->Args({64, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Minutes per run: started on its own with --benchmark_filter=BM_DesignLong.
void BM_DesignLong(benchmark::State& state) {
    BM_Design(state);
}

BENCHMARK(BM_DesignLong)
    ->Args({96, 2000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// A grid of lines x per-line electrodes, lines one spacing apart: the voxel
// sensitivities, the full set's resolution and the greedy up to the target
// (0: twice the base).
void BM_GridDesign(benchmark::State& state) {
    TDesignOptions options;
    options.Target = static_cast<int>(state.range(2));
    TDesignResult result;
    for (auto _ : state)
        result =
            Design(GridSurvey(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))),
                   options);
    state.counters["readings"] = static_cast<double>(result.Quadripoles.size());
    state.counters["base_quality"] = result.BaseQuality;
    state.counters["quality"] = result.FinalQuality;
    state.counters["dd_quality"] = result.DipoleDipoleQuality;
}

BENCHMARK(BM_GridDesign)
    ->Args({6, 8, 0})
    ->Args({4, 24, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// About a minute per run: started on its own with
// --benchmark_filter=BM_GridDesignLong.
void BM_GridDesignLong(benchmark::State& state) {
    BM_GridDesign(state);
}

BENCHMARK(BM_GridDesignLong)
    ->Args({8, 12, 2000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
