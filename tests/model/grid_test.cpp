/*
 * Checks the grid model. LayOutGrid and GenerateGrid turn a line-fixture record into a grid of
 * lines, and GridNode, GridShapeOf, GridReadingsOf, GridReadingKind, CountGridReadings and
 * GridText read that grid back from the record alone. Along-line and across-line readings are
 * compared with the plain line generation on the same nodes, after renumbering with OnNodes.
 * Between-line readings are checked one by one for shape, order and repeats. Refused shapes and
 * oversized grids must leave every byte of the record as it was, and settings read back must
 * regenerate the identical record.
 */
#include "line_fixture.h"
#include "model/generation.h"
#include "model/geometry.h"
#include "model/grid.h"
#include "model/grid_generation.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <numbers>
#include <set>
#include <tuple>

using namespace line_fixture;

namespace {

// A cable set of `nodes` nodes 1 m apart (or as given), set up for a grid
// the way the parameters dialog leaves a record.
std::unique_ptr<TSequence> GridRecord(int arrayType, uint32_t levels,
                                      std::vector<TSegmentSpec> segments = {{1, 96, 1.0f}},
                                      std::array<float, kLengths> spacing = {1.0f, 0, 0}) {
    TLineSpec line;
    line.segments = std::move(segments);
    line.arrayType = arrayType;
    line.spacing = spacing;
    // The first length always gets the levels, while a length whose spacing is 0 gets mask 0; for
    // example, spacing {1, 2, 0} with levels 0b111 gives masks {0b111, 0b111, 0}.
    line.levels = {levels, spacing[1] != 0 ? levels : 0u, spacing[2] != 0 ? levels : 0u};
    return MakeLine(line);
}

// Compares every byte of both records, so a change to any field, or to the electrode or quadripole
// tables, makes them differ.
bool SameRecord(const TSequence& a, const TSequence& b) {
    return std::memcmp(&a, &b, sizeof(TSequence)) == 0;
}

// The readings of a line of `count` nodes 1 m apart (or `a` apart), numbered
// 1 to count in +X.
std::vector<TQuad> LineReadings(int arrayType, int count, std::array<float, kLengths> spacing,
                                uint32_t levels) {
    TLineSpec shape;
    // The one segment's node spacing equals the first length, so the plain line uses each of its
    // count nodes.
    shape.segments = {{1, count, spacing[0]}};
    shape.arrayType = arrayType;
    shape.spacing = spacing;
    shape.levels = {levels, spacing[1] != 0 ? levels : 0u, spacing[2] != 0 ? levels : 0u};
    auto line = MakeLine(shape);
    GenerateQuadripoles(*line, false);
    return Quads(*line);
}

// Renumbers line readings (electrode k + 1 = position k) onto grid nodes.
std::vector<TQuad> OnNodes(std::vector<TQuad> quads, const std::vector<int>& nodes) {
    // Number 0 stays 0 and number k goes to nodes[k - 1]; with nodes {13, 14, 15}, a reading (1,
    // 2, 3, 0) becomes (13, 14, 15, 0), keeping its length and level.
    auto map = [&](int number) { return number == 0 ? 0 : nodes[number - 1]; };
    for (TQuad& q : quads)
        q = {map(q.A), map(q.B), map(q.M), map(q.N), q.Length, q.Level};
    return quads;
}

std::vector<TQuad> Slice(const TSequence& s, int from, int count) {
    // The caller keeps from + count within the stored readings; the generation tests advance from
    // by one line's or one column's reading count each time.
    std::vector<TQuad> all = Quads(s);
    return {all.begin() + from, all.begin() + from + count};
}

} // namespace

TEST(GridLayout, PlacesParallelAndSnakeLinesAndReadsThemBack) {
    for (TGridLayout layout : {TGridLayout::Parallel, TGridLayout::Snake}) {
        SCOPED_TRACE(layout == TGridLayout::Snake ? "snake" : "parallel");
        auto s = GridRecord(atDipoleDipole, 1u);
        // Three lines of five nodes 2.5 m apart use electrodes 1 to 15; in snake layout the second
        // line runs back in -X, so electrode 6 is at X = 4 and electrode 10 at X = 0.
        const TGridShape shape{3, 5, 2.5f, layout};
        ASSERT_EQ(LayOutGrid(*s, shape), "");
        for (int line = 0; line < 3; ++line)
            for (int k = 0; k < 5; ++k) {
                const TElectrode& e = s->Electrodes[1 + line * 5 + k];
                const bool back = layout == TGridLayout::Snake && line == 1;
                EXPECT_EQ(e.Kind, ekActive);
                EXPECT_FLOAT_EQ(e.X, back ? 4.0f - float(k) : float(k));
                EXPECT_FLOAT_EQ(e.Y, 2.5f * float(line));
                EXPECT_EQ(GridNode(*s, shape, line, int(e.X)), 1 + line * 5 + k);
            }
        EXPECT_EQ(s->Electrodes[16].Kind, ekOnCable); // past the grid: unused
        // GridLineX stores the line count and GridLineY the nodes per line, while NbElectrode and
        // LastElectrode shrink to the 15 grid nodes.
        EXPECT_EQ(s->GridLineX, 3);
        EXPECT_EQ(s->GridLineY, 5);
        EXPECT_EQ(s->NbElectrode, 15);
        EXPECT_EQ(s->LastElectrode, 15);
        // GridShapeOf rebuilds the whole shape, spacing and layout included, from the record
        // alone.
        const std::optional<TGridShape> back = GridShapeOf(*s);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Lines, 3);
        EXPECT_EQ(back->NodesPerLine, 5);
        EXPECT_EQ(back->LineSpacing, 2.5f);
        EXPECT_EQ(back->Layout, layout);
        EXPECT_EQ(GridText(*s), layout == TGridLayout::Snake ? "3 lines x 5, 2.5 m apart, snake"
                                                             : "3 lines x 5, 2.5 m apart");
    }
}

TEST(GridLayout, RefusesWhatCannotBeLaidAndChangesNothing) {
    // Each case gives a shape or cable set that cannot be laid, and the exact problem text that
    // both calls must return.
    struct Case {
        const char* name;
        TGridShape shape;
        std::vector<TSegmentSpec> segments;
        const char* problem;
    };
    const Case cases[] = {
        {"one line",
         {1, 5, 2, TGridLayout::Parallel},
         {{1, 96, 1}},
         "a grid has 2 to 100 lines, not 1"},
        {"101 lines",
         {101, 5, 2, TGridLayout::Parallel},
         {{1, 96, 1}},
         "a grid has 2 to 100 lines, not 101"},
        {"one node",
         {4, 1, 2, TGridLayout::Parallel},
         {{1, 96, 1}},
         "a grid line has 2 to 100 nodes, not 1"},
        {"no spacing",
         {4, 5, 0, TGridLayout::Parallel},
         {{1, 96, 1}},
         "the line spacing of a grid must be above 0"},
        {"negative spacing",
         {4, 5, -2, TGridLayout::Parallel},
         {{1, 96, 1}},
         "the line spacing of a grid must be above 0"},
        {"NaN spacing",
         {4, 5, NAN, TGridLayout::Parallel},
         {{1, 96, 1}},
         "the line spacing of a grid must be above 0"},
        {"too few nodes",
         {4, 25, 2, TGridLayout::Parallel},
         {{1, 96, 1}},
         "a grid of 4 lines x 25 needs 100 nodes from electrode 1 on; the cable set has 96"},
        // With a = 2 m, line 1 uses every other node of its 1 m segment and
        // line 2 every node of its 2 m segment.
        {"lines differ",
         {2, 6, 2, TGridLayout::Parallel},
         {{1, 6, 1}, {7, 20, 2}},
         "line 2 of the grid does not have the node positions of line 1: it has an electrode at 2 "
         "m "
         "(node 8) where line 1 has an unused node at 1 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share a first length a = 2 m and the default 96-node cable set, so 4 lines x
        // 25 = 100 nodes is too many.
        auto s = GridRecord(atDipoleDipole, 1u, c.segments, {2.0f, 0, 0});
        // A full copy is taken first, so the byte comparison can show that a refusal wrote
        // nothing.
        const auto before = std::make_unique<TSequence>(*s);
        EXPECT_EQ(LayOutGrid(*s, c.shape), c.problem);
        EXPECT_TRUE(SameRecord(*s, *before));
        // GenerateGrid must refuse with the very text LayOutGrid gives, and it too must leave the
        // record unchanged.
        EXPECT_EQ(GenerateGrid(*s, c.shape, DefaultGridReadings(c.shape.Lines)).Problem, c.problem);
        EXPECT_TRUE(SameRecord(*s, *before));
    }
}

// Along every line the grid makes what the line generation makes on a line
// of the same nodes, whichever way the cable runs on it.
TEST(GridGeneration, AlongAndAcrossAreTheLineGeneration) {
    // Lengths of 1 m and 2 m both get levels 1 to 3, so along and across readings come from two
    // lengths.
    const std::array<float, kLengths> twoLengths{1.0f, 2.0f, 0};
    for (int arrayType : {atDipoleDipole, atPoleDipole, atPolePole, atWenner, atWennerSchlumberger})
        for (TGridLayout layout : {TGridLayout::Parallel, TGridLayout::Snake}) {
            SCOPED_TRACE(testing::Message() << "array " << arrayType
                                            << (layout == TGridLayout::Snake ? " snake" : ""));
            auto s = GridRecord(arrayType, 0b111u, {{1, 96, 1.0f}}, twoLengths);
            const TGridShape shape{5, 12, 3.0f, layout};
            // Across is on and there are no between-line pairs, so the record holds along readings
            // line by line, then across readings column by column.
            const TGridOutcome outcome = GenerateGrid(*s, shape, TGridReadings{true, 0, 0});
            ASSERT_EQ(outcome.Problem, "");
            const std::vector<TQuad> line = LineReadings(arrayType, 12, twoLengths, 0b111u);
            const std::vector<TQuad> column = LineReadings(arrayType, 5, twoLengths, 0b111u);
            ASSERT_FALSE(line.empty());
            // Each of the 5 lines of 12 nodes gives what a 12-node line gives, and each of the 12
            // columns gives what a 5-node line gives.
            EXPECT_EQ(outcome.Counts.Along, 5 * int(line.size()));
            EXPECT_EQ(outcome.Counts.Across, 12 * int(column.size()));
            EXPECT_EQ(outcome.Counts.Between, 0);
            EXPECT_EQ(s->NbQuadripole, outcome.Counts.Total());
            // at walks the stored readings: first 5 slices of line.size(), then 12 slices of
            // column.size().
            int at = 0;
            for (int l = 0; l < 5; ++l, at += int(line.size())) {
                std::vector<int> nodes;
                for (int c = 0; c < 12; ++c)
                    nodes.push_back(GridNode(*s, shape, l, c));
                EXPECT_EQ(Slice(*s, at, int(line.size())), OnNodes(line, nodes))
                    << "line " << l + 1;
            }
            for (int c = 0; c < 12; ++c, at += int(column.size())) {
                std::vector<int> nodes;
                for (int l = 0; l < 5; ++l)
                    nodes.push_back(GridNode(*s, shape, l, c));
                EXPECT_EQ(Slice(*s, at, int(column.size())), OnNodes(column, nodes))
                    << "column " << c;
            }
        }
}

TEST(GridGeneration, BetweenLinesPairsEachCurrentDipoleWithLaterLinesOnce) {
    auto s = GridRecord(atDipoleDipole, 0b111u); // levels 1-3: offsets -2..2
    const TGridShape shape{4, 6, 2.0f, TGridLayout::Snake};
    // Across is off and pairs reach up to 2 lines apart; a Max |K| of 1e9 leaves no pair out here,
    // as LeftOut = 0 confirms.
    const TGridOutcome outcome = GenerateGrid(*s, shape, TGridReadings{false, 2, 1e9});
    ASSERT_EQ(outcome.Problem, "");
    // Per current dipole at column c (0..4), potential dipoles at c-2..c+2
    // inside 0..4: 3+4+5+4+3 = 19; line pairs at most 2 apart: 3 + 2.
    EXPECT_EQ(outcome.Counts.Between, 19 * 5);
    EXPECT_EQ(outcome.Counts.LeftOut, 0);
    std::set<std::set<int>> seen;
    int previousA = -1;
    std::set<int> currentDipolesDone;
    // With across off, the between-line readings begin right after the along ones.
    for (int i = outcome.Counts.Along; i < s->NbQuadripole; ++i) {
        const TQuadripole& q = s->Quadripoles[i];
        const TElectrode &a = s->Electrodes[q.A], &b = s->Electrodes[q.B];
        const TElectrode &m = s->Electrodes[q.M], &n = s->Electrodes[q.N];
        EXPECT_EQ(GridReadingKind(*s, q), TGridReadingKind::Between);
        EXPECT_EQ(a.Y, b.Y);
        EXPECT_EQ(m.Y, n.Y);
        EXPECT_GT(m.Y, a.Y); // current on the lower line
        // 4 m is 2 lines at 2 m spacing, the farthest pair asked for.
        EXPECT_LE(m.Y - a.Y, 4.0f);
        EXPECT_FLOAT_EQ(b.X - a.X, 1.0f);
        EXPECT_FLOAT_EQ(n.X - m.X, 1.0f);
        // The potential dipole lies at most 2 columns to either side, and its level is that offset
        // plus 1; for example, 2 m aside gives level 3.
        EXPECT_LE(std::fabs(m.X - a.X), 2.0f);
        EXPECT_EQ(q.Level, int(std::fabs(m.X - a.X)) + 1);
        // A set ignores order, so the same four electrodes in swapped roles also count as a
        // repeat.
        EXPECT_TRUE(seen.insert({q.A, q.B, q.M, q.N}).second) << "twice: " << QuadOf(q);
        if (q.A != previousA) { // grouped by current dipole
            // Once the current electrode changes it must not come back later, so each current
            // dipole's readings form one run.
            EXPECT_TRUE(currentDipolesDone.insert(q.A).second);
            previousA = q.A;
        }
    }
}

TEST(GridGeneration, MaxKLeavesOutFarPairsAndCountsThem) {
    auto s = GridRecord(atDipoleDipole, 0b11111111u); // levels 1-8
    const TGridShape shape{4, 24, 2.0f, TGridLayout::Parallel};
    // Pairs reach up to 3 lines apart, and a Max |K| of 1e12 leaves nothing out, giving the full
    // set of between-line readings to measure |K| on.
    const TGridOutcome all = GenerateGrid(*s, shape, TGridReadings{false, 3, 1e12});
    ASSERT_EQ(all.Problem, "");
    EXPECT_EQ(all.Counts.LeftOut, 0);
    for (double maxK : {0.0, 300.0}) {
        SCOPED_TRACE(maxK);
        // A Max |K| of 0 is checked against 720π (about 2262), the limit used for 0, while 300 is
        // a limit of its own.
        const double limit = maxK > 0 ? maxK : 720 * std::numbers::pi;
        int above = 0;
        for (int i = all.Counts.Along; i < s->NbQuadripole; ++i)
            above += std::fabs(double(GeometricFactorOf(*s, s->Quadripoles[i]))) > limit;
        auto t = GridRecord(atDipoleDipole, 0b11111111u);
        // A fresh record with the limit in force must leave out exactly those readings and keep
        // all the rest.
        const TGridOutcome some = GenerateGrid(*t, shape, TGridReadings{false, 3, maxK});
        EXPECT_GT(above, 0);
        EXPECT_EQ(some.Counts.LeftOut, above);
        EXPECT_EQ(some.Counts.Between, all.Counts.Between - above);
        // The table alone tells R only by its farthest pair kept; with the
        // default Max |K| some pairs 3 lines apart are kept.
        EXPECT_NE(GridCountsText(some.Counts, limit)
                      .find("; " + std::to_string(above) +
                            " between-line readings up to 3 lines apart left out: their |K| is "
                            "above Max |K| "),
                  std::string::npos)
            << GridCountsText(some.Counts, limit);
        // With the 0 limit, CountGridReadings must recover both the left-out count and the 3-line
        // reach from the record alone.
        if (maxK == 0) {
            EXPECT_EQ(CountGridReadings(*t).LeftOut, above);
            EXPECT_EQ(CountGridReadings(*t).BetweenLines, 3);
        }
    }
}

TEST(GridGeneration, RefusesMoreThanATableHoldsWithTheCount) {
    // 1999 nodes with all 32 levels and a 19 x 100 grid, with across on and pairs up to 18 lines
    // apart, push the count past the table's limit.
    auto s = GridRecord(atDipoleDipole, 0xFFFFFFFFu, {{1, 1999, 1.0f}});
    const auto before = std::make_unique<TSequence>(*s);
    const TGridOutcome outcome =
        GenerateGrid(*s, {19, 100, 1.0f, TGridLayout::Parallel}, TGridReadings{true, 18, 1e30});
    // rfind from position 0 checks that the text begins with the phrase; the refusal still fills
    // Counts, and the text names that total.
    EXPECT_EQ(outcome.Problem.rfind("the grid would make ", 0), 0u) << outcome.Problem;
    EXPECT_NE(outcome.Problem.find(std::to_string(outcome.Counts.Total()) +
                                   " readings; a sequence holds at most 16000"),
              std::string::npos);
    EXPECT_GT(outcome.Counts.Total(), kMaxQuadripoles);
    EXPECT_TRUE(SameRecord(*s, *before));
}

TEST(GridGeneration, NoReadingTwiceAndTheKindsInOrder) {
    for (int arrayType : {atDipoleDipole, atPoleDipole, atWennerSchlumberger}) {
        // Six levels on one length, a 4 x 24 snake grid, and the default readings for 4 lines.
        auto s = GridRecord(arrayType, 0b111111u);
        const TGridOutcome outcome =
            GenerateGrid(*s, {4, 24, 2.0f, TGridLayout::Snake}, DefaultGridReadings(4));
        ASSERT_EQ(outcome.Problem, "");
        // Ordered tuples, unlike the sets of the between-line test, so only the exact same A, B,
        // M, N twice counts as a repeat.
        std::set<std::tuple<int, int, int, int>> seen;
        const TGridReadingKind kinds[] = {TGridReadingKind::Along, TGridReadingKind::Across,
                                          TGridReadingKind::Between};
        int kind = 0;
        for (int i = 0; i < s->NbQuadripole; ++i) {
            const TQuadripole& q = s->Quadripoles[i];
            EXPECT_TRUE(seen.insert({q.A, q.B, q.M, q.N}).second) << QuadOf(q);
            // kind only moves forward, so a reading of an earlier kind after a later one pushes
            // kind to 3 and fails the check below.
            while (kind < 3 && GridReadingKind(*s, q) != kinds[kind])
                ++kind;
            EXPECT_LT(kind, 3) << "out of order at " << i;
        }
        // Counting from the stored record alone must agree with what generation reported.
        const TGridCounts counted = CountGridReadings(*s);
        EXPECT_EQ(counted.Along, outcome.Counts.Along);
        EXPECT_EQ(counted.Across, outcome.Counts.Across);
        EXPECT_EQ(counted.Between, outcome.Counts.Between);
        EXPECT_EQ(outcome.Counts.Between > 0, arrayType == atDipoleDipole);
    }
}

// What a record tells of its settings makes the very same record again, so
// that reopening a grid and confirming it changes nothing.
TEST(GridGeneration, SettingsReadBackRegenerateTheSameRecord) {
    struct Case {
        const char* name;
        int arrayType;
        TGridShape shape;
        TGridReadings readings;
    };
    const Case cases[] = {
        {"defaults", atDipoleDipole, {4, 24, 2, TGridLayout::Parallel}, DefaultGridReadings(4)},
        {"snake", atDipoleDipole, {4, 24, 2, TGridLayout::Snake}, DefaultGridReadings(4)},
        {"across off, R 2", atDipoleDipole, {5, 10, 1.5f, TGridLayout::Parallel}, {false, 2, 0}},
        {"own Max |K|", atDipoleDipole, {4, 24, 2, TGridLayout::Snake}, {true, 3, 300}},
        {"three lines, across on", atPoleDipole, {3, 10, 1, TGridLayout::Parallel}, {true, 1, 0}},
        {"wenner", atWenner, {4, 12, 0.5f, TGridLayout::Snake}, DefaultGridReadings(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Six levels on a 96-node line at 1 m; each case first generates with its own shape and
        // readings.
        auto s = GridRecord(c.arrayType, 0b111111u);
        ASSERT_EQ(GenerateGrid(*s, c.shape, c.readings).Problem, "");
        const std::optional<TGridShape> shape = GridShapeOf(*s);
        ASSERT_TRUE(shape);
        // The copy keeps the generated record, so regenerating over it from the read-back settings
        // must reproduce every byte.
        auto again = std::make_unique<TSequence>(*s);
        const TGridReadings readBack = GridReadingsOf(*s);
        ASSERT_EQ(GenerateGrid(*again, *shape, readBack).Problem, "");
        EXPECT_TRUE(SameRecord(*again, *s));
        EXPECT_EQ(readBack.MaxK, c.readings.MaxK); // a round value typed, not a |K| kept
    }
}

// A record from a file may claim a grid its electrode table does not hold.
TEST(GridGeneration, ReadingBackADamagedGridRecordIsSafe) {
    auto s = GridRecord(atDipoleDipole, 0b111u);
    // A 4 x 12 grid made with the default readings for 4 lines, then damaged step by step.
    ASSERT_EQ(GenerateGrid(*s, {4, 12, 2, TGridLayout::Parallel}, DefaultGridReadings(4)).Problem,
              "");
    const TGridCounts made = CountGridReadings(*s);
    for (int w = 13; w <= 18; ++w) // half of line 2 no longer used
        s->Electrodes[w].Kind = ekOnCable;
    // After the kinds change, the between-line count must stay what was made, and the read-back
    // reach must stay at least 1.
    EXPECT_EQ(CountGridReadings(*s).Between, made.Between);
    EXPECT_GE(GridReadingsOf(*s).BetweenLines, 1);

    s->GridLineX = 50; // more lines than the cable set has nodes for
    // 50 x 12 = 600 nodes exceed the 96 the cable set has, so no shape comes back, the text is
    // empty and nothing counts as left out.
    EXPECT_FALSE(GridShapeOf(*s));
    EXPECT_EQ(GridText(*s), "");
    EXPECT_EQ(CountGridReadings(*s).LeftOut, 0);

    auto line = GridRecord(atDipoleDipole, 1u);
    line->GridLineX = 4; // never laid out: every node at Y = 0
    line->GridLineY = 12;
    // Line counts stored without a layout are not enough for GridShapeOf to report a grid.
    EXPECT_FALSE(GridShapeOf(*line));
}
