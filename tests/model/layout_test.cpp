/*
 * Checks LayOutElectrodes, which gives each node of a record's cable set a kind and an X, starting
 * from the first electrode's position and the first length a. A parameterised table of fixture
 * lines lists the expected kind and position for runs of nodes, plus the LastElectrode and MaxX
 * the layout must set, and checks the remote slot 0 each time. Two more tests check that MaxX only
 * grows over repeated layouts, and that laying out the same record twice gives the same table.
 */
#include "model/generation.h"
#include "model/line_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using line_fixture::MakeLine;
using line_fixture::TLineSpec;

// Nodes first, first + stride, ... up to last all have this kind, the first
// of them at X = x and each next one step further.
struct TNodeRun {
    int first;
    int last;
    int kind;
    float x;
    float step;
    // Checked nodes are stride apart; 2 checks every other node, as in runs where used and skipped
    // nodes alternate.
    int stride = 1;
};

// One line to check: the fixture spec, the runs of nodes, and the LastElectrode and MaxX the
// layout must leave.
struct TLayoutCase {
    std::string name;
    TLineSpec line;
    std::vector<TNodeRun> nodes;
    // The last used node, which is lower than the first electrode after a wrap to earlier
    // segments; for example, 10 when nodes 11 to 20 come before nodes 1 to 10.
    int lastElectrode;
    // The largest X reached; for example, 47 x 5 = 235 for 48 nodes 5 m apart, or 23 x 5.0011 when
    // only every other one of those nodes is used.
    float maxX;
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& out, const TLayoutCase& c) {
    return out << c.name;
}

class LayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(LayoutTest, GivesEveryNodeItsKindAndPosition) {
    const TLayoutCase& c = GetParam();
    auto s = MakeLine(c.line);
    LayOutElectrodes(*s);

    for (const TNodeRun& run : c.nodes) {
        float x = run.x;
        // x advances by step for each checked node, so with stride 2 the step is the distance
        // between every other node.
        for (int node = run.first; node <= run.last; node += run.stride, x += run.step) {
            const TElectrode& e = s->Electrodes[node];
            SCOPED_TRACE("node " + std::to_string(node));
            EXPECT_EQ(e.Kind, run.kind);
            // The 1e-3 tolerance absorbs float rounding; in the a = 5.0009 and 5.0011 cases, used
            // nodes sit at whole multiples of a, not at the 5 m cable distance.
            EXPECT_NEAR(e.X, x, 1e-3);
            // Absent nodes, such as 21 to 30 in the gap case, are checked only for kind and for an
            // X left at 0.
            if (run.kind == ekAbsent) continue;
            EXPECT_EQ(e.Number, node);
            // Every present node, used or skipped, takes the Y and Z of the line origin set on the
            // first electrode.
            EXPECT_EQ(e.Y, c.line.y0);
            EXPECT_EQ(e.Z, c.line.z0);
        }
    }
    EXPECT_EQ(s->LastElectrode, c.lastElectrode);
    EXPECT_NEAR(s->MaxX, c.maxX, 1e-3);
    EXPECT_EQ(s->LineY, c.line.y0);
    // Slot 0 is the remote electrode, placed at 999999 in both X and Y after every layout.
    const TElectrode& remote = s->Electrodes[0];
    EXPECT_EQ(remote.Kind, ekRemote);
    EXPECT_EQ(remote.X, 999999.0f);
    EXPECT_EQ(remote.Y, 999999.0f);
    EXPECT_EQ(remote.Z, 0.0f);
}

// Expected positions worked out by hand from the cable distances: inside a
// segment each node adds its spacing, across a joint half of each side's.
INSTANTIATE_TEST_SUITE_P(
    Lines, LayoutTest,
    ::testing::Values(
        TLayoutCase{"EveryNodeWhenSpacingEqualsA", {}, {{1, 48, ekActive, 0, 5}}, 48, 235},
        TLayoutCase{"LineAwayFromOrigin",
                    {.x0 = 1000, .y0 = -3, .z0 = 12},
                    {{1, 48, ekActive, 1000, 5}},
                    48,
                    1235},
        TLayoutCase{"DoubleSpacingSkipsEveryOtherNodeHalfway",
                    {.spacing = {10, 0, 0}},
                    {{1, 47, ekActive, 0, 10, 2}, {2, 48, ekSkipped, 5, 10, 2}},
                    47,
                    230},
        TLayoutCase{
            "FirstElectrodeFiveWithTenElectrodes",
            {.firstElectrode = 5, .nbElectrode = 10},
            {{1, 4, ekSkipped, -20, 5}, {5, 14, ekActive, 0, 5}, {15, 48, ekSkipped, 50, 5}},
            14,
            45},
        TLayoutCase{
            "FirstElectrodeFiveWithDoubleSpacing",
            {.spacing = {10, 0, 0}, .firstElectrode = 5},
            {{1, 4, ekSkipped, -20, 5}, {5, 47, ekActive, 0, 10, 2}, {6, 48, ekSkipped, 5, 10, 2}},
            47,
            210},
        TLayoutCase{"DistanceWithinToleranceUsesNode",
                    {.spacing = {5.0009f, 0, 0}},
                    {{1, 48, ekActive, 0, 5.0009f}},
                    48,
                    47 * 5.0009f},
        TLayoutCase{"DistanceBeyondToleranceSkipsNode",
                    {.spacing = {5.0011f, 0, 0}},
                    {{1, 47, ekActive, 0, 5.0011f, 2}, {2, 48, ekSkipped, 5.0011f / 2, 5.0011f, 2}},
                    47,
                    23 * 5.0011f},
        // Joint: 10 x 0.5 + 2.5 x 0.5 = 6.25 < a, so node 11 is skipped and
        // node 13 (6.25 + 2.5 + 2.5) is the next used one; the skip step
        // leaving a wide segment is a / Ceil(10 x 0.5) = 2.
        TLayoutCase{
            "JointIntoNarrowerSegment",
            {.segments = {{1, 10, 10}, {11, 20, 2.5f}}, .spacing = {10, 0, 0}, .nbElectrode = 30},
            {{1, 10, ekActive, 0, 10},
             {11, 12, ekSkipped, 100, 2},
             {13, 13, ekActive, 100, 0},
             {14, 16, ekSkipped, 102.5f, 2.5f},
             {17, 17, ekActive, 110, 0},
             {18, 20, ekSkipped, 112.5f, 2.5f}},
            17,
            110},
        // Joint: 2 + 1 x 0.5 + 2 x 0.5 = 3.5 < a; entering a wider segment
        // the skip step is a / Ceil(a / 2 x 0.5) = 3.
        TLayoutCase{"JointIntoWiderSegment",
                    {.segments = {{1, 3, 1}, {4, 9, 2}}, .spacing = {6, 0, 0}, .nbElectrode = 30},
                    {{1, 1, ekActive, 0, 0},
                     {2, 4, ekSkipped, 1, 1},
                     {5, 5, ekSkipped, 6, 0},
                     {6, 6, ekActive, 6, 0},
                     {7, 8, ekSkipped, 8, 2},
                     {9, 9, ekActive, 12, 0}},
                    9,
                    12},
        TLayoutCase{"EarlierSegmentContinuesTheLine",
                    {.segments = {{1, 10, 5}, {11, 20, 5}}, .firstElectrode = 11},
                    {{11, 20, ekActive, 0, 5}, {1, 10, ekActive, 50, 5}},
                    10,
                    95},
        TLayoutCase{
            "WrapEndsWithElectrodeCount",
            {.segments = {{1, 10, 5}, {11, 20, 5}}, .firstElectrode = 11, .nbElectrode = 15},
            {{11, 20, ekActive, 0, 5}, {1, 5, ekActive, 50, 5}, {6, 10, ekSkipped, 75, 5}},
            5,
            70},
        TLayoutCase{
            "NodesBeforeFirstElectrodeStayBeforeTheLine",
            {.segments = {{1, 10, 5}, {11, 20, 5}}, .firstElectrode = 13},
            {{11, 12, ekSkipped, -10, 5}, {13, 20, ekActive, 0, 5}, {1, 10, ekActive, 40, 5}},
            10,
            85},
        TLayoutCase{"GapBetweenSegmentsIsLeftAlone",
                    {.segments = {{11, 20, 5}, {31, 40, 5}}, .firstElectrode = 11},
                    {{11, 20, ekActive, 0, 5}, {21, 30, ekAbsent, 0, 0}, {31, 40, ekActive, 50, 5}},
                    40,
                    95},
        TLayoutCase{"NodesBeyondTheTableAreLeftOut",
                    {.segments = {{1980, 2020, 5}}, .firstElectrode = 1980},
                    {{1980, 1999, ekActive, 0, 5}},
                    1999,
                    95}),
    [](const auto& info) { return info.param.name; });

TEST(LayoutMaxX, OnlyGrowsOverLaterLayouts) {
    auto s = MakeLine({});
    // A fresh record starts MaxX at -1e7, below any X this line's layout gives.
    EXPECT_EQ(s->MaxX, -1.0e7f);
    LayOutElectrodes(*s);
    EXPECT_EQ(s->MaxX, 235.0f);

    // A shorter line keeps the reach of the longer one.
    s->NbElectrode = 10;
    LayOutElectrodes(*s);
    EXPECT_EQ(s->LastElectrode, 10);
    // Node 11 of the cable becomes skipped once the electrode count drops to 10.
    EXPECT_EQ(s->Electrodes[11].Kind, ekSkipped);
    EXPECT_EQ(s->MaxX, 235.0f);

    // A line moved further along raises it.
    s->Electrodes[1].X = 500;
    LayOutElectrodes(*s);
    // Layout starts from the first electrode's X: 500 plus 9 steps of 5 m is 545.
    EXPECT_EQ(s->MaxX, 545.0f);
}

TEST(LayoutRepeat, SecondLayoutOfSameRecordGivesSameTable) {
    // A joint into a narrower segment, a first electrode of 3 and an origin of 7; a second layout
    // must not depend on what the first one wrote into the table.
    auto s = MakeLine({.segments = {{1, 10, 10}, {11, 20, 2.5f}},
                       .spacing = {10, 0, 0},
                       .firstElectrode = 3,
                       .x0 = 7});
    LayOutElectrodes(*s);
    auto first = std::make_unique<TSequence>(*s);
    LayOutElectrodes(*s);
    // Every slot, slot 0 and unused slots included, must keep its kind and X.
    for (int slot = 0; slot < kElectrodeSlots; ++slot) {
        const TElectrode& a = first->Electrodes[slot];
        const TElectrode& b = s->Electrodes[slot];
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_EQ(a.Kind, b.Kind);
        EXPECT_EQ(a.X, b.X);
    }
}

} // namespace
