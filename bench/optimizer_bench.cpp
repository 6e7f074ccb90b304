// The optimizer's grouping, indexed against the literal rescanning one, on
// 16000-line files in the usual layouts, in generation order and shuffled;
// and a whole 160000-line run: reading, grouping, statistics, both files.
// Then the rest after current: readings on a resting electrode before and
// after reordering, and the time the reordering takes.
#include "optimizer/grouping.h"
#include "optimizer/load_sequence.h"
#include "optimizer/optimize_sequence.h"
#include "optimizer/rest_order.h"
#include "optimizer/segmentation.h"
#include "optimizer/unattended_ui.h"
#include "tests/optimizer/literal_grouping.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

enum TLayout { DipoleDipole, WennerSchlumberger, PoleDipole };

// Electrode positions of one quadripole for spacing a, level n, first
// electrode i, as a sequence maker lays them out.
std::string Quadripole(TLayout layout, int a, int n, int i) {
    const auto text = [](int e) { return std::to_string(e); };
    switch (layout) {
    case DipoleDipole:
        return text(i) + "\t" + text(i + a) + "\t" + text(i + a + n * a) + "\t" +
               text(i + 2 * a + n * a);
    case WennerSchlumberger:
        return text(i) + "\t" + text(i + 2 * n * a + a) + "\t" + text(i + n * a) + "\t" +
               text(i + n * a + a);
    case PoleDipole:
        return text(i) + "\tI\t" + text(i + n * a) + "\t" + text(i + n * a + a);
    }
    return {};
}

// Up to `count` lines, spacings a = 1, 2... and levels 1 to 8, as long as
// the line has room for them.
std::vector<std::string> QuadripoleLines(TLayout layout, int count, int electrodes) {
    std::vector<std::string> lines;
    for (int a = 1; static_cast<int>(lines.size()) < count && 4 * a <= electrodes; ++a)
        for (int n = 1; n <= 8; ++n)
            for (int i = 1; i + (2 * n + 2) * a <= electrodes; ++i)
                if (static_cast<int>(lines.size()) < count)
                    lines.push_back(std::to_string(lines.size() + 1) + "\t" +
                                    Quadripole(layout, a, n, i));
    return lines;
}

fs::path SequenceFile(TLayout layout, int count, bool shuffled, int electrodes = 0) {
    const fs::path folder =
        fs::temp_directory_path() / ("braidor-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    if (electrodes == 0) electrodes = count > 20000 ? 1999 : 400;
    std::vector<std::string> lines = QuadripoleLines(layout, count, electrodes);
    if (shuffled) std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
    const fs::path path =
        folder / ("seq" + std::to_string(layout) + "-" + std::to_string(count) + "-" +
                  std::to_string(electrodes) + (shuffled ? "s" : "") + ".txt");
    std::ofstream out(path, std::ios::binary);
    out << "NbQuadripole\t" << lines.size() << "\r\n#\tA\tB\tM\tN\r\n";
    for (const std::string& line : lines)
        out << line << "\r\n";
    return path;
}

void Group(benchmark::State& state, TGrouping grouping) {
    const fs::path path = SequenceFile(TLayout(state.range(0)), 16000, state.range(1) != 0);
    TUnattendedUi ui;
    TOptimizerState loaded;
    if (!LoadSequence(loaded, path, {}, ui)) state.SkipWithError("load failed");
    loaded.GaugeMax = static_cast<int>(loaded.QuadLines.size());
    for (auto _ : state) {
        state.PauseTiming();
        TOptimizerState run = loaded;
        state.ResumeTiming();
        grouping(run, {}, ui);
        benchmark::DoNotOptimize(run.OptimizedLines.data());
    }
}

void BM_GroupIndexed(benchmark::State& state) {
    Group(state, GroupInjections);
}
void BM_GroupLiteral(benchmark::State& state) {
    Group(state, GroupInjectionsLiterally);
}

const std::vector<std::vector<int64_t>> Layouts = {{DipoleDipole, WennerSchlumberger, PoleDipole},
                                                   {0, 1}};
BENCHMARK(BM_GroupIndexed)->ArgsProduct(Layouts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupLiteral)->ArgsProduct(Layouts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WholeRun160000(benchmark::State& state) {
    const fs::path path = SequenceFile(TLayout(state.range(0)), 160000, state.range(1) != 0);
    TUnattendedUi ui;
    for (auto _ : state) {
        TOptimizerState run;
        if (!LoadSequence(run, path, {}, ui) ||
            OptimizeSequence(run, {}, ui).End != TRunEnd::Finished)
            state.SkipWithError("run failed");
    }
}
BENCHMARK(BM_WholeRun160000)->ArgsProduct(Layouts)->Unit(benchmark::kMillisecond)->UseRealTime();

// The grouping's lines of every quadripole up to level 8 on a line of
// `electrodes`, stopping at 16000 quadripoles.
TOptimizerState GroupedLines(TLayout layout, int electrodes, int channels, bool shuffled) {
    const fs::path path = SequenceFile(layout, 16000, shuffled, electrodes);
    TUnattendedUi ui;
    TOptimizerState state;
    const TOptimizerOptions options{.Channels = channels};
    if (LoadSequence(state, path, options, ui)) GroupInjections(state, options, ui);
    return state;
}

void BM_RestOrder(benchmark::State& state) {
    const TOptimizerState grouped =
        GroupedLines(TLayout(state.range(0)), static_cast<int>(state.range(1)),
                     static_cast<int>(state.range(2)), state.range(4) != 0);
    if (grouped.OptimizedLines.empty()) state.SkipWithError("load failed");
    const int rest = static_cast<int>(state.range(3));
    TRestCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<TOptimizedLine> lines = grouped.OptimizedLines;
        state.ResumeTiming();
        counts = OrderForRest(lines, grouped.ChannelCount, rest);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["quadripoles"] = static_cast<double>(grouped.OriginalQuadCount);
    state.counters["injections"] =
        static_cast<double>(CutInjections(grouped.OptimizedLines, grouped.ChannelCount).size());
    state.counters["before"] = counts.Before;
    state.counters["after"] = counts.After;
}
// Whole 48- and 96-electrode lines; then 16000 quadripoles on 400
// electrodes, in generation order and shuffled, for the time.
BENCHMARK(BM_RestOrder)
    ->ArgsProduct({{DipoleDipole, WennerSchlumberger}, {48, 96}, {4, 10}, {5, 10, 20}, {0}})
    ->ArgsProduct({{DipoleDipole, WennerSchlumberger}, {400}, {4, 10}, {20}, {0, 1}})
    ->ArgNames({"layout", "electrodes", "channels", "rest", "shuffled"})
    ->Unit(benchmark::kMillisecond);

} // namespace
