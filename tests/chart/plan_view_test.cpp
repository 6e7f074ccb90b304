/*
 * Tests for charts of sequences that may lie on the ground. LiesOnOneLine and ChartOfferOf decide
 * whether a sequence has a plan view, depth bands and rows of readings. FittedChoice and
 * ChoiceProblem check a TChartChoice (view, band, optional row) against that offer. DrawChart
 * draws the plan view, with electrode marks in series 1 and readings coloured by depth band after
 * them, as well as row sections and the cable view. Helper functions recompute where each reading
 * should land, so drawn and expected readings can be compared as sorted tuples.
 */
#include "chart/chart_texts.h"
#include "chart/depth_bands.h"
#include "chart/draw_chart.h"
#include "chart/row_section.h"
#include "model/generation.h"
#include "model/texts.h"
#include "plan_fixtures.h"
#include "same_charts.h"
#include "support/scripted_messages.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <tuple>

namespace {

using namespace plan_fixtures;

// Draws with the offer computed from the same sequence and expects no message, for tests where
// drawing must succeed.
TChartModel Drawn(const TSequence& s, const TChartChoice& choice) {
    TScriptedMessages messages;
    TChartModel model = DrawChart(s, ChartOfferOf(s), choice, {}, messages);
    EXPECT_TRUE(messages.shown.empty());
    return model;
}

// The points of every series, in drawing order.
std::vector<TChartPoint> PointsOf(const TChartModel& model, int fromSeries = 1) {
    std::vector<TChartPoint> points;
    for (std::size_t s = fromSeries - 1; s < model.Series().size(); ++s)
        points.insert(points.end(), model.Series()[s].Points.begin(),
                      model.Series()[s].Points.end());
    return points;
}

TEST(PlanGeometry, ASequenceLiesOnOneLineWhileEveryListedElectrodeSharesOneY) {
    const struct {
        const char* name;
        float dy;     // added to electrode 5's Y
        int16_t kind; // of electrode 5
        bool oneLine;
    } cases[] = {
        {"straight", 0.0f, ekActive, true},
        {"a few millimetres off", 0.008f, ekActive, true},
        {"two centimetres off", 0.02f, ekActive, false},
        {"a skipped electrode off", 3.0f, ekSkipped, false},
        {"an unused node off", 3.0f, ekOnCable, true},
    };
    // An offset of 8 mm still counts as one line, but 2 cm does not. A skipped electrode off the
    // line breaks it, while an ekOnCable node off the line does not. A plan view is offered
    // exactly when the sequence is not one line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = line_fixture::MakeLine({.segments = {{1, 12, 1.0f}}, .spacing = {1.0f, 0, 0}});
        LayOutElectrodes(*s);
        s->ArrayType = atNone; // as imported: the table is all there is
        s->Electrodes[5].Y += c.dy;
        s->Electrodes[5].Kind = c.kind;
        EXPECT_EQ(LiesOnOneLine(*s), c.oneLine);
        EXPECT_EQ(ChartOfferOf(*s).Plan, !c.oneLine);
    }
}

// A grid turned into a line record is a line before the line generation has
// laid its electrodes out: the chart that watches the generation draws a
// pseudo-section.
TEST(PlanGeometry, ALineRecordIsALineWhateverItsTableHoldsYet) {
    // The default grid is not one line. A set GridLineX makes it one line, but only while the
    // array type is set: with atNone it is no longer one line.
    const auto s = MakeGrid({});
    EXPECT_FALSE(LiesOnOneLine(*s));
    s->GridLineX = 0;
    EXPECT_TRUE(LiesOnOneLine(*s));
    s->ArrayType = atNone;
    EXPECT_FALSE(LiesOnOneLine(*s));
}

// Every reading of a grid lies on one line, on one column or between two
// lines: the rows share the readings out as the generation counted them.
TEST(PlanRows, AGridsLinesAndColumnsHoldItsAlongAndAcrossReadings) {
    // Lines lie at Y = 0, 2, 4, 6 (line spacing 2) and columns at X = 0 to 5 (nodes 1 m apart),
    // for both layouts. Each row's section count adds up to the generation's along and across
    // counts, and with the between count they add up to every reading.
    for (TGridLayout layout : {TGridLayout::Parallel, TGridLayout::Snake}) {
        SCOPED_TRACE(layout == TGridLayout::Snake ? "snake" : "parallel");
        const auto s = MakeGrid({.layout = layout});
        const TPlanRows rows = PlanRowsOf(*s);
        ASSERT_EQ(rows.Lines.size(), 4u);
        ASSERT_EQ(rows.Columns.size(), 6u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rows.Lines[i].From, 2.0 * i);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(rows.Columns[i].From, double(i));
        const TGridCounts counts = CountGridReadings(*s);
        ASSERT_GT(counts.Between, 0);
        int along = 0, across = 0;
        for (const TRow& line : rows.Lines)
            along += RowSection(*s, TRowKind::Line, line)->NbQuadripole;
        for (const TRow& column : rows.Columns)
            across += RowSection(*s, TRowKind::Column, column)->NbQuadripole;
        EXPECT_EQ(along, counts.Along);
        EXPECT_EQ(across, counts.Across);
        EXPECT_EQ(along + across + counts.Between, s->NbQuadripole);
    }
}

// A line or column of the grid is drawn as the line generation draws a line
// of its nodes: a column as a line at the line spacing.
TEST(RowSection, IsThePseudoSectionOfTheSameNodesLaidAsALine) {
    const auto grid = MakeGrid({.levels = 0b111});
    const struct {
        TRowChoice row;
        int nodes;
        float a;
        const char* along;
    } cases[] = {
        {{TRowKind::Line, 3}, 6, 1.0f, "Distance along the line (m)"},
        {{TRowKind::Column, 4}, 4, 2.0f, "Distance along the column (m)"},
    };
    for (const auto& c : cases)
        for (int view : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.along) + ", view " + std::to_string(view));
            auto line = line_fixture::MakeLine(
                {.segments = {{1, c.nodes, c.a}}, .spacing = {c.a, 0, 0}, .levels = {0b111, 0, 0}});
            GenerateQuadripoles(*line, false);
            const TChartModel expected = Drawn(*line, {view, 0, std::nullopt});
            const TChartModel section = Drawn(*grid, {view, 0, c.row});
            ASSERT_GT(section.PointCount(), 0);
            ExpectSameCharts(section, expected, false);
            EXPECT_EQ(section.Key().XTitle, c.along);
        }
}

// X, Y, colour as 0xRRGGBB and label, in an order to sort by.
using TPlacedReading = std::tuple<float, float, int, std::string>;

// Packs a colour as 0xRRGGBB so that the tuples compare and sort.
int Packed(const TChartColour& c) {
    return c.R << 16 | c.G << 8 | c.B;
}

// Where each reading should be: at the mean of its real electrodes, in the
// colour of its median depth's band.
std::vector<TPlacedReading> ExpectedReadings(const TSequence& s, int band) {
    std::vector<double> depths;
    for (int i = 0; i < s.NbQuadripole; ++i)
        depths.push_back(MedianDepth(GroundQuadripoleOf(s, s.Quadripoles[i])));
    const std::vector<TDepthBand> bands = DepthBandsOf(depths);
    std::vector<TPlacedReading> readings;
    for (int i = 0; i < s.NbQuadripole; ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        double x = 0, y = 0;
        int real = 0;
        for (int n : {q.A, q.B, q.M, q.N})
            if (s.Electrodes[n].IsListed()) {
                x += s.Electrodes[n].X;
                y += s.Electrodes[n].Y;
                ++real;
            }
        const int b = BandOf(bands, depths[i]);
        if (band != 0 && b + 1 != band) continue;
        readings.emplace_back(float(x / real), float(y / real), Packed(bands[b].Colour),
                              QuadripoleLabel(q, "-") + "(" + ReadoutNumberText(depths[i]) + " m)");
    }
    std::sort(readings.begin(), readings.end());
    return readings;
}

// Reads the drawn readings from series 2 on, past the electrode marks.
std::vector<TPlacedReading> DrawnReadings(const TChartModel& model) {
    std::vector<TPlacedReading> readings;
    for (const TChartPoint& p : PointsOf(model, 2))
        readings.emplace_back(p.X, p.Y, Packed(p.Colour), p.Label);
    std::sort(readings.begin(), readings.end());
    return readings;
}

// For both the grid and the imported sequence: marks are not counted, so the point count and the
// title give the number of readings.
TEST(PlanView, DrawsEachReadingAtTheMeanOfItsElectrodesInItsDepthBandsColour) {
    for (const auto& s : {MakeGrid({}), MakeImported()}) {
        SCOPED_TRACE(s->Title());
        const TChartModel plan = Drawn(*s, {kPlanView, 0, std::nullopt});
        EXPECT_EQ(DrawnReadings(plan), ExpectedReadings(*s, 0));
        EXPECT_EQ(plan.PointCount(), s->NbQuadripole);
        EXPECT_EQ(plan.Title(), "#" + std::to_string(s->NbQuadripole));
        EXPECT_FALSE(plan.DepthAxisInverted());
        EXPECT_EQ(plan.Key().XTitle, "X (m)");
        EXPECT_EQ(plan.Key().YTitle, "Y (m)");
        EXPECT_TRUE(plan.Key().Plane);
    }
}

// All seven placed electrodes are marked, the skipped one in gray. Marks use a smaller pointer
// than readings, and the legend lists "Electrode" and "Not used" before the depth bands.
TEST(PlanView, MarksEveryListedElectrodeUnderTheReadings) {
    const auto s = MakeImported();
    const TChartModel plan = Drawn(*s, {kPlanView, 0, std::nullopt});
    const auto& marks = plan.Series()[0].Points;
    ASSERT_EQ(marks.size(), 7u);
    EXPECT_EQ(marks[0].Label, "Electrode 1");
    EXPECT_EQ(marks[5].Label, "Electrode 6");
    EXPECT_EQ(marks[5].Colour, kGray); // skipped: "Not used"
    EXPECT_NE(marks[0].Colour, kGray);
    EXPECT_LT(plan.Series()[0].Pointer.Size, plan.Series()[1].Pointer.Size);
    const std::vector<TLegendEntry> legend = plan.Legend();
    ASSERT_GE(legend.size(), 3u);
    EXPECT_EQ(legend[0].Text, "Electrode");
    EXPECT_EQ(legend[1].Text, "Not used");
    EXPECT_TRUE(legend[2].Text.starts_with("Median depth ")) << legend[2].Text;
}

// Six levels and two between-line readings spread the depths over at least three bands. Drawing
// each band alone adds up to every reading, so the bands split the readings without overlap. The
// marks keep the grid's extent to X = 5 in every band.
TEST(PlanView, OneDepthBandDrawsItsReadingsAloneAndNamesItsDepths) {
    const auto s = MakeGrid({.levels = 0b111111, .between = 2});
    const TChartOffer offer = ChartOfferOf(*s);
    const int bands = static_cast<int>(offer.PlanView.Bands.size());
    ASSERT_GE(bands, 3);
    int drawn = 0;
    for (int band = 1; band <= bands; ++band) {
        SCOPED_TRACE(band);
        const TChartModel plan = Drawn(*s, {kPlanView, band, std::nullopt});
        EXPECT_EQ(DrawnReadings(plan), ExpectedReadings(*s, band));
        drawn += plan.PointCount();
        const std::vector<TLegendEntry>& key = plan.Key().Legend;
        EXPECT_EQ(key.back().Text, "Median depth " + DepthBandText(offer.PlanView.Bands[band - 1]));
        EXPECT_EQ(plan.Bounds().MaxX, 5.0f) << "the electrodes keep the extent";
    }
    EXPECT_EQ(drawn, s->NbQuadripole);
}

// Depth bands have one width from the shallowest depth to the deepest. Depths 0.42..2.6 give six
// bands of 0.5 from 0. Depths 0.42..1.73 give seven bands of 0.2 from 0.4. Depths 12..95 give five
// bands of 20 from 0. A single depth, or equal depths, gives one band of 0.01. Each depth falls in
// [From, To).
TEST(DepthBands, AreOfOneReadableWidthFromTheShallowestToTheDeepest) {
    const struct {
        std::vector<double> depths;
        double from, width;
        int count;
    } cases[] = {
        {{0.42, 2.6}, 0, 0.5, 6}, {{0.42, 1.73}, 0.4, 0.2, 7},    {{3.0}, 3.0, 0.01, 1},
        {{12, 95}, 0, 20, 5},     {{0.5, 1.0, 1.5}, 0.4, 0.2, 6}, {{0, 0}, 0, 0.01, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.depths));
        const std::vector<TDepthBand> bands = DepthBandsOf(c.depths);
        ASSERT_EQ(static_cast<int>(bands.size()), c.count);
        EXPECT_NEAR(bands.front().From, c.from, 1e-12);
        for (std::size_t b = 0; b < bands.size(); ++b)
            EXPECT_NEAR(bands[b].To - bands[b].From, c.width, 1e-12);
        for (double depth : c.depths) {
            const TDepthBand& band = bands[BandOf(bands, depth)];
            EXPECT_TRUE(depth >= band.From - 1e-9 && depth < band.To) << depth;
        }
        if (c.count > 1) {
            EXPECT_NE(bands.front().Colour, bands.back().Colour);
        }
    }
    // No depths give no bands. DepthBandText prints without float noise: 0.6000000000000001 reads
    // "0.6".
    EXPECT_TRUE(DepthBandsOf({}).empty());
    EXPECT_EQ(DepthBandText({0.5, 1.0, {}}), "0.5 to 1 m");
    EXPECT_EQ(DepthBandText({0.6000000000000001, 0.8, {}}), "0.6 to 0.8 m");
}

// The default fixture line with its electrodes laid out.
std::unique_ptr<TSequence> LaidOutLine() {
    auto line = line_fixture::MakeLine({});
    LayOutElectrodes(*line);
    return line;
}

// A grid's offer beside a line's.
class ChartChoiceOffers : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so grid and line exist before the offers read
    // them, and bands reads onGround.
    std::unique_ptr<TSequence> grid = MakeGrid({});
    std::unique_ptr<TSequence> line = LaidOutLine();
    const TChartOffer onGround = ChartOfferOf(*grid);
    const TChartOffer onLine = ChartOfferOf(*line);
    const int bands = static_cast<int>(onGround.PlanView.Bands.size());
};

TEST_F(ChartChoiceOffers, FittingTakesBackWhatTheSequenceDoesNotOffer) {
    const TRowChoice line4{TRowKind::Line, 4};
    const TRowChoice column7{TRowKind::Column, 7};
    const struct {
        const char* name;
        const TChartOffer& offer;
        TChartChoice choice, fitted;
    } cases[] = {
        {"plan view of a grid", onGround, {kPlanView, bands, {}}, {kPlanView, bands, {}}},
        {"band past the last", onGround, {kPlanView, bands + 1, {}}, {kPlanView, 0, {}}},
        {"plan view of a line", onLine, {kPlanView, 1, {}}, {0, 0, {}}},
        {"band of a section", onGround, {1, 1, {}}, {1, 0, {}}},
        {"last line", onGround, {2, 0, line4}, {2, 0, line4}},
        {"column past the last", onGround, {2, 0, column7}, {2, 0, {}}},
        {"row of a line", onLine, {0, 0, line4}, {0, 0, {}}},
        {"row in the cable view", onGround, {kCableView, 0, line4}, {kCableView, 0, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedChoice(c.offer, c.choice), c.fitted) << c.name;
}

TEST_F(ChartChoiceOffers, ProblemsSayWhatTheSequenceOffers) {
    const struct {
        const TChartOffer& offer;
        TChartChoice choice;
        std::string problem;
    } cases[] = {
        {onGround, {kPlanView, bands, {}}, ""},
        {onGround, {0, 0, TRowChoice{TRowKind::Column, 6}}, ""},
        {onLine, {kPlanView, 0, {}}, "the sequence lies on one line: it has no plan view"},
        {onLine,
         {0, 0, TRowChoice{TRowKind::Line, 1}},
         "the sequence lies on one line: it has no lines or columns to choose"},
        {onGround,
         {kPlanView, bands + 1, {}},
         "the sequence's readings fall in " + std::to_string(bands) + " depth bands, not band " +
             std::to_string(bands + 1)},
        {onGround,
         {0, 0, TRowChoice{TRowKind::Line, 5}},
         "the sequence has 4 lines of readings, not line 5"},
        {onGround,
         {0, 0, TRowChoice{TRowKind::Column, 0}},
         "the sequence has 6 columns of readings, not column 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChoiceProblem(c.offer, c.choice), c.problem);
    grid->NbQuadripole = 0;
    const TChartOffer noReadings = ChartOfferOf(*grid);
    EXPECT_TRUE(noReadings.Plan);
    EXPECT_EQ(ChoiceProblem(noReadings, {kPlanView, 0, {}}), "");
    EXPECT_EQ(ChoiceProblem(noReadings, {kPlanView, 1, {}}),
              "the sequence has no readings to fall in depth bands");
    EXPECT_EQ(ChoiceProblem(noReadings, {0, 0, TRowChoice{TRowKind::Line, 1}}),
              "the sequence has no line of readings, not line 1");
    EXPECT_EQ(RowText(onGround, {TRowKind::Line, 2}), "Line 2 (Y = 2 m)");
    EXPECT_EQ(RowText(onGround, {TRowKind::Column, 6}), "Column 6 (X = 5 m)");
}

// Electrodes 1 to 3 form the one line at Y = 5, and electrodes 4, 5 and 7 form the one column at X
// = 2. Reading 0 lies on the line with remote N, and reading 1 lies on the column with remote A.
TEST(PlanRows, ImportedReadingsFindTheirRowsWithoutTheRemoteElectrode) {
    const auto s = MakeImported();
    const TChartOffer offer = ChartOfferOf(*s);
    ASSERT_EQ(offer.Rows.Lines.size(), 1u);
    ASSERT_EQ(offer.Rows.Columns.size(), 1u);
    EXPECT_EQ(RowText(offer, {TRowKind::Line, 1}), "Line 1 (Y = 5 m)");
    EXPECT_EQ(RowText(offer, {TRowKind::Column, 1}), "Column 1 (X = 2 m)");
    const TChartModel line = Drawn(*s, {0, 0, TRowChoice{TRowKind::Line, 1}});
    const TChartModel column = Drawn(*s, {0, 0, TRowChoice{TRowKind::Column, 1}});
    ASSERT_EQ(PointsOf(line).size(), 1u);
    ASSERT_EQ(PointsOf(column).size(), 1u);
    EXPECT_EQ(PointsOf(line)[0].Label, QuadripoleLabel(s->Quadripoles[0], "-"));
    EXPECT_EQ(PointsOf(column)[0].Label, QuadripoleLabel(s->Quadripoles[1], "-"));
    // No geometry for an imported array: its level, at the middle of the
    // column's electrodes along Y.
    EXPECT_EQ(PointsOf(column)[0].Y, 1.0f);
    // B = 4 lies at Y = 8 and MN has its middle at (11 + 14) / 2 = 12.5, so the point lies at (8 +
    // 12.5) / 2 = 10.25 along the column.
    EXPECT_FLOAT_EQ(PointsOf(column)[0].X, (8.0f + (11.0f + 14.0f) / 2) / 2);
}

// A damaged record: an electrode's X is no number. Every view stops with
// one sentence instead of a chart point that no axis holds.
TEST(PlanView, AnElectrodeAtNoPlaceStopsTheDrawingWithASentence) {
    // Electrode 5's X is NaN, so the plan offer drops the readings that use it. The loop finds the
    // first quadripole that uses electrode 5; the section view reports that quadripole, while the
    // plan and cable views report the electrode.
    const auto grid = MakeGrid({});
    grid->Electrodes[5].X = std::numeric_limits<float>::quiet_NaN();
    const TChartOffer offer = ChartOfferOf(*grid);
    EXPECT_LT(offer.PlanView.Readings.size(), std::size_t(grid->NbQuadripole));
    int firstWithFive = 0;
    while (grid->Quadripoles[firstWithFive].A != 5 && grid->Quadripoles[firstWithFive].B != 5 &&
           grid->Quadripoles[firstWithFive].M != 5 && grid->Quadripoles[firstWithFive].N != 5)
        ++firstWithFive;
    const struct {
        TChartChoice choice;
        std::string said;
    } cases[] = {
        {{kPlanView, 0, {}}, "Error on Electrode 5"},
        {{kCableView, 0, {}}, "Error on Electrode 5"},
        {{0, 0, {}}, "Error on Quadripole " + std::to_string(firstWithFive)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        TScriptedMessages messages;
        DrawChart(*grid, offer, c.choice, {}, messages);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.said});
    }
}

// The cable view draws a grid as a map: a node beside an earlier one of the
// same X is no overlap. A line keeps the chart's own scales.
TEST(CableView, DrawsAGridsNodesInThePlaneWithoutOverlaps) {
    // A 4 × 6 snake grid gives 24 nodes. Every point stays lime although many share an X, because
    // the plane view compares both coordinates. A laid-out line's cable view is not a plane.
    const auto grid = MakeGrid({.layout = TGridLayout::Snake});
    const TChartModel cable = Drawn(*grid, {kCableView, 0, std::nullopt});
    EXPECT_EQ(cable.PointCount(), 24);
    EXPECT_TRUE(cable.Key().Plane);
    for (const TChartPoint& p : PointsOf(cable))
        EXPECT_EQ(p.Colour, kLime) << p.Label;
    EXPECT_FALSE(Drawn(*LaidOutLine(), {kCableView, 0, std::nullopt}).Key().Plane);
}

} // namespace
