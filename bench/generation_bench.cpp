// Generation and the per-quadripole computations on the worst case of one
// sequence.
#include "bench_lines.h"
#include "model/electrode_locator.h"
#include "model/geometry.h"

#include <benchmark/benchmark.h>

namespace {

// Each iteration regenerates the same sequence from its settings; the counter reports the count
// left by the last run.
void BM_GenerateFullTable(benchmark::State& state) {
    auto s = FullTableLine();
    for (auto _ : state) {
        GenerateQuadripoles(*s, false);
        // Keeps the generation's effect from being treated as unused.
        benchmark::DoNotOptimize(s->NbQuadripole);
    }
    state.counters["quadripoles"] = s->NbQuadripole;
}
BENCHMARK(BM_GenerateFullTable)->Unit(benchmark::kMillisecond);

void BM_GeometricFactorAll(benchmark::State& state) {
    auto s = FullTableLine();
    GenerateQuadripoles(*s, false);
    for (auto _ : state) {
        // Summing the factors gives the loop a result to keep, so no call is dropped.
        long double sum = 0;
        for (int i = 0; i < s->NbQuadripole; ++i)
            sum += GeometricFactor(*s, i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GeometricFactorAll)->Unit(benchmark::kMicrosecond);

void BM_FactorAndDepthsAll(benchmark::State& state) {
    auto s = FullTableLine();
    GenerateQuadripoles(*s, false);
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < s->NbQuadripole; ++i) {
            const TQuadripole& q = s->Quadripoles[i];
            sum += static_cast<float>(GeometricFactor(*s, i));
            // Every view value from dvLevel to dvGeometricFactor inclusive, in the order the
            // enumeration gives them.
            for (int view = dvLevel; view <= dvGeometricFactor; ++view)
                sum += PseudoDepth(*s, q, view);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FactorAndDepthsAll)->Unit(benchmark::kMicrosecond);

// The search pattern of a deep dipole-dipole column: the hint lies past the
// electrode sought, so the table scan wraps round the line; the locator
// answers the same searches without the scan.
template <typename Find> void SearchColumn(benchmark::State& state, Find find) {
    auto s = FullTableLine();
    GenerateQuadripoles(*s, false);
    int hint = 0;
    for (auto _ : state) {
        // p runs 0, 7, ... 553, so 80 searches per iteration; for p = 0 the search is for x = 1
        // with hint 40, and the hint is reset before each search since the finder may move it.
        for (int p = 0; p < 560; p += 7) {
            hint = p + 40;
            benchmark::DoNotOptimize(find(*s, float(p + 1), hint));
        }
    }
}

void BM_FindElectrodeAtScan(benchmark::State& state) {
    SearchColumn(state, [](const TSequence& s, float x, int& hint) {
        return s.FindElectrodeAt(x, s.LineY, hint);
    });
}
BENCHMARK(BM_FindElectrodeAtScan)->Unit(benchmark::kMicrosecond);

void BM_FindElectrodeLocator(benchmark::State& state) {
    auto s = FullTableLine();
    GenerateQuadripoles(*s, false);
    // Built before the timed loop, so only Find is measured, over a table generated the same way
    // as the one SearchColumn searches.
    const TElectrodeLocator locator(*s);
    SearchColumn(state, [&](const TSequence& seq, float x, int& hint) {
        return locator.Find(x, seq.LineY, hint);
    });
}
BENCHMARK(BM_FindElectrodeLocator)->Unit(benchmark::kMicrosecond);

} // namespace
