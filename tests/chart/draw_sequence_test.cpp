/*
 * Tests DrawSequence, which redraws a sequence's quadripoles into a TChartModelSink built for one
 * view number. Each test compares the result with what the sink received during generation, checks
 * that drawing stops at a bad quadripole, and checks the cable view's electrode points.
 * TScriptedMessages collects any message shown instead of displaying it.
 */
#include "chart/chart_sink.h"
#include "chart/chart_texts.h"
#include "chart/draw_sequence.h"
#include "model/line_fixture.h"
#include "same_charts.h"
#include "support/scripted_messages.h"

#include <gtest/gtest.h>

namespace {

using namespace line_fixture;

// Three low bits set, used as the level mask of each of the two spacings.
constexpr uint32_t kLevels1To3 = 0b111;

// Two lengths whose (length, level) products meet (length 1 level 2 and
// length 2 level 1), so that overlap colouring takes part.
std::unique_ptr<TSequence> TwoLengthLine() {
    // Spacings 5 and 10 with levels 1 to 3 each: 5 × 2 = 10 × 1, so points of the two lengths
    // meet.
    return MakeLine({.spacing = {5, 10, 0}, .levels = {kLevels1To3, kLevels1To3, 0}});
}

class DrawSequenceViews : public ::testing::TestWithParam<int> {};

// Parameterised by view number. The redrawn sink starts with a stray point in series 9, so equal
// counts and equal charts show that DrawSequence clears the sink before drawing.
TEST_P(DrawSequenceViews, RedrawsWhatGenerationDrew) {
    auto s = TwoLengthLine();
    TChartModelSink generated(GetParam());
    GenerateQuadripoles(*s, false, &generated);
    ASSERT_GT(s->NbQuadripole, 20);

    TChartModelSink redrawn(GetParam());
    redrawn.AddPoint(9, 0, 1, 1, "left over", false);
    TScriptedMessages messages;
    DrawSequence(*s, redrawn, messages);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(redrawn.Model().PointCount(), s->NbQuadripole);
    ExpectSameCharts(redrawn.Model(), generated.Model());
}

// Views 0, 1 and 2 and the signal view.
INSTANTIATE_TEST_SUITE_P(QuadripoleViews, DrawSequenceViews,
                         ::testing::Values(0, 1, 2, kSignalView));

// Quadripole 5 has level 0, so drawing stops there with one message. Quadripoles 0 to 4 stay
// drawn, giving five points and the title "#5".
TEST(DrawSequence, StopsAtAQuadripoleWithoutLevelAndKeepsWhatWasDrawn) {
    auto s = TwoLengthLine();
    GenerateQuadripoles(*s, false);
    s->Quadripoles[5].Level = 0;
    TChartModelSink chart(0);
    TScriptedMessages messages;
    DrawSequence(*s, chart, messages);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Error on Quadripole 5"});
    EXPECT_EQ(chart.Model().PointCount(), 5);
    EXPECT_EQ(chart.Model().Title(), "#5");
}

// The sequence is never generated, so there is nothing to draw. The earlier point is cleared, and
// the title is Clear's empty one.
TEST(DrawSequence, EmptySequenceLeavesAnEmptyChart) {
    auto s = TwoLengthLine();
    TChartModelSink chart(1);
    chart.AddPoint(1, 0, 1, 1, "", true);
    TScriptedMessages messages;
    DrawSequence(*s, chart, messages);
    EXPECT_EQ(chart.Model().PointCount(), 0);
    EXPECT_EQ(chart.Model().Title(), "");
}

// Segments 1..8 and 9..16; twelve electrodes used, so 13..16 are skipped;
// an electrode marked active outside every segment is no part of the line.
std::unique_ptr<TSequence> CableLine() {
    // Segment electrodes 1 to 16, of which twelve are used. Electrode 1500 is set active and
    // numbered, but it lies in no segment.
    auto s = MakeLine(
        {.segments = {{1, 8, 2.0f}, {9, 16, 2.0f}}, .spacing = {2.0f, 0, 0}, .nbElectrode = 12});
    LayOutElectrodes(*s);
    s->Electrodes[1500].Kind = ekActive;
    s->Electrodes[1500].Number = 1500;
    return s;
}

// Series 1 holds the twelve used electrodes and series 2 the four skipped ones (13 to 16) in gray.
// Electrode 1500 is not drawn, so 16 points in all. The active points take their segment's colour
// (lime, then yellow), and each point sits at its electrode's X and Y.
TEST(DrawSequence, CableViewDrawsEachListedElectrodeBySegment) {
    auto s = CableLine();
    TChartModelSink chart(kCableView);
    TScriptedMessages messages;
    DrawSequence(*s, chart, messages);

    const TChartModel& model = chart.Model();
    EXPECT_FALSE(model.DepthAxisInverted());
    EXPECT_EQ(model.PointCount(), 16);
    ASSERT_EQ(model.Series().size(), 2u);
    const auto& active = model.Series()[0].Points;
    const auto& skipped = model.Series()[1].Points;
    ASSERT_EQ(active.size(), 12u);
    ASSERT_EQ(skipped.size(), 4u);
    EXPECT_EQ(active[0].Label, "1 / Seg");
    EXPECT_EQ(active[0].Colour, kLime);
    EXPECT_EQ(active[8].Label, "9 / Seg");
    EXPECT_EQ(active[8].Colour, kYellow);
    EXPECT_EQ(active[8].X, s->Electrodes[9].X);
    EXPECT_EQ(active[8].Y, s->Electrodes[9].Y);
    EXPECT_EQ(skipped[0].Label, "13 / Seg");
    EXPECT_EQ(skipped[0].Colour, kGray);
}

} // namespace
