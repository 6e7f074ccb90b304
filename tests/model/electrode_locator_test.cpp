#include "model/electrode_locator.h"
#include "model/generation.h"
#include "model/line_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using line_fixture::MakeCable;
using line_fixture::MakeLine;
using line_fixture::TLineSpec;

// Asks the locator and the scan the same question and expects the same
// answer: found or not, and the hint each leaves behind.
void ExpectSameAnswer(const TSequence& s, const TElectrodeLocator& locator, float x, float y,
                      int hint) {
    int scanHint = hint;
    int fastHint = hint;
    const bool scanFound = s.FindElectrodeAt(x, y, scanHint);
    const bool fastFound = locator.Find(x, y, fastHint);
    ASSERT_EQ(fastFound, scanFound) << "x " << x << " y " << y << " hint " << hint;
    ASSERT_EQ(fastHint, scanHint) << "x " << x << " y " << y << " hint " << hint;
}

// Hints of every kind the walk or a caller can pass: none, the remote slot,
// inside the cable's range, past its highest node, negative, any slot.
int RandomHint(std::mt19937& rng, const TSequence& s) {
    const int lowest = std::min(s.Cable.LowestNode(), 1999);
    const int highest = s.Cable.HighestNode();
    switch (std::uniform_int_distribution<int>(0, 6)(rng)) {
    case 0:
        return -1;
    case 1:
        return 0;
    case 2:
        return std::uniform_int_distribution<int>(lowest, std::max(lowest, highest))(rng);
    case 3:
        return std::uniform_int_distribution<int>(highest + 1, highest + 60)(rng);
    case 4:
        return std::uniform_int_distribution<int>(-9, -2)(rng);
    case 5:
        return s.FirstElectrode;
    default:
        return std::uniform_int_distribution<int>(0, 2100)(rng);
    }
}

// Points near electrodes (of any kind), anywhere along the line, and just
// past its end; off the line in Y now and then.
void RandomPoint(std::mt19937& rng, const TSequence& s, float minX, float& x, float& y) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
    case 0:
    case 1: {
        int slot = std::uniform_int_distribution<int>(0, 1999)(rng);
        while (s.Electrodes[slot].Kind == ekAbsent || s.Electrodes[slot].Kind == ekRemote)
            slot = std::uniform_int_distribution<int>(0, 1999)(rng);
        x = s.Electrodes[slot].X + (unit(rng) - 0.5f) * 0.04f;
        break;
    }
    case 2:
        x = minX - 0.05f + unit(rng) * (s.MaxX - minX + 0.1f);
        break;
    default:
        x = s.MaxX + unit(rng) * 0.015f;
        break;
    }
    static const float kOffsetsY[] = {0, 0, 0, 0.005f, -0.005f, -0.0099f, 0.02f, -0.02f, 0.011f};
    y = s.LineY + kOffsetsY[std::uniform_int_distribution<int>(0, 8)(rng)];
}

float LowestListedX(const TSequence& s) {
    float lowest = s.MaxX;
    for (const TElectrode& e : s.Electrodes)
        if (e.IsListed()) lowest = std::min(lowest, e.X);
    return lowest;
}

// Lines whose spacing is well under the match distance, so that a point
// reaches several electrodes and the hint decides which one is the answer.
struct TDenseLine {
    std::string name;
    TLineSpec line;
};

std::ostream& operator<<(std::ostream& out, const TDenseLine& c) {
    return out << c.name;
}

class LocatorOnLaidOutLineTest : public ::testing::TestWithParam<TDenseLine> {};

TEST_P(LocatorOnLaidOutLineTest, AnswersLikeTheScan) {
    auto s = MakeLine(GetParam().line);
    LayOutElectrodes(*s);
    const TElectrodeLocator locator(*s);
    const float minX = LowestListedX(*s);
    std::mt19937 rng(20240611);
    for (int i = 0; i < 20000; ++i) {
        float x, y;
        RandomPoint(rng, *s, minX, x, y);
        ExpectSameAnswer(*s, locator, x, y, RandomHint(rng, *s));
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LocatorOnLaidOutLineTest,
    ::testing::Values(
        TDenseLine{"FiveWithinReach", {.segments = {{1, 200, 0.003f}}, .spacing = {0.003f, 0, 0}}},
        // Electrodes 80 to 150 come first along X, then 1 to 60: slot order
        // and X order disagree.
        TDenseLine{"WrappedLine",
                   {.segments = {{1, 60, 0.004f}, {61, 150, 0.004f}},
                    .spacing = {0.004f, 0, 0},
                    .firstElectrode = 80}},
        TDenseLine{"GapsAndMixedSpacings",
                   {.segments = {{11, 50, 0.002f}, {71, 120, 0.005f}, {300, 340, 0.0015f}},
                    .spacing = {0.005f, 0, 0},
                    .firstElectrode = 20,
                    .y0 = 4.5f}},
        TDenseLine{"AwayFromOrigin",
                   {.segments = {{1, 400, 0.002f}},
                    .spacing = {0.002f, 0, 0},
                    .x0 = 1500.0f,
                    .y0 = -20.0f}}),
    [](const auto& info) { return info.param.name; });

// Electrode tables no layout would make: active slots outside the cable's
// node range, numbers that differ from their slot, X in no order at all, and
// (second case) active slots without a position, as a damaged record can
// hold in a slot that belongs to no segment: layout leaves such slots alone.
struct TArbitraryTables {
    std::string name;
    float shareWithoutPosition;
};

std::ostream& operator<<(std::ostream& out, const TArbitraryTables& c) {
    return out << c.name;
}

class LocatorOnArbitraryTableTest : public ::testing::TestWithParam<TArbitraryTables> {};

TEST_P(LocatorOnArbitraryTableTest, AnswersLikeTheScan) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto s = std::make_unique<TSequence>();
    const std::vector<std::vector<line_fixture::TSegmentSpec>> cables = {
        {{5, 40, 1}, {60, 90, 1}, {100, 130, 1}},
        {{1, 30, 1}},
        {{150, 199, 1}, {20, 60, 1}},
    };
    for (int table = 0; table < 150; ++table) {
        s->ChooseCableSet(MakeCable(cables[table % cables.size()]));
        for (int slot = 0; slot <= 210; ++slot) {
            TElectrode& e = s->Electrodes[slot];
            const int roll = std::uniform_int_distribution<int>(0, 9)(rng);
            e.Kind = static_cast<int16_t>(roll < 6 ? ekActive : roll - 6);
            e.Number = static_cast<int16_t>(unit(rng) < 0.9f ? slot : slot + 500);
            e.X = unit(rng) < GetParam().shareWithoutPosition ? std::nanf("") : unit(rng) * 0.1f;
            e.Y = unit(rng) < 0.8f ? 1.0f : 1.0f + (unit(rng) - 0.5f) * 0.04f;
            e.Z = 0;
        }
        s->MaxX = 0.03f + unit(rng) * 0.08f;
        s->LineY = 1.0f + (unit(rng) - 0.3f) * 0.02f;
        const TElectrodeLocator locator(*s);
        for (int i = 0; i < 300; ++i) {
            float x, y;
            RandomPoint(rng, *s, 0.0f, x, y);
            ExpectSameAnswer(*s, locator, x, y, RandomHint(rng, *s));
            if (HasFatalFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, LocatorOnArbitraryTableTest,
                         ::testing::Values(TArbitraryTables{"EveryElectrodePlaced", 0.0f},
                                           TArbitraryTables{"SomeElectrodesWithoutPosition",
                                                            0.05f}),
                         [](const auto& info) { return info.param.name; });

// Electrodes 1 to 10 at X 0, 0.004, ..., 0.036: a point reaches up to five.
struct TFindCase {
    std::string name;
    float x;
    float y;
    int hint;
    bool found;
    int hintAfter;
};

std::ostream& operator<<(std::ostream& out, const TFindCase& c) {
    return out << c.name;
}

class LocatorFindTest : public ::testing::TestWithParam<TFindCase> {};

TEST_P(LocatorFindTest, FindsFirstElectrodeFromHint) {
    const TFindCase& c = GetParam();
    auto s = MakeLine({.segments = {{1, 10, 0.004f}}, .spacing = {0.004f, 0, 0}});
    LayOutElectrodes(*s);
    const TElectrodeLocator locator(*s);
    int hint = c.hint;
    EXPECT_EQ(locator.Find(c.x, c.y, hint), c.found);
    EXPECT_EQ(hint, c.hintAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Points, LocatorFindTest,
    ::testing::Values(TFindCase{"NoHintStartsAtLowestNode", 0.008f, 0, -1, true, 1},
                      TFindCase{"HintOnReachableElectrode", 0.008f, 0, 3, true, 3},
                      TFindCase{"HintAfterPointTakesNextInReach", 0.008f, 0, 4, true, 4},
                      TFindCase{"HintPastReachWrapsToLowest", 0.008f, 0, 6, true, 1},
                      TFindCase{"HintBeyondHighestNodeWraps", 0.02f, 0, 500, true, 4},
                      TFindCase{"HintOnRemoteSlot", 0.02f, 0, 0, true, 4},
                      // A point a hair past the line's end or side, as a float32 sum
                      // of the spacing lands, still stands on an electrode.
                      TFindCase{"PointPastMaxXWithinReach", 0.0365f, 0, 10, true, 10},
                      TFindCase{"PointPastReachOfMaxX", 0.0465f, 0, 10, false, 10},
                      TFindCase{"PointAboveLineWithinReach", 0.02f, 0.001f, 5, true, 5},
                      TFindCase{"PointTooFarAboveLine", 0.02f, 0.011f, 5, false, 5},
                      TFindCase{"PointBelowLineWithinReach", 0.02f, -0.009f, 5, true, 5},
                      TFindCase{"PointTooFarBelowLine", 0.02f, -0.011f, 5, false, 5},
                      TFindCase{"PointBeforeLine", -0.011f, 0, -1, false, -1},
                      TFindCase{"NaNPoint", std::numeric_limits<float>::quiet_NaN(), 0, 2, false,
                                2}),
    [](const auto& info) { return info.param.name; });

TEST(Locator, ActiveSlotWithoutPositionHidesNoOther) {
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(MakeCable({{1, 4, 5}}));
    const float xs[] = {15, std::nanf(""), std::nanf(""), 0};
    for (int slot = 1; slot <= 4; ++slot)
        s->Electrodes[slot] = {ekActive, static_cast<int16_t>(slot), xs[slot - 1], 0, 0};
    s->MaxX = 20;
    s->LineY = 0;
    const TElectrodeLocator locator(*s);
    int hint = -1;
    EXPECT_TRUE(locator.Find(0, 0, hint));
    EXPECT_EQ(hint, 4);
}

TEST(Locator, FindsNothingBeforeLayout) {
    auto s = MakeLine({});
    s->Electrodes[1].Kind = ekActive;
    const TElectrodeLocator locator(*s);
    int hint = -1;
    EXPECT_FALSE(locator.Find(0, 0, hint));
    EXPECT_EQ(hint, -1);
}

} // namespace
