#include "model/geometry.h"
#include "model/median_depth.h"
#include "model/grid.h"
#include "planning/design_sequence.h"
#include "support/segments.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two segments, nodes 1-10 and 11-20, 2.5 apart: a = 5 uses every second
// node.
std::unique_ptr<TSequence> OnTwoSegments() {
    TCable cable("Line");
    cable.Append(MakeSegment("S1", 1, 10, 2.5f));
    cable.Append(MakeSegment("S2", 11, 20, 2.5f));
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    s->SetTitle("Design");
    return s;
}

const std::vector<TDesignQuadripole> kDesign = {{0, 1, 2, 3}, {0, 3, 1, 2}, {1, 4, 2, 3}};

TEST(LayDesignOnCable, PutsEachDesignElectrodeOnTheLinesElectrodeInOrder) {
    std::unique_ptr<TSequence> s = OnTwoSegments();
    ASSERT_EQ(LayDesignOnCable({3, 5, 5.0f}, kDesign, *s), "");
    EXPECT_EQ(s->ArrayType, atOptimised);
    EXPECT_EQ(s->Title(), "Design");
    EXPECT_EQ(s->NbElectrode, 5);
    ASSERT_EQ(s->NbQuadripole, 3);
    // Nodes 3, 5, 7, 9, 11 are the five electrodes, a = 5 apart.
    const TQuadripole& q = s->Quadripoles[1];
    EXPECT_EQ(std::vector<int>({q.A, q.B, q.M, q.N}), std::vector<int>({3, 9, 5, 7}));
    EXPECT_FLOAT_EQ(s->Electrodes[11].X - s->Electrodes[3].X, 20.0f);
    for (int i = 0; i < s->NbQuadripole; ++i)
        EXPECT_GE(s->Quadripoles[i].Level, 1);
}

// Drawn at the reading's median depth, in both depth views, with the
// nearest whole number of a as its level.
TEST(LayDesignOnCable, DrawsEachReadingAtItsMedianDepth) {
    std::unique_ptr<TSequence> s = OnTwoSegments();
    ASSERT_EQ(LayDesignOnCable({1, 10, 5.0f}, {{0, 1, 8, 9}, {0, 9, 4, 5}}, *s), "");
    const float x0 = s->Electrodes[1].X;
    const double deep = MedianDepth({x0, x0 + 5, x0 + 40, x0 + 45});
    const TQuadripole& q = s->Quadripoles[0];
    EXPECT_NEAR(PseudoDepth(*s, q, dvLevel), deep, 1e-4);
    EXPECT_NEAR(PseudoDepth(*s, q, dvInvestigationDepth), deep, 1e-4);
    EXPECT_EQ(q.Level, static_cast<int>(std::lround(deep / 5.0)));
    EXPECT_FLOAT_EQ(QuadripoleAbscissa(*s, q, akPlotPosition), x0 + 22.5f);
    EXPECT_EQ(s->LevelMask[0],
              (1u << (s->Quadripoles[0].Level - 1)) | (1u << (s->Quadripoles[1].Level - 1)));
}

TEST(LayDesignOnCable, SaysWhyAndLeavesTheRecordAsItWas) {
    const struct {
        TDesignLine line;
        std::string problem;
    } cases[] = {
        {{21, 5, 5.0f}, "electrode 21 is not a node of the cable set"},
        {{3, 12, 5.0f}, "the cable set holds 9 electrodes a apart from node 3, fewer than the 12"},
        {{1, 5, 0.0f}, "the electrode spacing must be above 0.001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        std::unique_ptr<TSequence> s = OnTwoSegments();
        const auto before = std::make_unique<TSequence>(*s);
        EXPECT_NE(LayDesignOnCable(c.line, kDesign, *s).find(c.problem), std::string::npos);
        EXPECT_EQ(std::memcmp(s.get(), before.get(), sizeof(TSequence)), 0);
    }
    std::unique_ptr<TSequence> s = OnTwoSegments();
    const std::vector<TDesignQuadripole> tooMany(kMaxQuadripoles + 1,
                                                 TDesignQuadripole{0, 1, 2, 3});
    EXPECT_NE(LayDesignOnCable({1, 5, 5.0f}, tooMany, *s).find("more than a sequence's 16000"),
              std::string::npos);
}

// A design laid as a grid makes a grid record; a line laid on that record
// afterwards makes a line again, not a grid whose lines hold nothing.
TEST(LayDesignOnCable, GridThenLineLeavesALine) {
    std::unique_ptr<TSequence> s = OnTwoSegments();
    TDesignLine grid{1, 4, 2.5f, 2, 5.0f, false};
    ASSERT_EQ(LayDesignOnCable(grid, kDesign, *s), "");
    EXPECT_TRUE(IsGrid(*s));
    EXPECT_FLOAT_EQ(s->Electrodes[s->Quadripoles[2].B].Y, 5.0f); // design electrode 4: line 2
    ASSERT_EQ(LayDesignOnCable({1, 8, 2.5f}, kDesign, *s), "");
    EXPECT_FALSE(IsGrid(*s));
    for (int node = 1; node <= 8; ++node)
        EXPECT_FLOAT_EQ(s->Electrodes[node].Y, 0.0f) << node;
}

// What the window offers is what the laying accepts: the count it gives
// lays, one more does not.
TEST(DesignElectrodesAvailable, IsTheMostTheLayingAccepts) {
    const struct {
        TDesignLine line;
        int available;
    } cases[] = {
        {{3, 96, 5.0f}, 9},  // nodes 3, 5, ..., 19
        {{1, 96, 2.5f}, 20}, // every node
        {{1, 6, 2.5f}, 6},   // no more than asked
        {{21, 96, 5.0f}, 0}, // not a node
        {{1, 96, 0.0f}, 0},  // no spacing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.FirstElectrode * 100 + c.line.A);
        std::unique_ptr<TSequence> s = OnTwoSegments();
        EXPECT_EQ(DesignElectrodesAvailable(c.line, *s), c.available);
        if (c.available < 4) continue;
        TDesignLine line = c.line;
        line.Electrodes = c.available;
        EXPECT_EQ(LayDesignOnCable(line, kDesign, *s), "");
        if (c.available == c.line.Electrodes) continue; // the cable may hold more
        line.Electrodes = c.available + 1;
        EXPECT_NE(LayDesignOnCable(line, kDesign, *s), "");
    }
}

} // namespace
