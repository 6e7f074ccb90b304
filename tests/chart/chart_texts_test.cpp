/*
 * Tests for the chart's texts and geometry: number formats for axis labels and the readout, the
 * tick pickers for linear and log axes, and the mapping between data values and plot pixels. They
 * also cover the full and equal-scale windows, and the hover hint. HintUnderCursor takes a model
 * and a predicate that picks the found point. It returns an empty optional when no point matches,
 * or a Hint listing labels and a Readout of one point's coordinates.
 */
#include "chart/chart_hint.h"
#include "chart/chart_texts.h"
#include "chart/plot_mapping.h"

#include <gtest/gtest.h>

namespace {

// Axis labels round to at most two decimals and drop trailing zeros, while the readout keeps at
// least one decimal. -0.001 rounds to "0", not "-0", and 0.999 rounds up to "1".
TEST(ChartNumbers, AxisLabelsAndReadoutFollowTheirFormats) {
    const struct {
        double value;
        const char* axis;
        const char* readout;
    } cases[] = {
        {12, "12", "12.0"},
        {3.14159, "3.14", "3.14"},
        {2.5, "2.5", "2.5"},
        {0, "0", "0.0"},
        {-0.001, "0", "0.0"},
        {-7.25, "-7.25", "-7.25"},
        {1234567, "1234567", "1234567.0"},
        {0.999, "1", "1.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AxisLabelText(c.value), c.axis) << c.value;
        EXPECT_EQ(ReadoutNumberText(c.value), c.readout) << c.value;
    }
}

// The second argument is a target count, not an exact one. For -3.2..47 the step is 10 and ticks
// start at 0, the first multiple inside the range, giving five ticks. For 995..1005 the step is 2
// and ticks start at 996.
TEST(AxisTicks, StepsAreOneTwoOrFiveTimesAPowerOfTen) {
    const struct {
        TAxisRange range;
        std::vector<double> ticks;
    } cases[] = {
        {{0, 10}, {0, 2, 4, 6, 8, 10}},
        {{-3.2, 47}, {0, 10, 20, 30, 40}},
        {{0.12, 0.19}, {0.12, 0.14, 0.16, 0.18}},
        {{995, 1005}, {996, 998, 1000, 1002, 1004}},
    };
    for (const auto& c : cases) {
        const std::vector<double> ticks = AxisTicks(c.range, 6);
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.range.Min << ".." << c.range.Max;
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9);
    }
    // A range of zero span yields no ticks.
    EXPECT_TRUE(AxisTicks({5, 5}, 6).empty());
}

// Ticks of a log axis: 1, 2 and 5 times a decade while they fit, else
// decades, else steps of the values themselves; read back as the values.
TEST(LogAxisTicks, StandForRoundValuesAtEveryZoom) {
    // Ranges are in powers of ten. For -2.3..3.1, six decades fit. For -4.5..5.2, ten decades
    // would not fit, so every second decade is kept. For 0.2..1.8 (about 1.58 to 63), the ticks
    // are 1, 2 and 5 times a decade. For 6.9..7.1 (about 7.9e6 to 1.26e7), the steps are 1e6.
    const struct {
        TAxisRange range;
        std::vector<const char*> labels;
    } cases[] = {
        {{-2.3, 3.1}, {"0.01", "0.1", "1", "10", "100", "1000"}},
        {{-4.5, 5.2}, {"0.0001", "0.01", "1", "100", "10000"}},
        {{-1.05, 0.05}, {"0.1", "0.2", "0.5", "1"}},
        {{0.2, 1.8}, {"2", "5", "10", "20", "50"}},
        {{0.35, 0.45}, {"2.3", "2.4", "2.5", "2.6", "2.7", "2.8"}},
        {{6.9, 7.1}, {"8000000", "9000000", "10000000", "11000000", "12000000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.range.Min) + ".." + std::to_string(c.range.Max));
        std::vector<std::string> labels;
        // The ticks come back as exponents inside the range, and LogAxisLabelText turns each one
        // back into its value.
        for (const double tick : LogAxisTicks(c.range, 6)) {
            EXPECT_GE(tick, c.range.Min - 1e-9);
            EXPECT_LE(tick, c.range.Max + 1e-9);
            labels.push_back(LogAxisLabelText(tick));
        }
        EXPECT_EQ(labels, std::vector<std::string>(c.labels.begin(), c.labels.end()));
    }
    // With only three ticks wanted, the four 1-2-5 ticks of -1.05..0.05 no longer fit, so only
    // decades -1 and 0 remain.
    EXPECT_EQ(LogAxisTicks({-1.05, 0.05}, 3), (std::vector<double>{-1, 0})) << "decades";
    EXPECT_TRUE(LogAxisTicks({1, 1}, 6).empty());
}

// The plot starts at left 50 and top 20, and is 400 wide and 200 high. The last argument inverts
// Y, putting 0 at the top (20) and 10 at the bottom (220). Without it, 10 is at the top.
TEST(PlotMapping, InvertedAxisPutsDepthsDownwardAndRoundTrips) {
    const TDataWindow window{{0, 100}, {0, 10}};
    const TPlotMapping depths(window, 50, 20, 400, 200, true);
    const TPlotMapping heights(window, 50, 20, 400, 200, false);
    EXPECT_DOUBLE_EQ(depths.PixelX(0), 50);
    EXPECT_DOUBLE_EQ(depths.PixelX(100), 450);
    EXPECT_DOUBLE_EQ(depths.PixelY(0), 20);
    EXPECT_DOUBLE_EQ(depths.PixelY(10), 220);
    EXPECT_DOUBLE_EQ(heights.PixelY(10), 20);
    EXPECT_DOUBLE_EQ(depths.ValueX(depths.PixelX(37.5)), 37.5);
    EXPECT_DOUBLE_EQ(depths.ValueY(depths.PixelY(2.5)), 2.5);
    EXPECT_DOUBLE_EQ(heights.ValueY(heights.PixelY(2.5)), 2.5);
}

// An empty model still gives a window of positive span. A single point gets a window strictly
// around it on both axes.
TEST(PlotMapping, FullWindowHoldsEveryPointAwayFromTheAxes) {
    TChartModel model;
    EXPECT_GT(FullWindow(model.Bounds()).X.Span(), 0); // nothing drawn yet
    model.AddPoint(1, 0, 4, 7, "", true);
    TDataWindow single = FullWindow(model.Bounds());
    EXPECT_LT(single.X.Min, 4);
    EXPECT_GT(single.X.Max, 4);
    EXPECT_LT(single.Y.Min, 7);
    EXPECT_GT(single.Y.Max, 7);
    model.AddPoint(1, 0, 104, 17, "", true);
    TDataWindow both = FullWindow(model.Bounds());
    EXPECT_LT(both.X.Min, 4);
    EXPECT_GT(both.X.Max, 104);
}

// The axis with fewer units per pixel is widened about its middle. For 24 by 6 on 800 by 400, X
// has 0.03 units per pixel and Y has 0.015, so Y grows to 0.03 × 400 = 12 about 3, giving -3..9. A
// zero plot width leaves the window unchanged.
TEST(PlotMapping, EqualScaleWidensOneAxisAboutItsMiddle) {
    const struct {
        TDataWindow window;
        double width, height;
        TDataWindow equal;
    } cases[] = {
        {{{0, 24}, {0, 6}}, 800, 400, {{0, 24}, {-3, 9}}},   // a wide grid on a wide plot
        {{{0, 10}, {0, 10}}, 800, 400, {{-5, 15}, {0, 10}}}, // a square on a wide plot
        {{{2, 4}, {-1, 1}}, 100, 100, {{2, 4}, {-1, 1}}},    // already equal
        {{{0, 1}, {0, 1}}, 0, 100, {{0, 1}, {0, 1}}},        // no plot yet
    };
    for (const auto& c : cases) {
        const TDataWindow equal = EqualScaleWindow(c.window, c.width, c.height);
        EXPECT_DOUBLE_EQ(equal.X.Min, c.equal.X.Min);
        EXPECT_DOUBLE_EQ(equal.X.Max, c.equal.X.Max);
        EXPECT_DOUBLE_EQ(equal.Y.Min, c.equal.Y.Min);
        EXPECT_DOUBLE_EQ(equal.Y.Max, c.equal.Y.Max);
    }
}

// Points of one series at x = 10 and 20, another series at x = 10.
TChartModel StackedModel() {
    // The third point has code 5 but stacks at X = 10, after a lime last point, so it is red.
    // Series 2's only point keeps gray. The fifth point stacks after a red last point, so it is
    // white.
    TChartModel model;
    model.AddPoint(1, 0, 10, 1, "1-2-3-4", true);
    model.AddPoint(1, 0, 20, 1, "2-3-4-5", true);
    model.AddPoint(1, 5, 10, 2, "1-3-5-7", true); // red, not gray
    model.AddPoint(2, 5, 10, 3, "9 / Seg", false);
    model.AddPoint(1, 0, 10, 3.14159f, "1-4-7-10", true);
    return model;
}

// Builds a cursor predicate that matches points by exact X.
TPointUnderCursor At(float x) {
    return [x](const TChartPoint& p) { return p.X == x; };
}

// At(10) yields the labels of series 1's points on X = 10, each followed by a space. Series 2's
// point at 10 is not listed. The readout shows the last listed point. Starting from the point at Y
// = 2 drops the labels before it.
TEST(ChartHint, ListsTheSeriesStackFromTheFoundPointAndReadsOutTheLast) {
    const TChartModel model = StackedModel();
    const auto hint = HintUnderCursor(model, At(10));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->Hint, "1-2-3-4 1-3-5-7 1-4-7-10 ");
    EXPECT_EQ(hint->Readout, "X = 10.0  /  Y = 3.14");
    const auto from = HintUnderCursor(model, [](const TChartPoint& p) { return p.Y == 2; });
    ASSERT_TRUE(from);
    EXPECT_EQ(from->Hint, "1-3-5-7 1-4-7-10 ");
}

// The gray first point's label gets " (Not Used)" with no space after it. The red second point is
// listed plainly. No point at X = 4 gives no hint.
TEST(ChartHint, GrayPointsAreNotUsedAndMissingPointsGiveNoHint) {
    TChartModel model;
    model.AddPoint(2, 5, 3, 0, "12 / Seg", false);
    model.AddPoint(2, 5, 3, 0, "13 / Seg", false); // overlap colours it red
    const auto hint = HintUnderCursor(model, At(3));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->Hint, "12 / Seg (Not Used)13 / Seg ");
    EXPECT_EQ(hint->Readout, "X = 3.0  /  Y = 0.0");
    EXPECT_FALSE(HintUnderCursor(model, At(4)));
}

// On a map, a spot gathers the points of every series on it, and only
// those: the same X elsewhere is another spot.
TEST(ChartHint, OnTheGroundListsEveryPointOnTheSpotOfAnySeries) {
    // With Plane set, the hint gathers every series' points at this exact X and Y, the gray mark
    // first. The point at (3, 2) is left out.
    TChartModel model;
    TChartKey key;
    key.Plane = true;
    model.SetKey(key);
    model.AddMark(1, kGray, 3, 4, "Electrode 6");
    model.AddPoint(2, kLime, 3, 2, "1-2-3-4", false);
    model.AddPoint(2, kLime, 3, 4, "1-2-5-6", false);
    model.AddPoint(3, kBlue, 3, 4, "1-2-7-8", false);
    const auto hint = HintUnderCursor(model, [](const TChartPoint& p) { return p.Y == 4; });
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->Hint, "Electrode 6 (Not Used)1-2-5-6 1-2-7-8 ");
    EXPECT_EQ(hint->Readout, "X = 3.0  /  Y = 4.0");
}

} // namespace
