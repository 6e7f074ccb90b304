/*
 * Tests for TChartModel, the store behind the chart. Each AddPoint call puts one point into a
 * numbered series and creates any series missing below that number. The point is coloured by its
 * code unless it stacks on an earlier point of its series, and the call widens the bounds. The
 * title counts the points added since the last Clear. AddMark adds points that are drawn and widen
 * the bounds but are not counted, and CoveredPoints reads a filled model to find the points that a
 * later point paints over. Each test builds its own model, so no state passes between tests.
 */
#include "chart/chart_model.h"
#include "chart/covered_points.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

// Codes 0 to 3 have their own colours, and codes on both sides of that range (-1, 4, 5, 99) all
// fall back to gray.
TEST(ChartColours, CodesGiveTheLengthColoursAndGrayForTheRest) {
    const struct {
        int code;
        TChartColour colour;
    } cases[] = {{0, kLime}, {1, kYellow}, {2, kBlue},  {3, kFuchsia},
                 {4, kGray}, {5, kGray},   {-1, kGray}, {99, kGray}};
    for (const auto& c : cases)
        EXPECT_EQ(ColourOfCode(c.code), c.colour) << "code " << c.code;
}

// Series 7 and 10 check the wrap. 7 takes series 2's rectangle, because 7 mod 5 = 2, and 10 takes
// series 5's triangle. Only the rectangle has size 2; every other listed style has size 3.
TEST(ChartSeries, PointerFollowsTheSeriesNumberModuloFive) {
    const struct {
        int series;
        TPointerStyle style;
        int size;
    } cases[] = {{1, TPointerStyle::Circle, 3},       {2, TPointerStyle::Rectangle, 2},
                 {3, TPointerStyle::DownTriangle, 3}, {4, TPointerStyle::Diamond, 3},
                 {5, TPointerStyle::Triangle, 3},     {7, TPointerStyle::Rectangle, 2},
                 {10, TPointerStyle::Triangle, 3}};
    for (const auto& c : cases) {
        // A fresh model for each case, so the series asked for is created by this one call.
        TChartModel model;
        model.AddPoint(c.series, 0, 1, 1, "", true);
        // Series numbers start at 1 while Series() is indexed from 0.
        const TPointer pointer = model.Series()[c.series - 1].Pointer;
        EXPECT_EQ(pointer.Style, c.style) << "series " << c.series;
        EXPECT_EQ(pointer.Size, c.size) << "series " << c.series;
    }
}

// Adding to series 4 of an empty model creates series 1 to 3 empty. Code 1 gives yellow, because
// the point is the first of its series and cannot stack.
TEST(ChartModel, CreatesMissingSeriesUpToTheNumberAsked) {
    TChartModel model;
    model.AddPoint(4, 1, 2.5f, 3.0f, "1-2-3-4", true);
    ASSERT_EQ(model.Series().size(), 4u);
    EXPECT_TRUE(model.Series()[0].Points.empty());
    ASSERT_EQ(model.Series()[3].Points.size(), 1u);
    const TChartPoint& p = model.Series()[3].Points[0];
    EXPECT_EQ(p.X, 2.5f);
    EXPECT_EQ(p.Y, 3.0f);
    EXPECT_EQ(p.Colour, kYellow);
    EXPECT_EQ(p.Label, "1-2-3-4");
    // Adding to a series that already exists leaves the series count at 4.
    model.AddPoint(2, 0, 0, 0, "", true);
    EXPECT_EQ(model.Series().size(), 4u);
}

// A new model's title is a single space, but the title after Clear is empty. The two states give
// different titles.
TEST(ChartModel, TitleCountsPointsSinceTheLastClear) {
    TChartModel model;
    EXPECT_EQ(model.Title(), " ");
    // Each point goes to its own series (1, 2, 3), so none stacks, and the title counts points
    // across all series.
    for (int i = 0; i < 3; ++i)
        model.AddPoint(1 + i, 0, float(i), 1, "", true);
    EXPECT_EQ(model.Title(), "#3");
    EXPECT_EQ(model.PointCount(), 3);
    model.Clear();
    EXPECT_EQ(model.Title(), "");
    EXPECT_EQ(model.PointCount(), 0);
    EXPECT_TRUE(model.Series().empty());
    EXPECT_TRUE(model.Bounds().Empty());
    model.AddPoint(1, 0, 0, 0, "", true);
    EXPECT_EQ(model.Title(), "#1");
}

// Colours of successive points of one series on one abscissa.
TEST(ChartOverlap, StackedPointsAlternateRedAndWhite) {
    TChartModel model;
    for (int i = 0; i < 4; ++i)
        model.AddPoint(2, 1, 10.0f, float(i), "", true);
    const auto& points = model.Series()[1].Points;
    // The first point keeps its code colour (code 1, yellow). Each later point on the same
    // abscissa alternates red, white, red.
    EXPECT_EQ(points[0].Colour, kYellow);
    EXPECT_EQ(points[1].Colour, kOverlapRed);
    EXPECT_EQ(points[2].Colour, kOverlapWhite);
    EXPECT_EQ(points[3].Colour, kOverlapRed);
}

TEST(ChartOverlap, TheSeriesLastPointDecidesEvenAtAnotherAbscissa) {
    TChartModel model;
    model.AddPoint(1, 0, 10.0f, 1, "", true);
    model.AddPoint(1, 0, 10.0f, 2, "", true); // red
    model.AddPoint(1, 0, 20.0f, 1, "", true); // lime, now the last point
    // Abscissa 10 already holds points, so this point stacks. The series' last point is lime, not
    // red, so it takes red rather than white.
    model.AddPoint(1, 0, 10.0f, 3, "", true);
    EXPECT_EQ(model.Series()[0].Points[3].Colour, kOverlapRed);
    model.AddPoint(1, 0, 20.0f, 2, "", true); // last point red: white
    EXPECT_EQ(model.Series()[0].Points[4].Colour, kOverlapWhite);
}

TEST(ChartOverlap, OnlyTheSameSeriesAndExactlyTheSameAbscissaCount) {
    TChartModel model;
    model.AddPoint(1, 0, 10.0f, 1, "", true);
    model.AddPoint(2, 2, 10.0f, 1, "", true);    // other series
    // Abscissas are compared exactly: 10.0001f is not 10.
    model.AddPoint(1, 0, 10.0001f, 1, "", true); // near is not equal
    EXPECT_EQ(model.Series()[1].Points[0].Colour, kBlue);
    EXPECT_EQ(model.Series()[0].Points[1].Colour, kLime);
    model.AddPoint(3, 3, 0.0f, 1, "", true);
    // -0.0f compares equal to 0.0f as floats, so this point stacks on the one before it.
    model.AddPoint(3, 3, -0.0f, 2, "", true); // the same abscissa
    EXPECT_EQ(model.Series()[2].Points[1].Colour, kOverlapRed);
}

// On a map of the ground a point stacks on another only on the same spot;
// where colours stand for each point's own depth nothing is marked.
TEST(ChartOverlap, OnTheGroundOnlyTheSameSpotStacks) {
    // With Plane set, a point stacks only where both X and Y match. Point 1 at (10, 2) stays lime
    // beside (10, 0). Point 4 at (0, 2) stacks on (-0, 2). With MarkOverlaps off, no point is
    // recoloured.
    for (bool marked : {true, false}) {
        TChartModel model;
        TChartKey key;
        key.Plane = true;
        key.MarkOverlaps = marked;
        model.SetKey(key);
        model.AddPoint(1, 0, 10, 0, "", false);
        model.AddPoint(1, 0, 10, 2, "", false); // beside it: another spot
        model.AddPoint(1, 0, 10, 0, "", false);
        model.AddPoint(1, 0, -0.0f, 2, "", false);
        model.AddPoint(1, 0, 0.0f, 2, "", false);
        const auto& points = model.Series()[0].Points;
        EXPECT_EQ(points[1].Colour, kLime);
        EXPECT_EQ(points[2].Colour, marked ? kOverlapRed : kLime);
        EXPECT_EQ(points[4].Colour, marked ? kOverlapRed : kLime);
    }
}

// The plan view's electrodes: under the readings, in the extent and the
// legend, not in the count.
TEST(ChartModel, MarksAreDrawnButNotCounted) {
    // SetPointer gives series 1 its own pointer before any point is added. Series 2 still gets the
    // pointer of its number.
    TChartModel model;
    model.SetPointer(1, {TPointerStyle::Rectangle, 1});
    model.AddMark(1, kGray, -4, 9, "Electrode 1");
    model.AddPoint(2, kBlue, 1, 1, "1-2-3-4", false);
    model.AddMark(1, kGray, 1, 1, "Electrode 2");
    EXPECT_EQ(model.PointCount(), 1);
    EXPECT_EQ(model.Title(), "#1");
    EXPECT_EQ(model.Series()[0].Points.size(), 2u);
    // The second mark sits at the same X as series 2's point, but in another series, and it keeps
    // its gray.
    EXPECT_EQ(model.Series()[0].Points[1].Colour, kGray) << "a mark is never an overlap";
    EXPECT_EQ(model.Series()[0].Pointer.Size, 1);
    EXPECT_EQ(model.Series()[1].Pointer.Style, TPointerStyle::Rectangle) << "its number's own";
    EXPECT_EQ(model.Bounds().MinX, -4);
    EXPECT_EQ(model.Bounds().MaxY, 9);
    // Legend() drops the lime entry and keeps gray, which the marks use. No point in the model is
    // lime.
    model.SetKey({"X (m)", "Y (m)", {{kGray, "Not used"}, {kLime, "a"}}});
    const std::vector<TLegendEntry> shown{{kGray, "Not used"}};
    EXPECT_EQ(model.Legend(), shown);
}

// Painting skips what a later point paints over exactly: the same pointer
// on the same spot, in its own series or a later one.
TEST(CoveredPoints, OnlyALaterPointOfTheSamePointerOnTheSameSpotCovers) {
    // Series 1 gets five points: (1,1), (1,1), (1,2), (0,3), (-0,3). Series 2 has a different
    // pointer at (1,2). Series 6 wraps to series 1's pointer at (1,1). Point 0 is covered by point
    // 1 although their colours differ, point 1 is covered by series 6, point 2 is not covered by
    // series 2's other pointer, and point 3 is covered by the -0 point. The result has one vector
    // per series, and series 3 to 5 hold no points.
    TChartModel model;
    model.AddPoint(1, 0, 1, 1, "covered by the next", false);
    model.AddPoint(1, 1, 1, 1, "covered by series 6", false);
    model.AddPoint(1, 0, 1, 2, "alone on its spot", false);
    model.AddPoint(1, 0, 0.0f, 3, "covered by -0", false);
    model.AddPoint(1, 0, -0.0f, 3, "on top", false);
    model.AddPoint(2, 0, 1, 2, "another pointer", false);
    model.AddPoint(6, 0, 1, 1, "series 6 has series 1's pointer", false);
    const auto covered = CoveredPoints(model);
    ASSERT_EQ(covered.size(), 6u);
    EXPECT_EQ(covered[0], (std::vector<bool>{true, true, false, true, false}));
    EXPECT_EQ(covered[1], std::vector<bool>{false});
    EXPECT_EQ(covered[5], std::vector<bool>{false});
    EXPECT_TRUE(covered[2].empty());
}

// Series 0 and negative series are out of range. A NaN or infinite coordinate is an invalid
// argument.
TEST(ChartModel, RefusedPointsChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    TChartModel model;
    model.AddPoint(1, 0, 1, 1, "", false);
    EXPECT_THROW(model.AddPoint(0, 0, 2, 2, "", true), std::out_of_range);
    EXPECT_THROW(model.AddPoint(-3, 0, 2, 2, "", true), std::out_of_range);
    EXPECT_THROW(model.AddPoint(2, 0, nan, 2, "", true), std::invalid_argument);
    EXPECT_THROW(model.AddPoint(2, 0, 2, inf, "", true), std::invalid_argument);
    // After the refused calls the title, the series count and the axis flag are as the one
    // accepted point left them. The refused calls passed true, yet the flag stays false.
    EXPECT_EQ(model.Title(), "#1");
    EXPECT_EQ(model.Series().size(), 1u);
    EXPECT_FALSE(model.DepthAxisInverted());
}

// The last argument of AddPoint sets the depth-axis direction, and the last call wins. The bounds
// grow to hold both points: X -5..7, Y -1..2.
TEST(ChartModel, LastPointSetsTheDepthAxisDirectionAndBoundsGrow) {
    TChartModel model;
    model.AddPoint(1, 0, -5, 2, "", true);
    EXPECT_TRUE(model.DepthAxisInverted());
    model.AddPoint(1, 0, 7, -1, "", false);
    EXPECT_FALSE(model.DepthAxisInverted());
    const TChartBounds b = model.Bounds();
    EXPECT_EQ(b.MinX, -5);
    EXPECT_EQ(b.MaxX, 7);
    EXPECT_EQ(b.MinY, -1);
    EXPECT_EQ(b.MaxY, 2);
}

} // namespace
