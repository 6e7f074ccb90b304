/*
 * Checks FieldTime and the texts around it. Per injection the estimate is the overhead plus stacks
 * times a cycle; the cycle is the acquisition time in ms over 1000, times the resistivity or IP
 * factor, picked by the mode flag. FieldTime gives one figure for the minimum and one for the
 * maximum stack count. DurationText turns that pair into one rounded range, and the basis, model
 * and problem texts name and check the inputs.
 */
#include "common/field_time.h"

#include <gtest/gtest.h>

namespace {

// Expected figures are worked from the formula in each case's comment. A StackMax below StackMin
// is raised to it, negative stacks count as zero, and zero injections give zero.
TEST(FieldTime, FollowsTheModelByHand) {
    const TFieldTimeModel defaults;
    const struct {
        const char* name;
        long long injections;
        TAcquisition acquisition;
        TFieldTimeModel model;
        double low, high;
    } cases[] = {
        // 100 × (0.5 + 3 × 2) and 100 × (0.5 + 6 × 2)
        {"resistivity, defaults", 100, {1000, 3, 6, false}, defaults, 650, 1250},
        // cycle 2 s × 4 = 8 s: 100 × (0.5 + 24) and 100 × (0.5 + 48)
        {"IP doubles the cycle", 100, {2000, 3, 6, true}, defaults, 2450, 4850},
        // cycle 0.25 × 4 = 1 s, no overhead
        {"short IP, one stack", 10, {250, 1, 1, true}, {0, 2, 4}, 10, 10},
        // cycle 0.5 × 2 = 1 s: 1000 × (1 + 2) and 1000 × (1 + 4)
        {"overhead of a second", 1000, {500, 2, 4, false}, {1, 2, 4}, 3000, 5000},
        // cycle 1 × 2.5: 3 × (0.2 + 10)
        {"own resistivity factor", 3, {1000, 4, 4, false}, {0.2f, 2.5f, 4}, 30.6, 30.6},
        // the IP factor is not used in resistivity mode and the other way round
        {"own IP factor", 2, {1000, 1, 2, true}, {0, 9, 3}, 6, 12},
        {"StackMax below StackMin is StackMin", 10, {1000, 5, 2, false}, {0, 2, 4}, 100, 100},
        {"negative stacks count as none", 10, {1000, -1, -1, false}, defaults, 5, 5},
        {"no injection", 0, {1000, 3, 6, false}, defaults, 0, 0},
    };
    // The 1e-4 tolerance absorbs float rounding from factors such as 0.2f and 2.5f. The case name
    // in the message tells which case failed.
    for (const auto& c : cases) {
        const TFieldTime time = FieldTime(c.injections, c.acquisition, c.model);
        EXPECT_NEAR(time.WithStackMin, c.low, 1e-4) << c.name;
        EXPECT_NEAR(time.WithStackMax, c.high, 1e-4) << c.name;
    }
}

// The unit follows the rounded higher figure and both figures are written in it. 100 and 119.5 s
// become 2 and 2 min, which merge into one figure. 7170 s is 119.5 min and so moves to hours,
// giving 1-2 h. Hours keep at most one decimal, so 12500 s reads 3.5 h.
TEST(FieldTime, TextPicksOneUnitAndRoundsToIt) {
    const struct {
        double low, high;
        const char* text;
    } cases[] = {
        {650, 1250, "11-21 min"},
        {2450, 4850, "41-81 min"},
        {10, 10, "10 s"},
        {0, 0, "0 s"},
        {59.4, 59.6, "59-60 s"},
        {100, 119.4, "100-119 s"},
        // 119.5 s rounds to two minutes: both figures in minutes then
        {100, 119.5, "2 min"},
        {3600, 7169, "60-119 min"},
        {3600, 7170, "1-2 h"},
        {12500, 24500, "3.5-6.8 h"},
        {5400, 9000, "1.5-2.5 h"},
        // equal once rounded: one figure
        {3000, 3010, "50 min"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationText({c.low, c.high}), c.text) << c.low << " " << c.high;
}

// A single stack count prints once. The cycle is shown with its derivation, so 250 ms x 2.5 gives
// the 0.625 s figure.
TEST(FieldTime, TextsNameEveryValueTheFiguresRestOn) {
    EXPECT_EQ(FieldTimeBasisText({1000, 3, 6, false}, {}),
              "0.5 s per injection + 3-6 stacks x 2 s (1000 ms x 2, Rho)");
    EXPECT_EQ(FieldTimeBasisText({250, 4, 4, true}, {0.1f, 2, 2.5f}),
              "0.1 s per injection + 4 stacks x 0.625 s (250 ms x 2.5, Rho and Ip)");
    EXPECT_EQ(FieldTimeModelText({0.3f, 2.2f, 4}),
              "0.3 s per injection, cycle Time x 2.2 (Rho), Time x 4 (Rho and Ip)");
}

// An empty string means the model is in range, and the bounds are inclusive: 0, 1, 20 and 60 all
// pass. Otherwise the text names the field, its range and the offending value, NaN included.
TEST(FieldTime, ModelOutsideItsRangesIsNamed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        TFieldTimeModel model;
        const char* problem;
    } cases[] = {
        {{}, ""},
        {{0, 1, 20}, ""},
        {{60, 20, 1}, ""},
        {{-0.5f, 2, 4}, "The overhead per injection (s) must be between 0 and 60, not -0.5"},
        {{61, 2, 4}, "The overhead per injection (s) must be between 0 and 60, not 61"},
        {{0.5f, 0.5f, 4}, "The resistivity cycle factor must be between 1 and 20, not 0.5"},
        {{0.5f, 2, 21}, "The IP cycle factor must be between 1 and 20, not 21"},
        {{nan, 2, 4}, "The overhead per injection (s) must be between 0 and 60, not nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldTimeModelProblem(c.model), c.problem);
}

} // namespace
