#include "chart/chart_key.h"
#include "chart/chart_sink.h"
#include "chart/chart_texts.h"
#include "chart/draw_sequence.h"
#include "model/geometry.h"
#include "model/line_fixture.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace line_fixture;

} // namespace

// Readable failures.
void PrintTo(const TLegendEntry& entry, std::ostream* os) {
    *os << "{" << int(entry.Colour.R) << "," << int(entry.Colour.G) << "," << int(entry.Colour.B)
        << " \"" << entry.Text << "\"}";
}

namespace {

const TLegendEntry kOverlapEntry{kOverlapRed, "Overlap: same shape and X as an earlier point"};
const TLegendEntry kOverlapAgainEntry{kOverlapWhite, "Overlap after a red point"};

TEST(ChartKey, AxisTitlesNameWhatEachViewPlotsWithItsUnit) {
    const struct {
        int View;
        int ArrayType;
        const char* X;
        const char* Y;
    } cases[] = {
        {dvLevel, atDipoleDipole, "Distance along the line (m)", "Pseudo-depth (m)"},
        {dvLevel, atWenner, "Distance along the line (m)", "Pseudo-depth (m)"},
        // a sequence read from a file without an array plots its level numbers
        {dvLevel, atNone, "Distance along the line (m)", "Level"},
        // an optimised design is drawn at each reading's median depth
        {dvLevel, atOptimised, "Distance along the line (m)", "Median depth (m)"},
        {dvInvestigationDepth, atPoleDipole, "Distance along the line (m)",
         "Investigation depth (m)"},
        {dvGeometricFactor, atPolePole, "Distance along the line (m)", "Geometric factor |K| (m)"},
        {kCableView, atDipoleDipole, "X (m)", "Y (m)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.View) + ", array " + std::to_string(c.ArrayType));
        auto s = MakeLine({.arrayType = c.ArrayType});
        const TChartKey key = ChartKeyOf(*s, c.View, {});
        EXPECT_EQ(key.XTitle, c.X);
        EXPECT_EQ(key.YTitle, c.Y);
    }
}

// The lengths are named as the sequence dialog names them, with the value a
// person typed rather than the float's noise.
TEST(ChartKey, QuadripoleLegendNamesEachLengthAndTheOverlapColours) {
    auto s = MakeLine({.spacing = {0.9f, 2.7f, 0}, .levels = {1, 1, 0}});
    const std::vector<TLegendEntry> expected = {
        {kLime, "a = 0.9 m"},    {kYellow, "Second length = 2.7 m"},
        {kBlue, "Third length"}, kOverlapEntry,
        kOverlapAgainEntry,
    };
    for (int view : {dvLevel, dvInvestigationDepth, dvGeometricFactor})
        EXPECT_EQ(ChartKeyOf(*s, view, {}).Legend, expected) << "view " << view;
}

// Five segments: the fifth shares the first one's colour.
TEST(ChartKey, CableLegendNamesTheSegmentsOfEachColourAndTheUnusedElectrodes) {
    auto s = MakeLine({.segments = {{1, 4, 2.0f},
                                    {5, 8, 2.0f},
                                    {9, 12, 2.0f},
                                    {13, 16, 2.0f},
                                    {17, 20, 2.0f},
                                    {21, 24, 2.0f}},
                       .spacing = {2.0f, 0, 0},
                       .nbElectrode = 20});
    for (int i = 0; i < 6; ++i)
        s->Cable.Segments[i].SetName("S" + std::to_string(i + 1));
    LayOutElectrodes(*s); // 21..24 are not used
    const std::vector<TLegendEntry> expected = {
        {kLime, "Segments S1, S5"}, {kYellow, "Segment S2"}, {kBlue, "Segment S3"},
        {kFuchsia, "Segment S4"},   {kGray, "Not used"},
    };
    EXPECT_EQ(ChartKeyOf(*s, kCableView, {}).Legend, expected);
}

// The legend explains the colours on the chart, no more: a length whose
// points are not drawn yet and an overlap that did not happen are left out.
TEST(ChartLegend, ShowsOnlyTheColoursOfThePointsDrawn) {
    auto s = MakeLine({.spacing = {5, 10, 0}, .levels = {0b111, 0b111, 0}});
    TChartModel model;
    model.SetKey(ChartKeyOf(*s, dvLevel, {}));
    EXPECT_TRUE(model.Legend().empty());

    const struct {
        int Series;
        int Code;
        float X;
        std::vector<TChartColour> Legend;
    } steps[] = {
        {2, 1, 10, {kYellow}},
        {1, 0, 10, {kLime, kYellow}},                             // another series: no overlap
        {2, 0, 10, {kLime, kYellow, kOverlapRed}},                // same series and X
        {2, 1, 10, {kLime, kYellow, kOverlapRed, kOverlapWhite}}, // after a red one
    };
    for (const auto& step : steps) {
        model.AddPoint(step.Series, step.Code, step.X, 1, "", true);
        std::vector<TChartColour> colours;
        for (const TLegendEntry& entry : model.Legend())
            colours.push_back(entry.Colour);
        EXPECT_EQ(colours, step.Legend) << "after " << model.PointCount() << " points";
    }

    // Generation clears the chart after its key is set: the titles stay.
    model.Clear();
    EXPECT_TRUE(model.Legend().empty());
    EXPECT_EQ(model.Key().YTitle, "Pseudo-depth (m)");
}

// What the command line's plot draws: the key of the sequence in the view
// asked for, and the legend of what was drawn.
TEST(ChartLegend, DrawnSequenceExplainsItsColours) {
    auto s = MakeLine({.spacing = {5, 10, 0}, .levels = {0b1111, 0b11, 0}});
    GenerateQuadripoles(*s, false);
    TChartModelSink chart(dvInvestigationDepth);
    chart.DescribeSequence(*s);
    TScriptedMessages messages;
    DrawSequence(*s, chart, messages);
    EXPECT_EQ(chart.Model().Key().YTitle, "Investigation depth (m)");
    // level 4 of a and level 2 of the second length share series 4 and their
    // abscissas
    const std::vector<TLegendEntry> expected = {
        {kLime, "a = 5 m"}, {kYellow, "Second length = 10 m"}, kOverlapEntry};
    EXPECT_EQ(chart.Model().Legend(), expected);
}

} // namespace
