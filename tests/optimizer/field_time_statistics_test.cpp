/*
 * Tests reading acquisition settings from a sequence file's description lines and the field-time
 * estimates built from them. ReadHeaderAcquisition returns an optional TAcquisition together with
 * the keys it could not use. FieldTimeStatistics reads those settings from the state's output
 * lines and applies them to the original quadripole count and the optimized injection count. It
 * returns range texts, a basis text and optional times in seconds.
 */
#include "optimizer/field_time_statistics.h"

#include <gtest/gtest.h>

namespace {

using TLines = std::vector<std::string>;

// Key and value may be split by a comma, a space or a tab, and reading stops at the "#" column
// header. Missing lists unusable keys in the order Time, StackMin, StackMax, Mode, and Acquisition
// is set only when that list is empty. A time of 0, a negative StackMin or a mode other than "Rho"
// or "Rho and Ip" counts as missing. The first line of a repeated key wins.
TEST(HeaderAcquisition, ReadsTheDescriptionBlockWithAnySeparator) {
    const struct {
        const char* name;
        TLines lines;
        std::optional<TAcquisition> read;
        TLines missing;
    } cases[] = {
        {"comma",
         {"Version,1", "Name,Line1", "StackMin,3", "StackMax,6", "Time,1000", "Mode,Rho",
          "#,A,B,M,N"},
         TAcquisition{1000, 3, 6, false},
         {}},
        {"space, IP",
         {"StackMin 2", "StackMax 4", "Time 250", "Mode Rho and Ip"},
         TAcquisition{250, 2, 4, true},
         {}},
        {"tab",
         {"Time\t2000", "StackMin\t1", "StackMax\t1", "Mode\tRho and Ip"},
         TAcquisition{2000, 1, 1, true},
         {}},
        {"no block", {"#,A,B,M,N"}, std::nullopt, {"Time", "StackMin", "StackMax", "Mode"}},
        {"values that are not the maker's",
         {"Time,fast", "StackMin,-1", "StackMax,6", "Mode,Ip"},
         std::nullopt,
         {"Time", "StackMin", "Mode"}},
        {"no injection time",
         {"Time,0", "StackMin,1", "StackMax,1", "Mode,Rho"},
         std::nullopt,
         {"Time"}},
        // quadripole lines are no description
        {"after the column header",
         {"Time,1000", "StackMin,3", "#,A,B,M,N", "StackMax,6", "Mode,Rho"},
         std::nullopt,
         {"StackMax", "Mode"}},
        {"the first line of a key counts",
         {"Time,500", "Time,2000", "StackMin,3", "StackMax,6", "Mode,Rho"},
         TAcquisition{500, 3, 6, false},
         {}},
    };
    for (const auto& c : cases) {
        const THeaderAcquisition header = ReadHeaderAcquisition(c.lines);
        EXPECT_EQ(header.Missing, c.missing) << c.name;
        // Asserting on presence first keeps the dereferences below from touching an empty
        // optional.
        ASSERT_EQ(header.Acquisition.has_value(), c.read.has_value()) << c.name;
        if (!c.read) continue;
        EXPECT_EQ(header.Acquisition->TimeMs, c.read->TimeMs) << c.name;
        EXPECT_EQ(header.Acquisition->StackMin, c.read->StackMin) << c.name;
        EXPECT_EQ(header.Acquisition->StackMax, c.read->StackMax) << c.name;
        EXPECT_EQ(header.Acquisition->Ip, c.read->Ip) << c.name;
    }
}

// The basis trace works like this: 500 ms × 2 makes a 1 s cycle, and each injection costs 0.5 s
// plus one cycle per stack. That gives 4.5 s and 8.5 s per injection. For 1000 quadripoles this is
// 4500 s ≈ 1.25 h, shown as 1.3, and 8500 s ≈ 2.36 h. For 200 injections it is 900 s = 15 min and
// 1700 s ≈ 28 min.
TEST(FieldTimeStatistics, OneInjectionPerQuadripoleBeforeAndTheRunsAfter) {
    TOptimizerState state;
    state.OutputLines = {"Time,500", "StackMin,4", "StackMax,8", "Mode,Rho", "#,A,B,M,N"};
    EXPECT_EQ(FieldTimeStatistics(state).Original, ""); // nothing loaded
    // a cycle of 1 s: 1000 × 4.5 and 1000 × 8.5 s, then 200 × 4.5 and 200 × 8.5 s
    state.OriginalQuadCount = 1000;
    TFieldTimeStatistics statistics = FieldTimeStatistics(state);
    EXPECT_EQ(statistics.Original, "1.3-2.4 h"); // 4500 s and 8500 s
    EXPECT_EQ(statistics.Optimized, "");
    // Optimized stays empty until an optimized injection count is set.
    state.OptimizedInjectionCount = 200;
    statistics = FieldTimeStatistics(state);
    EXPECT_EQ(statistics.Optimized, "15-28 min");
    ASSERT_TRUE(statistics.OptimizedTime);
    EXPECT_DOUBLE_EQ(statistics.OptimizedTime->WithStackMax, 1700);
    EXPECT_EQ(statistics.Basis, "0.5 s per injection + 4-8 stacks x 1 s (500 ms x 2, Rho)");
    // another model
    EXPECT_EQ(FieldTimeStatistics(state, {0, 3, 4}).Optimized, "20-40 min");

    // With three keys missing, both estimates become the same "unknown" text naming them, and no
    // numeric time or basis is given.
    state.OutputLines = {"Time,500", "#,A,B,M,N"};
    statistics = FieldTimeStatistics(state);
    EXPECT_EQ(statistics.Original, "unknown (the file gives no StackMin, StackMax, Mode)");
    EXPECT_EQ(statistics.Optimized, statistics.Original);
    EXPECT_EQ(statistics.Basis, "");
    EXPECT_FALSE(statistics.OriginalTime);
}

} // namespace
