#include "files/exports.h"
#include "model/geometry.h"
#include "optimizer/load_sequence.h"
#include "optimizer/optimize_sequence.h"
#include "optimizer/recording_ui.h"
#include "optimizer/rest_order.h"
#include "optimizer/segmentation.h"
#include "planning/reciprocal.h"
#include "planning/sequence_field_time.h"
#include "support/grid_sequence.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>

// The field work planned for a grid: the optimizer's injections, the field
// time, the reciprocal sequence and the rest order for IP all take a grid's
// readings as they take a line's.

namespace {

// 4 lines of 8, 2 m apart, dipole-dipole levels 1-3 with readings across the
// lines and between neighbouring lines.
std::unique_ptr<TSequence> Grid() {
    grid_fixture::TGridSetup setup;
    setup.shape = {4, 8, 2.0f, TGridLayout::Parallel};
    return grid_fixture::MakeGrid("GRID", setup);
}

// A reading as the optimizer may write it: either current electrode first,
// either potential electrode first.
using TReadingKey = std::array<std::string, 4>;

TReadingKey KeyOf(std::string a, std::string b, std::string m, std::string n) {
    if (b < a) std::swap(a, b);
    if (n < m) std::swap(m, n);
    return {a, b, m, n};
}

TReadingKey KeyOf(const TQuadripole& q) {
    return KeyOf(std::to_string(q.A), std::to_string(q.B), std::to_string(q.M),
                 std::to_string(q.N));
}

struct TRun {
    TOptimizerState state;
    TRecordingUi ui;
};

// Braidor on the grid's spreadsheet export, the file a crew hands it.
void Optimize(const TSequence& s, const TOptimizerOptions& options, TRun& run) {
    const TTempFolder folder;
    ASSERT_TRUE(ExportSpreadsheet(s, folder.Path(), "GRID", "\t"));
    ASSERT_TRUE(LoadSequence(run.state, folder / "GRID.txt", options, run.ui));
    ASSERT_EQ(OptimizeSequence(run.state, options, run.ui).End, TRunEnd::Finished);
}

// The injection each line written lies in, cut by the chaining rule.
std::vector<int> InjectionOfLines(const TOptimizerState& state) {
    std::vector<int> injection(state.OptimizedLines.size());
    const auto spans = CutInjections(state.OptimizedLines, state.ChannelCount);
    for (std::size_t i = 0; i < spans.size(); ++i)
        std::fill(injection.begin() + spans[i].Begin, injection.begin() + spans[i].End, int(i));
    return injection;
}

// Every reading of the grid is written once, and nothing else but dummies.
void ExpectEachReadingOnce(const TSequence& s, const std::vector<TOptimizedLine>& lines) {
    std::multiset<TReadingKey> left;
    for (int i = 0; i < s.NbQuadripole; ++i)
        left.insert(KeyOf(s.Quadripoles[i]));
    for (const TOptimizedLine& line : lines) {
        if (line.Dummy) continue;
        const auto found = left.find(KeyOf(line.Quad.A, line.Quad.B, line.Quad.M, line.Quad.N));
        ASSERT_NE(found, left.end()) << line.Quad.A << " " << line.Quad.B << " " << line.Quad.M
                                     << " " << line.Quad.N << " written twice or never read";
        left.erase(found);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " readings not written";
}

TEST(GridPlanning, BraidorWritesEveryReadingOnceAndGroupsEachCurrentDipolesBetweenLineReadings) {
    const auto grid = Grid();
    const TGridCounts counts = CountGridReadings(*grid);
    ASSERT_GT(counts.Between, 0);
    ASSERT_GT(counts.Across, 0);
    TRun run;
    Optimize(*grid, {.Channels = 10}, run);

    ExpectEachReadingOnce(*grid, run.state.OptimizedLines);
    // The between-line readings of one current dipole on one other line chain
    // along that line: one injection takes them all.
    const std::vector<int> injection = InjectionOfLines(run.state);
    std::map<std::pair<TReadingKey, float>, std::set<int>> injectionsOfGroup;
    for (std::size_t i = 0; i < run.state.OptimizedLines.size(); ++i) {
        const TQuad& q = run.state.OptimizedLines[i].Quad;
        const TElectrode& a = grid->Electrodes[std::stoi(q.A)];
        const TElectrode& b = grid->Electrodes[std::stoi(q.B)];
        const TElectrode& m = grid->Electrodes[std::stoi(q.M)];
        const bool between = a.Y == b.Y && m.Y != a.Y;
        if (run.state.OptimizedLines[i].Dummy || !between) continue;
        injectionsOfGroup[{KeyOf(q.A, q.B, "", ""), m.Y}].insert(injection[i]);
    }
    ASSERT_FALSE(injectionsOfGroup.empty());
    for (const auto& [group, injections] : injectionsOfGroup)
        EXPECT_EQ(injections.size(), 1u) << "current " << group.first[0] << " " << group.first[1]
                                         << ", potential on the line at Y " << group.second;
    EXPECT_LT(run.state.OptimizedInjectionCount, counts.Total() / 2);
}

TEST(GridPlanning, TheFieldTimeCountsTheOptimizersInjections) {
    const auto grid = Grid();
    TRun run;
    Optimize(*grid, {.Channels = 10}, run);

    const TSequenceInjections injections = SequenceInjections(*grid, 10);
    EXPECT_FALSE(injections.Ungroupable);
    EXPECT_EQ(injections.Quadripoles, grid->NbQuadripole);
    EXPECT_EQ(injections.Grouped, run.state.OptimizedInjectionCount);
    const TFieldTimeModel model;
    EXPECT_LT(ReceiverTime(injections, model).WithStackMax,
              SingleChannelTime(injections, model).WithStackMax);
}

TEST(GridPlanning, TheReciprocalSwapsEveryReadingOnTheSameGrid) {
    const auto grid = Grid();
    const auto reciprocal = MakeReciprocal(*grid);

    EXPECT_EQ(reciprocal->Title(), "GRID_R");
    EXPECT_EQ(std::memcmp(reciprocal->Electrodes, grid->Electrodes, sizeof grid->Electrodes), 0);
    EXPECT_EQ(GridText(*reciprocal), GridText(*grid));
    ASSERT_EQ(reciprocal->NbQuadripole, grid->NbQuadripole);
    for (int i = 0; i < grid->NbQuadripole; ++i) {
        const TQuadripole& q = grid->Quadripoles[i];
        const TQuadripole& r = reciprocal->Quadripoles[i];
        EXPECT_EQ((std::array{r.A, r.B, r.M, r.N}), (std::array{q.M, q.N, q.A, q.B})) << i;
        EXPECT_EQ(GeometricFactorOf(*reciprocal, r), GeometricFactorOf(*grid, q)) << i;
    }
    const TGridCounts counts = CountGridReadings(*reciprocal), before = CountGridReadings(*grid);
    EXPECT_EQ((std::array{counts.Along, counts.Across, counts.Between}),
              (std::array{before.Along, before.Across, before.Between}));
    EXPECT_EQ(ReciprocalNote(*reciprocal), "");
}

// An IP grid: the rest order moves whole injections, so every reading is
// still written once, and it leaves fewer readings on a resting electrode.
TEST(GridPlanning, TheRestOrderKeepsEveryReadingAndRestsTheElectrodes) {
    auto grid = Grid();
    grid->Mode = 1;
    TRun plain, rested;
    Optimize(*grid, {.Channels = 10}, plain);
    Optimize(*grid, {.Channels = 10, .RestAfterCurrent = 3}, rested);

    ASSERT_TRUE(rested.state.RestCounts);
    const TRestCounts counts = *rested.state.RestCounts;
    EXPECT_EQ(counts.Before, CountRestBreaks(plain.state.OptimizedLines, 10, 3));
    EXPECT_EQ(counts.After, CountRestBreaks(rested.state.OptimizedLines, 10, 3));
    EXPECT_LT(counts.After, counts.Before);
    ExpectEachReadingOnce(*grid, rested.state.OptimizedLines);
    EXPECT_EQ(rested.state.OptimizedInjectionCount, plain.state.OptimizedInjectionCount);
}

} // namespace
