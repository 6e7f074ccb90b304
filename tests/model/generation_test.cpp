/*
 * Tests for GenerateQuadripoles. Each case builds a fresh line with line_fixture::MakeLine, runs
 * generation, and reads the result back through Quads. The suites cover the emitted order and
 * counts, the deepest-level end positions, continuation drops driven by RollLimitX, the full-table
 * stop, drawing through a TQuadripoleSink, the refusals reported by GenerationProblem, and damaged
 * records that must still finish. Continuation cases generate the same spec twice, once without
 * limits and once with them, and compare the filtered first table against the second.
 */
#include "model/generation.h"
#include "model/geometry.h"
#include "model/levels.h"
#include "model/line_fixture.h"
#include "model/texts.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using line_fixture::FinishesWithin;
using line_fixture::MakeLine;
using line_fixture::Quads;
using line_fixture::TLineSpec;
using line_fixture::TQuad;

// Bit n-1 enables level n. The gap case below shows this: 0b101 emits levels 1 and 3 but not 2.
constexpr uint32_t kLevels1To3 = 0b111;
constexpr uint32_t kLevels1And2 = 0b11;
// NaN stands in for damaged coordinates, spacings and limits in the problem and degenerate suites.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// X of the electrode the walk stood on: A, or B for the pole arrays.
float PositionOf(const TSequence& s, const TQuadripole& q) {
    // Node 0 is the remote electrode, so the pole arrays, which store 0 in A, are placed by B
    // instead. This matches the pole-dipole deep end, which follows the moving electrode.
    return s.Electrodes[q.A == 0 ? q.B : q.A].X;
}

// ---------------------------------------------------------------------------
// Emitted quadripoles and their order

struct TOrderCase {
    std::string name;
    TLineSpec line;
    // Compared against the first head.size() entries, so an empty head checks nothing.
    std::vector<TQuad> head; // the first entries of the table
    std::vector<TQuad> tail; // the last entries
    // Only the dense-line case uses -1, because its total is not pinned.
    int count;               // -1: not checked
};

// Lets gtest print the case name, rather than raw bytes, when a parameter is reported.
std::ostream& operator<<(std::ostream& out, const TOrderCase& c) {
    return out << c.name;
}

class GenerationOrderTest : public ::testing::TestWithParam<TOrderCase> {};

TEST_P(GenerationOrderTest, EmitsExpectedQuadripolesInOrder) {
    const TOrderCase& c = GetParam();
    auto s = MakeLine(c.line);
    // Generation returns true while the table has room; FullTableTest shows it returning false
    // once the table fills.
    EXPECT_TRUE(GenerateQuadripoles(*s, false));

    const std::vector<TQuad> quads = Quads(*s);
    if (c.count >= 0) {
        ASSERT_EQ(s->NbQuadripole, c.count);
    }
    // These asserts keep the iterator arithmetic below inside the table when fewer entries were
    // emitted than expected.
    ASSERT_GE(quads.size(), c.head.size());
    ASSERT_GE(quads.size(), c.tail.size());
    EXPECT_EQ(std::vector<TQuad>(quads.begin(), quads.begin() + c.head.size()), c.head);
    EXPECT_EQ(std::vector<TQuad>(quads.end() - c.tail.size(), quads.end()), c.tail);
    // Every emitted entry must carry Reserved -1, whatever the array type.
    for (int i = 0; i < s->NbQuadripole; ++i)
        EXPECT_EQ(s->Quadripoles[i].Reserved, -1) << i;
}

// A TQuad lists A, B, M, N, then length index and level. With the default 48 nodes, dipole-dipole
// level n needs n+3 consecutive nodes, giving 45+44+43 = 132 for levels 1-3, 45+43 = 88 for levels
// 1 and 3, and 44+43 = 87 for levels 2 and 3. Wenner levels 1 and 2 span 4 and 7 nodes, giving
// 45+42 = 87. Pole-dipole gets 46+45 = 91 and pole-pole 47+46 = 93, because the remote takes no
// node. Ten electrodes from node 5 give 10-3 = 7. When the line starts at 11, the expected order
// puts nodes 1-10 after node 20, giving 20-3 = 17.
INSTANTIATE_TEST_SUITE_P(
    Arrays, GenerationOrderTest,
    ::testing::Values(
        TOrderCase{"DipoleDipoleLevelsShallowestFirst",
                   {.levels = {kLevels1To3, 0, 0}},
                   {{1, 2, 3, 4, 0, 1}, {1, 2, 4, 5, 0, 2}, {1, 2, 5, 6, 0, 3}, {2, 3, 4, 5, 0, 1}},
                   {{43, 44, 45, 46, 0, 1},
                    {43, 44, 46, 47, 0, 2},
                    {43, 44, 47, 48, 0, 3},
                    {44, 45, 46, 47, 0, 1},
                    {44, 45, 47, 48, 0, 2},
                    {45, 46, 47, 48, 0, 1}},
                   132},
        TOrderCase{"DipoleDipoleGapInLevels",
                   {.levels = {0b101, 0, 0}},
                   {{1, 2, 3, 4, 0, 1}, {1, 2, 5, 6, 0, 3}, {2, 3, 4, 5, 0, 1}},
                   {{43, 44, 47, 48, 0, 3}, {44, 45, 46, 47, 0, 1}, {45, 46, 47, 48, 0, 1}},
                   88},
        TOrderCase{"DipoleDipoleLevelsFromTwo",
                   {.levels = {0b110, 0, 0}},
                   {{1, 2, 4, 5, 0, 2}, {1, 2, 5, 6, 0, 3}, {2, 3, 5, 6, 0, 2}},
                   {{43, 44, 47, 48, 0, 3}, {44, 45, 47, 48, 0, 2}},
                   87},
        TOrderCase{"WennerDeepestFirst",
                   {.arrayType = atWenner, .levels = {kLevels1And2, 0, 0}},
                   {{1, 7, 3, 5, 0, 2}, {1, 4, 2, 3, 0, 1}, {2, 8, 4, 6, 0, 2}, {2, 5, 3, 4, 0, 1}},
                   {{42, 48, 44, 46, 0, 2},
                    {42, 45, 43, 44, 0, 1},
                    {43, 46, 44, 45, 0, 1},
                    {44, 47, 45, 46, 0, 1},
                    {45, 48, 46, 47, 0, 1}},
                   87},
        TOrderCase{"WennerSchlumbergerDeepestFirst",
                   {.arrayType = atWennerSchlumberger, .levels = {kLevels1And2, 0, 0}},
                   {{1, 6, 3, 4, 0, 2}, {1, 4, 2, 3, 0, 1}},
                   {{43, 48, 45, 46, 0, 2},
                    {43, 46, 44, 45, 0, 1},
                    {44, 47, 45, 46, 0, 1},
                    {45, 48, 46, 47, 0, 1}},
                   88},
        TOrderCase{"PoleDipoleRemoteInA",
                   {.arrayType = atPoleDipole, .levels = {kLevels1And2, 0, 0}},
                   {{0, 1, 2, 3, 0, 1}, {0, 1, 3, 4, 0, 2}, {0, 2, 3, 4, 0, 1}},
                   {{0, 45, 46, 47, 0, 1}, {0, 45, 47, 48, 0, 2}, {0, 46, 47, 48, 0, 1}},
                   91},
        TOrderCase{"PolePoleRemoteInAAndM",
                   {.arrayType = atPolePole, .levels = {kLevels1And2, 0, 0}},
                   {{0, 1, 0, 2, 0, 1}, {0, 1, 0, 3, 0, 2}},
                   {{0, 46, 0, 47, 0, 1}, {0, 46, 0, 48, 0, 2}, {0, 47, 0, 48, 0, 1}},
                   93},
        TOrderCase{"ThreeLengthsFirstToLast",
                   {.spacing = {5, 10, 15}, .levels = {kLevels1And2, kLevels1And2, kLevels1And2}},
                   {{1, 2, 3, 4, 0, 1},
                    {1, 2, 4, 5, 0, 2},
                    {1, 3, 4, 6, 1, 1},
                    {1, 3, 5, 7, 1, 2},
                    {1, 4, 5, 8, 2, 1},
                    {1, 4, 6, 9, 2, 2},
                    {2, 3, 4, 5, 0, 1}},
                   {{44, 45, 46, 47, 0, 1}, {44, 45, 47, 48, 0, 2}, {45, 46, 47, 48, 0, 1}},
                   255},
        TOrderCase{"WennerSchlumbergerLastLengthFirst",
                   {.arrayType = atWennerSchlumberger, .spacing = {5, 10, 0}, .levels = {1, 1, 0}},
                   {{1, 5, 2, 4, 1, 1}, {1, 4, 2, 3, 0, 1}, {2, 6, 3, 5, 1, 1}},
                   {{44, 48, 45, 47, 1, 1}, {44, 47, 45, 46, 0, 1}, {45, 48, 46, 47, 0, 1}},
                   89},
        // Only leading lengths with a spacing and levels take part.
        TOrderCase{"LengthAfterUnusedOneIsIgnored",
                   {.spacing = {5, 0, 15}, .levels = {1, 1, 1}},
                   {{1, 2, 3, 4}, {2, 3, 4, 5}},
                   {{45, 46, 47, 48}},
                   45},
        TOrderCase{"LengthWithoutLevelsEndsTheLengths",
                   {.spacing = {5, 10, 15}, .levels = {1, 0, 1}},
                   {{1, 2, 3, 4}, {2, 3, 4, 5}},
                   {{45, 46, 47, 48}},
                   45},
        TOrderCase{"DoubleSpacingUsesOddNodesOnly",
                   {.spacing = {10, 0, 0}},
                   {{1, 3, 5, 7}, {3, 5, 7, 9}},
                   {{41, 43, 45, 47}},
                   21},
        TOrderCase{"FirstElectrodeFiveWithTenElectrodes",
                   {.firstElectrode = 5, .nbElectrode = 10},
                   {{5, 6, 7, 8}},
                   {{11, 12, 13, 14}},
                   7},
        // Across the joint the used nodes are 10, 13 and 17, still a apart.
        TOrderCase{
            "PositionsAcrossJointOfSpacings",
            {.segments = {{1, 10, 10}, {11, 20, 2.5f}}, .spacing = {10, 0, 0}, .nbElectrode = 30},
            {{1, 2, 3, 4}},
            {{7, 8, 9, 10}, {8, 9, 10, 13}, {9, 10, 13, 17}},
            9},
        TOrderCase{"WalkContinuesIntoEarlierSegment",
                   {.segments = {{1, 10, 5}, {11, 20, 5}}, .firstElectrode = 11},
                   {{11, 12, 13, 14},
                    {12, 13, 14, 15},
                    {13, 14, 15, 16},
                    {14, 15, 16, 17},
                    {15, 16, 17, 18},
                    {16, 17, 18, 19},
                    {17, 18, 19, 20},
                    {18, 19, 20, 1},
                    {19, 20, 1, 2},
                    {20, 1, 2, 3},
                    {1, 2, 3, 4}},
                   {{7, 8, 9, 10}},
                   17},
        // Electrodes 0.004 apart: every search reaches several, and the one
        // met first from the previous hit wins.
        TOrderCase{"DenseLineTakesFirstElectrodeFromHint",
                   {.segments = {{1, 20, 0.004f}}, .spacing = {0.004f, 0, 0}},
                   {{1, 1, 1, 2}, {2, 2, 2, 3}, {3, 3, 3, 4}, {4, 4, 4, 5}},
                   {},
                   -1},
        TOrderCase{"LineAtNegativeY",
                   {.x0 = -50, .y0 = -3, .z0 = 4},
                   {{1, 2, 3, 4}},
                   {{45, 46, 47, 48}},
                   45},
        TOrderCase{"ArrayTypeWithoutGeometryEmitsNothing", {.arrayType = 3}, {}, {}, 0},
        TOrderCase{"ImportedArrayTypeEmitsNothing", {.arrayType = atNone}, {}, {}, 0}),
    [](const auto& info) { return info.param.name; });

// Level 1 alone on 48 nodes yields one quadripole per start node from 1 to 45, in node order.
TEST(Generation, DipoleDipoleLevelOneIsEveryRunOfFourElectrodes) {
    auto s = MakeLine({});
    GenerateQuadripoles(*s, false);
    std::vector<TQuad> expected;
    for (int a = 1; a <= 45; ++a)
        expected.push_back({a, a + 1, a + 2, a + 3, 0, 1});
    EXPECT_EQ(Quads(*s), expected);
}

// Stale state from a previous run must not survive: neither the count nor any table slot.
TEST(Generation, StartsFromEmptyTableEachRun) {
    auto s = MakeLine({.levels = {kLevels1To3, 0, 0}});
    // Far beyond the 132 entries this run writes, so a count that was merely kept or grown would
    // fail the assert below.
    s->NbQuadripole = 900;
    for (int i = 0; i < kMaxQuadripoles; i += 7)
        s->Quadripoles[i] = {9, 9, 9, 9, 2, 5, 3};
    GenerateQuadripoles(*s, false);
    ASSERT_EQ(s->NbQuadripole, 132);
    const TQuadripole cleared = TQuadripole::Cleared();
    // Every slot past the new count must equal the cleared entry with Reserved -1, not just the
    // slots that were written.
    for (int i = s->NbQuadripole; i < kMaxQuadripoles; ++i) {
        const TQuadripole& q = s->Quadripoles[i];
        ASSERT_TRUE(SameQuadripole(q, cleared) && q.Reserved == -1) << "entry " << i;
    }
}

// A damaged record may hold an active slot in no segment; layout leaves it
// as it is, and with no position it can never be found.
TEST(Generation, ActiveSlotWithoutPositionChangesNothing) {
    // Segments 1-10 and 21-30 leave slots 11-20 outside any segment, and the line starts at 21.
    auto s = MakeLine({.segments = {{1, 10, 5}, {21, 30, 5}}, .firstElectrode = 21});
    // Slot 15 is marked active but has a NaN X. The expected walk, 21-30 then 1-10, giving 17 runs
    // of four, never touches it.
    s->Electrodes[15] = {ekActive, 15, kNaN, 0, 0};
    GenerateQuadripoles(*s, false);
    std::vector<TQuad> expected;
    const int order[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i + 3 < 20; ++i)
        expected.push_back({order[i], order[i + 1], order[i + 2], order[i + 3], 0, 1});
    EXPECT_EQ(Quads(*s), expected);
}

// ---------------------------------------------------------------------------
// Where the deepest level of each length ended

struct TDeepEndCase {
    std::string name;
    TLineSpec line;
    // One end X per length. The test stops at the first length without a spacing or levels.
    std::array<float, kLengths> deepEndX;
};

std::ostream& operator<<(std::ostream& out, const TDeepEndCase& c) {
    return out << c.name;
}

class DeepEndTest : public ::testing::TestWithParam<TDeepEndCase> {};

TEST_P(DeepEndTest, HoldsPositionOfLastDeepestQuadripole) {
    const TDeepEndCase& c = GetParam();
    auto s = MakeLine(c.line);
    // A stale 999 is seeded so that a length generation fails to set or reset would show up.
    for (int i = 0; i < kLengths; ++i)
        s->DeepEndX[i] = 999;
    GenerateQuadripoles(*s, false);
    for (int i = 0; i < kLengths; ++i) {
        // Lengths after an unused one are skipped, matching the way generation ignores them.
        if (c.line.spacing[i] == 0 || c.line.levels[i] == 0) break;
        EXPECT_EQ(s->DeepEndX[i], c.deepEndX[i]) << "length " << i;
        // Y is checked only where an end was found, and it must equal the line's y0.
        if (c.deepEndX[i] != 0) {
            EXPECT_EQ(s->DeepEndY[i], c.line.y0) << "length " << i;
        }
    }
}

// With spacing 5 from x 0, the last dipole-dipole level-3 quadripole starts at node 43, so X is 42
// x 5 = 210. Pole-dipole's last level 2 has B at node 45: 100 + 44 x 5 = 320. In the last case,
// level 9 needs 12 nodes but only 10 exist, so the seeded 999 must fall back to 0.
INSTANTIATE_TEST_SUITE_P(
    Arrays, DeepEndTest,
    ::testing::Values(
        TDeepEndCase{"DipoleDipole", {.levels = {kLevels1To3, 0, 0}, .y0 = 7}, {210, 0, 0}},
        TDeepEndCase{"WennerDeepestComesFirstAtEachPosition",
                     {.arrayType = atWenner, .levels = {kLevels1And2, 0, 0}, .y0 = -2},
                     {205, 0, 0}},
        TDeepEndCase{"PoleDipoleUsesMovingCurrentElectrode",
                     {.arrayType = atPoleDipole, .levels = {kLevels1And2, 0, 0}, .x0 = 100},
                     {320, 0, 0}},
        TDeepEndCase{
            "EachLengthItsOwn",
            {.spacing = {5, 10, 15}, .levels = {kLevels1And2, kLevels1And2, kLevels1And2}, .y0 = 3},
            {215, 205, 195}},
        // Level 9 never fits on ten electrodes: nothing sets the end.
        TDeepEndCase{"DeepestLevelNeverFits",
                     {.levels = {0b100000001, 0, 0}, .nbElectrode = 10},
                     {0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Continuation (roll-along and move-along)

// From which position X on the quadripoles of one length and level are kept.
struct TKeepFrom {
    int length;
    int level;
    // Quadripoles of this length and level at or past x are kept; those before it are dropped.
    float x;
};

struct TContinuationCase {
    std::string name;
    TLineSpec line;
    // The value written to RollLimitX for each length before the continued run.
    std::array<float, kLengths> rollLimitX;
    std::vector<TKeepFrom> keep; // empty: nothing is dropped
};

std::ostream& operator<<(std::ostream& out, const TContinuationCase& c) {
    return out << c.name;
}

class ContinuationTest : public ::testing::TestWithParam<TContinuationCase> {};

// The expected table is the full run filtered by the keep rules. The continued run, with
// RollLimitX set and continuation true, must match it exactly, order included.
TEST_P(ContinuationTest, DropsExactlyWhatThePreviousSequenceMeasured) {
    const TContinuationCase& c = GetParam();
    auto full = MakeLine(c.line);
    GenerateQuadripoles(*full, false);

    std::vector<TQuad> expected;
    for (int i = 0; i < full->NbQuadripole; ++i) {
        const TQuadripole& q = full->Quadripoles[i];
        bool kept = true;
        // If two rules named the same length and level, the last one would win; each case lists
        // every pair at most once.
        for (const TKeepFrom& k : c.keep)
            if (k.length == q.SpacingIndex && k.level == q.Level)
                kept = PositionOf(*full, q) >= k.x;
        if (kept) expected.push_back(line_fixture::QuadOf(q));
    }

    auto continued = MakeLine(c.line);
    for (int i = 0; i < kLengths; ++i)
        continued->RollLimitX[i] = c.rollLimitX[i];
    EXPECT_TRUE(GenerateQuadripoles(*continued, true));
    EXPECT_EQ(Quads(*continued), expected);
    // When anything should be dropped, the continued table must also be strictly shorter than the
    // full one, so a no-op limit cannot pass.
    if (!c.keep.empty()) {
        EXPECT_LT(continued->NbQuadripole, full->NbQuadripole);
    }
}

// Limits far below any position, so continuation drops nothing and the table equals a fresh run.
constexpr std::array<float, kLengths> kNoLimits{-1.0e7f, -1.0e7f, -1.0e7f};

// A quadripole of level n is dropped while limit + (deepest - n) x c x a is
// beyond its position by more than an electrode's reach (0.01); c is 1 for
// the first three arrays, 1.9998 and 2.9998 for the Wenner arrays. A limit
// within reach past a position keeps it, as float32 sums of a decimal a land
// there as often as on it; one beyond reach drops it.
INSTANTIATE_TEST_SUITE_P(
    Limits, ContinuationTest,
    ::testing::Values(
        TContinuationCase{"NoLimitDipoleDipole",
                          {.spacing = {5, 10, 15}, .levels = {kLevels1To3, 0b11, 0b101}},
                          kNoLimits,
                          {}},
        TContinuationCase{
            "NoLimitWenner", {.arrayType = atWenner, .levels = {kLevels1To3, 0, 0}}, kNoLimits, {}},
        TContinuationCase{"NoLimitWennerSchlumberger",
                          {.arrayType = atWennerSchlumberger,
                           .spacing = {5, 10, 0},
                           .levels = {kLevels1To3, kLevels1And2, 0}},
                          kNoLimits,
                          {}},
        TContinuationCase{"NoLimitPolePole",
                          {.arrayType = atPolePole, .levels = {kLevels1To3, 0, 0}},
                          kNoLimits,
                          {}},
        TContinuationCase{"DipoleDipoleLimitOnGridIsKept",
                          {.levels = {kLevels1To3, 0, 0}},
                          {100, -1.0e7f, -1.0e7f},
                          {{0, 3, 100}, {0, 2, 105}, {0, 1, 110}}},
        TContinuationCase{"WennerFactorLimitWithinReach",
                          {.arrayType = atWenner, .levels = {kLevels1And2, 0, 0}},
                          {100.0005f, -1.0e7f, -1.0e7f},
                          {{0, 2, 100}, {0, 1, 115}}},
        TContinuationCase{"WennerSchlumbergerFactorLimitWithinReach",
                          {.arrayType = atWennerSchlumberger, .levels = {kLevels1To3, 0, 0}},
                          {100.0005f, -1.0e7f, -1.0e7f},
                          {{0, 3, 100}, {0, 2, 110}, {0, 1, 120}}},
        TContinuationCase{"WennerLimitBeyondReach",
                          {.arrayType = atWenner, .levels = {kLevels1And2, 0, 0}},
                          {100.02f, -1.0e7f, -1.0e7f},
                          {{0, 2, 105}, {0, 1, 120}}},
        TContinuationCase{"PoleDipoleCountsFromMovingElectrode",
                          {.arrayType = atPoleDipole, .levels = {kLevels1And2, 0, 0}},
                          {50, -1.0e7f, -1.0e7f},
                          {{0, 2, 50}, {0, 1, 55}}},
        TContinuationCase{"PolePoleGapCountsLevelNumbers",
                          {.arrayType = atPolePole, .levels = {0b1010, 0, 0}},
                          {0, -1.0e7f, -1.0e7f},
                          {{0, 4, 0}, {0, 2, 10}}},
        TContinuationCase{"EachLengthItsOwnLimit",
                          {.spacing = {5, 10, 0}, .levels = {kLevels1And2, kLevels1And2, 0}},
                          {100, 20, -1.0e7f},
                          {{0, 2, 100}, {0, 1, 105}, {1, 2, 20}, {1, 1, 25}}}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// The table limit

struct TFullTableCase {
    std::string name;
    uint32_t levels;
    TQuad last;
};

std::ostream& operator<<(std::ostream& out, const TFullTableCase& c) {
    return out << c.name;
}

class FullTableTest : public ::testing::TestWithParam<TFullTableCase> {};

// 1999 nodes at spacing 1 give far more candidates than the table holds. Generation must stop with
// the table exactly full and report false.
TEST_P(FullTableTest, StopsWithExactlyTheLimitAndReportsIt) {
    const TFullTableCase& c = GetParam();
    auto s =
        MakeLine({.segments = {{1, 1999, 1}}, .spacing = {1, 0, 0}, .levels = {c.levels, 0, 0}});
    EXPECT_FALSE(GenerateQuadripoles(*s, false));
    ASSERT_EQ(s->NbQuadripole, kMaxQuadripoles);
    EXPECT_EQ(line_fixture::QuadOf(s->Quadripoles[0]), (TQuad{1, 2, 3, 4, 0, 1}));
    EXPECT_EQ(line_fixture::QuadOf(s->Quadripoles[kMaxQuadripoles - 1]), c.last);
}

// 32 levels fill the table exactly at the end of position 500; 30 levels
// fill it in the middle of position 534.
INSTANTIATE_TEST_SUITE_P(
    Levels, FullTableTest,
    ::testing::Values(
        TFullTableCase{"FullAtEndOfPosition", 0xFFFFFFFFu, {500, 501, 533, 534, 0, 32}},
        TFullTableCase{"FullInsidePosition", LevelRange(1, 30), {534, 535, 545, 546, 0, 10}}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Drawing while generating

struct TPoint {
    int seriesNo;
    int colourCode;
    float x;
    float y;
    std::string label;
    bool invertDepthAxis;
};

// Records each sink call as 'C' or 'P' in events, in order, and keeps only the points that were
// accepted. A failure mode makes AddPoint or CurrentView throw, for testing that generation
// survives a broken chart.
class TRecordingSink : public TQuadripoleSink {
public:
    enum TFailure { fNone, fAddPoint, fEveryOtherPoint, fCurrentView };

    explicit TRecordingSink(int view = 0, TFailure failure = fNone)
        : view_(view), failure_(failure) {}

    // Also discards points from earlier runs, so a seeded stale point must vanish.
    void ClearChart() override {
        events.push_back('C');
        points.clear();
    }
    int CurrentView() const override {
        if (failure_ == fCurrentView) throw std::runtime_error("no view");
        return view_;
    }
    const TSiteModel& Site() const override { return site_; }
    void AddPoint(int seriesNo, int colourCode, float x, float y, const std::string& label,
                  bool invertDepthAxis) override {
        // The event is logged before any throw, so events counts attempts while points counts
        // successes.
        events.push_back('P');
        ++calls_;
        // fEveryOtherPoint rejects calls 2, 4, 6, and so on, mixing accepted and failed points
        // within one run.
        if (failure_ == fAddPoint || (failure_ == fEveryOtherPoint && calls_ % 2 == 0))
            throw std::runtime_error("chart full");
        points.push_back({seriesNo, colourCode, x, y, label, invertDepthAxis});
    }

    std::string events;
    std::vector<TPoint> points;

private:
    int view_;
    TFailure failure_;
    int calls_ = 0;
    TSiteModel site_;
};

const TLineSpec kThreeLengths{.spacing = {5, 10, 15},
                              .levels = {kLevels1And2, kLevels1And2, kLevels1And2}};

class GenerationSinkTest : public ::testing::TestWithParam<int> {};

// The parameter is the view, passed through CurrentView into PseudoDepth. Each stored quadripole
// must be drawn exactly once, in table order, after a single clear.
TEST_P(GenerationSinkTest, ClearsThenDrawsEachStoredQuadripole) {
    const int view = GetParam();
    auto s = MakeLine(kThreeLengths);
    TRecordingSink sink(view);
    // Stands for a leftover point; the clear at the start must remove it, or the size check fails.
    sink.points.push_back({}); // left from an earlier run
    GenerateQuadripoles(*s, false, &sink);

    ASSERT_EQ(sink.events, "C" + std::string(s->NbQuadripole, 'P'));
    ASSERT_EQ(int(sink.points.size()), s->NbQuadripole);
    for (int i = 0; i < s->NbQuadripole; ++i) {
        const TQuadripole& q = s->Quadripoles[i];
        const TPoint& p = sink.points[i];
        SCOPED_TRACE("quadripole " + std::to_string(i));
        // Series number is (length index + 1) x level; for example, length 2 at level 2 draws in
        // series 6.
        EXPECT_EQ(p.seriesNo, (q.SpacingIndex + 1) * q.Level);
        EXPECT_EQ(p.colourCode, q.SpacingIndex);
        // X comes from QuadripoleAbscissa with 0 as its last argument, and Y comes from
        // PseudoDepth for the active view.
        EXPECT_EQ(p.x, QuadripoleAbscissa(*s, q, 0));
        EXPECT_EQ(p.y, PseudoDepth(*s, q, view));
        EXPECT_EQ(p.label, QuadripoleLabel(q, "-"));
        EXPECT_TRUE(p.invertDepthAxis);
    }
}

INSTANTIATE_TEST_SUITE_P(Views, GenerationSinkTest, ::testing::Values(0, 1, 2));

TEST(GenerationSink, FirstPointsCarrySeriesColourPlaceAndLabel) {
    auto s = MakeLine(kThreeLengths);
    TRecordingSink sink(0);
    GenerateQuadripoles(*s, false, &sink);
    ASSERT_GE(sink.points.size(), 6u);
    // (1, 2, 3, 4): dipole centres 2.5 and 12.5.
    const TPoint& first = sink.points[0];
    EXPECT_EQ(first.seriesNo, 1);
    EXPECT_EQ(first.colourCode, 0);
    // 7.5 is the midpoint of the dipole centres 2.5 and 12.5, and the depth is 5.0 for the first
    // level with a of 5.
    EXPECT_FLOAT_EQ(first.x, 7.5f);
    EXPECT_FLOAT_EQ(first.y, 5.0f);
    EXPECT_EQ(first.label, " 1-2-3-4  ");
    // (1, 4, 6, 9), length 2 level 2: dipole centres 7.5 and 32.5.
    const TPoint& sixth = sink.points[5];
    // Length 2, level 2: (2 + 1) x 2 = 6.
    EXPECT_EQ(sixth.seriesNo, 6);
    EXPECT_EQ(sixth.colourCode, 2);
    // The midpoint of 7.5 and 32.5 is 20.
    EXPECT_FLOAT_EQ(sixth.x, 20.0f);
    EXPECT_FLOAT_EQ(sixth.y, 12.5f);
    EXPECT_EQ(sixth.label, " 1-4-6-9  ");
}

class FailingSinkTest : public ::testing::TestWithParam<TRecordingSink::TFailure> {};

// Each failure mode (throwing on every point, on every other point, or on the view query) must
// leave the table, the return value and the deepest end identical to a run without a sink.
TEST_P(FailingSinkTest, LosesNoQuadripole) {
    auto quiet = MakeLine(kThreeLengths);
    GenerateQuadripoles(*quiet, false);

    auto drawn = MakeLine(kThreeLengths);
    TRecordingSink sink(1, GetParam());
    EXPECT_TRUE(GenerateQuadripoles(*drawn, false, &sink));
    EXPECT_EQ(Quads(*drawn), Quads(*quiet));
    EXPECT_EQ(drawn->DeepEndX[2], quiet->DeepEndX[2]);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingSinkTest,
                         ::testing::Values(TRecordingSink::fAddPoint,
                                           TRecordingSink::fEveryOtherPoint,
                                           TRecordingSink::fCurrentView));

// ---------------------------------------------------------------------------
// What generation refuses

struct TProblemCase {
    std::string name;
    std::function<void(TSequence&)> change;
    bool problem;
};

std::ostream& operator<<(std::ostream& out, const TProblemCase& c) {
    return out << c.name;
}

class GenerationProblemTest : public ::testing::TestWithParam<TProblemCase> {};

// The line has segments 11-20 and 31-60 and starts at 11. GenerationProblem must flag exactly the
// refused cases, and its text is printed on a mismatch.
TEST_P(GenerationProblemTest, RefusesOnlyWhatCannotBeGenerated) {
    const TProblemCase& c = GetParam();
    auto s = MakeLine({.segments = {{11, 20, 5}, {31, 60, 5}}, .firstElectrode = 11});
    c.change(*s);
    EXPECT_EQ(GenerationProblem(*s).empty(), !c.problem) << GenerationProblem(*s);

    // Stale entries make the refusal path prove that it empties the table rather than leaving it
    // untouched.
    s->NbQuadripole = 3;
    s->Quadripoles[0] = {1, 2, 3, 4, 0, 1, -1};
    TRecordingSink sink;
    GenerateQuadripoles(*s, false, &sink);
    EXPECT_EQ(sink.events.substr(0, 1), "C");
    // A refused record still clears the chart, then leaves the count at 0, slot 0 cleared, and
    // nothing drawn.
    if (c.problem) {
        EXPECT_EQ(s->NbQuadripole, 0);
        EXPECT_TRUE(SameQuadripole(s->Quadripoles[0], TQuadripole::Cleared()));
        EXPECT_EQ(sink.events, "C");
    } else {
        EXPECT_GT(s->NbQuadripole, 0);
    }
}

// The spacing limit is exclusive: 0.001 is refused and 0.0011 accepted. A first electrode at 25
// falls in the gap between the segments and is refused, while 40 inside the second segment is
// accepted. Four electrodes are the minimum.
INSTANTIATE_TEST_SUITE_P(
    Records, GenerationProblemTest,
    ::testing::Values(
        TProblemCase{"Ready", [](TSequence&) {}, false},
        TProblemCase{"SpacingJustAboveLimit", [](TSequence& s) { s.Spacing[0] = 0.0011f; }, false},
        TProblemCase{"SpacingAtLimit", [](TSequence& s) { s.Spacing[0] = 0.001f; }, true},
        TProblemCase{"SpacingZero", [](TSequence& s) { s.Spacing[0] = 0; }, true},
        TProblemCase{"SpacingNegative", [](TSequence& s) { s.Spacing[0] = -5; }, true},
        TProblemCase{"SpacingNaN", [](TSequence& s) { s.Spacing[0] = kNaN; }, true},
        TProblemCase{"FirstElectrodeZero", [](TSequence& s) { s.FirstElectrode = 0; }, true},
        TProblemCase{"FirstElectrodeNegative", [](TSequence& s) { s.FirstElectrode = -3; }, true},
        TProblemCase{"FirstElectrodeBeyondTable", [](TSequence& s) { s.FirstElectrode = 2000; },
                     true},
        TProblemCase{"FirstElectrodeInGapBetweenSegments",
                     [](TSequence& s) { s.FirstElectrode = 25; }, true},
        TProblemCase{"FirstElectrodeInLaterSegment", [](TSequence& s) { s.FirstElectrode = 40; },
                     false},
        TProblemCase{"ThreeElectrodes", [](TSequence& s) { s.NbElectrode = 3; }, true},
        TProblemCase{"FourElectrodes", [](TSequence& s) { s.NbElectrode = 4; }, false},
        TProblemCase{"NoLevelOfFirstLength",
                     [](TSequence& s) {
                         // The first length has no levels while a later one has. This is refused,
                         // because lengths are taken only while they lead with both a spacing and
                         // levels.
                         s.LevelMask[0] = 0;
                         s.Spacing[1] = 10;
                         s.LevelMask[1] = 1;
                     },
                     true},
        TProblemCase{"SecondLengthWithoutLevels", [](TSequence& s) { s.Spacing[1] = 10; }, false}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Damaged or absurd records end without hanging or writing outside tables

struct TDegenerateCase {
    std::string name;
    TLineSpec line;
    std::function<void(TSequence&)> change;
};

std::ostream& operator<<(std::ostream& out, const TDegenerateCase& c) {
    return out << c.name;
}

class DegenerateGenerationTest : public ::testing::TestWithParam<TDegenerateCase> {};

TEST_P(DegenerateGenerationTest, EndsWithConsistentTable) {
    const TDegenerateCase& c = GetParam();
    // Shared with the worker so that an abandoned run keeps its record.
    std::shared_ptr<TSequence> s = MakeLine(c.line);
    if (c.change) c.change(*s);
    // A fresh run and a continuation run both go through a drawing sink, so both paths must end
    // within five seconds.
    ASSERT_TRUE(FinishesWithin(std::chrono::seconds(5), [s] {
        TRecordingSink sink(1);
        GenerateQuadripoles(*s, false, &sink);
        GenerateQuadripoles(*s, true, &sink);
    })) << "generation did not end";

    // Whatever happened, the count stays within the table's bounds.
    ASSERT_GE(s->NbQuadripole, 0);
    ASSERT_LE(s->NbQuadripole, kMaxQuadripoles);
    for (int i = 0; i < s->NbQuadripole; ++i) {
        const TQuadripole& q = s->Quadripoles[i];
        // Every stored electrode is either the remote (0) or a slot marked active, so no entry
        // names a gap, an empty or a damaged slot.
        for (int e : {q.A, q.B, q.M, q.N})
            ASSERT_TRUE(e == 0 || s->Electrodes[e].Kind == ekActive) << "entry " << i;
    }
}

// Each record is built to push some step to its edge: the walk unable to advance, zero or NaN
// spacings, infinite or NaN coordinates and limits, positions overflowing to infinity, or nodes
// numbered past the electrode table. The only requirement is that the run ends with a consistent
// table.
INSTANTIATE_TEST_SUITE_P(
    Records, DegenerateGenerationTest,
    ::testing::Values(
        // 1e9 + 5 rounds back to 1e9 in float32: the walk cannot advance.
        TDegenerateCase{"LineFarFromOrigin", {.levels = {kLevels1To3, 0, 0}, .x0 = 1e9f}, {}},
        TDegenerateCase{"SmallSpacingFarFromOrigin",
                        {.arrayType = atWenner, .spacing = {0.01f, 0, 0}, .x0 = 1e6f},
                        {}},
        TDegenerateCase{"SegmentWithSpacingZero", {.segments = {{1, 48, 0}}}, {}},
        TDegenerateCase{"SecondSegmentWithSpacingZero",
                        {.segments = {{1, 10, 5}, {11, 48, 0}}, .levels = {kLevels1To3, 0, 0}},
                        {}},
        TDegenerateCase{"NodeSpacingNaN", {.segments = {{1, 48, kNaN}}}, {}},
        TDegenerateCase{"FirstXNaN", {.x0 = kNaN}, {}},
        TDegenerateCase{"FirstYNaN", {.y0 = kNaN}, {}},
        TDegenerateCase{"FirstXInfinite", {.x0 = std::numeric_limits<float>::infinity()}, {}},
        TDegenerateCase{"SpacingTooLargeForCable", {.spacing = {1e38f, 0, 0}}, {}},
        // From the fourth electrode on, X overflows to infinity.
        TDegenerateCase{"PositionsOverflowToInfinity",
                        {.segments = {{1, 48, 1e38f}}, .spacing = {1e38f, 0, 0}},
                        {}},
        TDegenerateCase{"SecondLengthNaN", {.spacing = {5, kNaN, 0}, .levels = {1, 1, 0}}, {}},
        TDegenerateCase{"MaxXNaN", {}, [](TSequence& s) { s.MaxX = kNaN; }},
        TDegenerateCase{"MaxXInfinite",
                        {},
                        [](TSequence& s) { s.MaxX = std::numeric_limits<float>::infinity(); }},
        TDegenerateCase{"RollLimitNaN", {}, [](TSequence& s) { s.RollLimitX[0] = kNaN; }},
        TDegenerateCase{"NodesBeyondTheTable",
                        {.segments = {{1990, 2100, 1}},
                         .spacing = {1, 0, 0},
                         .levels = {0xFFFFFFFFu, 0, 0},
                         .firstElectrode = 1990},
                        {}}),
    [](const auto& info) { return info.param.name; });

} // namespace
