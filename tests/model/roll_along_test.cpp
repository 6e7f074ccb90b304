/*
 * Tests roll-along support. RollAlongStart picks the electrode at a generated sequence's deep end.
 * ShiftLineTo moves only active and skipped electrodes. GenerateQuadripoles in continuation mode
 * keeps each length's columns from its RollLimitX on. A full roll through the TElectrodesUsed
 * dialog must cover every column. Helpers build cables and sequences from a TArraySetup, generate
 * quadripoles and group them by column position in hundredths, so float positions compare as exact
 * integers. Every test builds its own heap sequences, so cases share no state.
 */
#include "model/electrodes_used.h"
#include "model/generation.h"
#include "model/levels.h"
#include "model/roll_along.h"
#include "model/sequence.h"
#include "support/segments.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds a cable named Line with one segment S1 from node first to last; most tests use nodes 1-48
// at 5, which lay out from X 0 to X 235.
TCable OneSegmentCable(int first, int last, float spacing) {
    TCable cable("Line");
    cable.Append(MakeSegment("S1", first, last, spacing));
    return cable;
}

// Nodes 1-48, 5 apart, as two cables of 24: rolling along carries the first
// cable to the far end of the line.
TCable TwoCableLine() {
    TCable cable("Line");
    cable.Append(MakeSegment("S1", 1, 24, 5));
    cable.Append(MakeSegment("S2", 25, 48, 5));
    return cable;
}

// Spacing and Levels hold one entry per length index. A zero spacing marks a length as unused,
// which is how RollAlongLine counts the lengths in use. Levels is a bit mask in which bit n-1
// stands for level n, so 0b111 means levels 1 to 3.
struct TArraySetup {
    const char* Name;
    int ArrayType;
    float Spacing[kLengths];
    uint32_t Levels[kLengths];
};

// Chooses the cable set first, which fills the electrode table, then copies the array type,
// spacings and level masks; no layout or quadripoles yet.
std::unique_ptr<TSequence> NewSequence(const TCable& cable, const TArraySetup& setup) {
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    s->ArrayType = setup.ArrayType;
    for (int i = 0; i < kLengths; ++i) {
        s->Spacing[i] = setup.Spacing[i];
        s->LevelMask[i] = setup.Levels[i];
    }
    return s;
}

// Sets the first electrode's X before generating in create mode, so the whole layout starts at x0.
// This is why the dd cases at 0 and 100 differ by 100 in DeepEndX but share start 43.
std::unique_ptr<TSequence> Generated(const TCable& cable, const TArraySetup& setup, float x0 = 0) {
    auto s = NewSequence(cable, setup);
    s->Electrodes[s->FirstElectrode].X = x0;
    GenerateQuadripoles(*s, false);
    return s;
}

// Where the array stands: the X of its first electrode, the smallest X among
// its electrodes that are not the remote one.
float ColumnX(const TSequence& s, const TQuadripole& q) {
    // Starts at infinity and takes the least X over A, B, M and N with a number above 0, so slot
    // 0, the remote one, never places a pole array's column.
    float x = std::numeric_limits<float>::infinity();
    for (int e : {q.A, q.B, q.M, q.N})
        if (e > 0) x = std::min(x, s.Electrodes[e].X);
    return x;
}

// Position (in hundredths) -> levels measured there, for one length.
std::map<long, std::set<int>> LevelsByColumn(const TSequence& s, int length) {
    // Keys are lround(X * 100), so X 102.5 becomes 10250; quadripoles of other lengths are left
    // out.
    std::map<long, std::set<int>> columns;
    for (int i = 0; i < s.NbQuadripole; ++i) {
        const TQuadripole& q = s.Quadripoles[i];
        if (q.SpacingIndex == length) columns[std::lround(ColumnX(s, q) * 100)].insert(q.Level);
    }
    return columns;
}

// Dipole-dipole with a = 5 on length 0 only, levels 1 to 3; lengths 1 and 2 have zero spacing and
// no levels.
const TArraySetup kDipoleDipole13{"dd", atDipoleDipole, {5, 0, 0}, {0b111, 0, 0}};

// ---------------------------------------------------------------------------
// RollAlongStart

struct TGeneratedStartCase {
    // FirstX is given to the first electrode, DeepEndX is the expected DeepEndX[0] after
    // generation, and Start is the expected RollAlongStart result.
    TArraySetup Setup;
    float FirstX;
    float DeepEndX;
    int Start;
};

class RollAlongStartOfGenerated : public ::testing::TestWithParam<TGeneratedStartCase> {};

// With nodes at FirstX + 5 (n - 1), the electrode at the deep end is n = 1 + (DeepEndX - FirstX) /
// 5: 210 gives 43, 205 gives 42 and 220 gives 45.
TEST_P(RollAlongStartOfGenerated, IsTheElectrodeOfTheLastFullDepthColumn) {
    const TGeneratedStartCase& c = GetParam();
    auto p = Generated(OneSegmentCable(1, 48, 5), c.Setup, c.FirstX);
    EXPECT_FLOAT_EQ(p->DeepEndX[0], c.DeepEndX);
    EXPECT_EQ(RollAlongStart(*p), c.Start);
}

// On nodes 1-48, 5 apart, a = 5: the last column holding the deepest level.
INSTANTIATE_TEST_SUITE_P(
    Arrays, RollAlongStartOfGenerated,
    ::testing::Values(
        // level 3 spans p .. p + 25
        TGeneratedStartCase{kDipoleDipole13, 0, 210, 43},
        TGeneratedStartCase{kDipoleDipole13, 100, 310, 43},
        // Wenner level 2 spans p .. p + 30; deepest levels are emitted first
        TGeneratedStartCase{{"wenner", atWenner, {5, 0, 0}, {0b11, 0, 0}}, 0, 205, 42},
        // pole-pole level 3 spans p .. p + 15
        TGeneratedStartCase{{"pp", atPolePole, {5, 0, 0}, {0b111, 0, 0}}, 0, 220, 45}),
    [](const auto& info) {
        // Joins the setup name and the integer FirstX, e.g. dd_at_100, so the two dipole-dipole
        // cases get distinct names.
        return std::string(info.param.Setup.Name) + "_at_" + std::to_string(int(info.param.FirstX));
    });

// The deep ends are written straight into a laid-out sequence, so only RollAlongStart's choice
// between lengths and its lookup of an electrode are tested.
struct TDeepEndCase {
    const char* Name;
    float DeepEndX[kLengths];
    float DeepEndY[kLengths];
    int Start;
};

class RollAlongStartChoice : public ::testing::TestWithParam<TDeepEndCase> {};

// A laid-out line 1-48 at X 0, 5, ..., 235 on Y 0, with hand-set deep ends.
// A deep end whose Y is off the line (7) finds no electrode, so picking that
// length by mistake gives -1.
TEST_P(RollAlongStartChoice, TakesTheShortestLength) {
    // On this line the electrode at X is 1 + X / 5, so 80 gives 17, 90 gives 19, 100 gives 21 and
    // 235 gives 48.
    const TDeepEndCase& c = GetParam();
    auto p = NewSequence(OneSegmentCable(1, 48, 5), kDipoleDipole13);
    LayOutElectrodes(*p);
    // 48 nodes 5 apart from X 0 end at 47 * 5 = 235.
    ASSERT_FLOAT_EQ(p->MaxX, 235);
    for (int i = 0; i < kLengths; ++i) {
        p->DeepEndX[i] = c.DeepEndX[i];
        p->DeepEndY[i] = c.DeepEndY[i];
    }
    EXPECT_EQ(RollAlongStart(*p), c.Start);
}

// The cases show these rules. The smallest DeepEndX wins, and on a tie the lower length index
// wins. A zero in length 1 or 2 counts as the line end 235, while a zero in length 0 is a real
// position giving electrode 1. A Y of 7 on the chosen length would give -1. X 102.5 falls between
// electrodes 21 and 22 and finds none.
INSTANTIATE_TEST_SUITE_P(
    DeepEnds, RollAlongStartChoice,
    ::testing::Values(TDeepEndCase{"length1_before_tied_length2", {100, 80, 80}, {0, 0, 7}, 17},
                      TDeepEndCase{"length0_wins_a_three_way_tie", {80, 80, 80}, {0, 7, 7}, 17},
                      TDeepEndCase{"length0_not_above_the_others", {80, 100, 80}, {0, 0, 7}, 17},
                      TDeepEndCase{"length2_alone_shortest", {100, 100, 80}, {7, 7, 0}, 17},
                      TDeepEndCase{"length1_shortest", {100, 90, 95}, {7, 0, 7}, 19},
                      TDeepEndCase{"unused_lengths_count_as_line_end", {100, 0, 0}, {0, 0, 0}, 21},
                      TDeepEndCase{"unused_length1_shorter_length2", {100, 0, 80}, {7, 7, 0}, 17},
                      TDeepEndCase{"length0_at_line_end_ties_unused", {235, 0, 0}, {0, 7, 7}, 48},
                      TDeepEndCase{"length0_at_zero_is_a_real_end", {0, 80, 80}, {0, 7, 7}, 1},
                      TDeepEndCase{"deep_end_between_electrodes", {102.5f, 0, 0}, {0, 0, 0}, -1}),
    [](const auto& info) { return std::string(info.param.Name); });

// Positions alone are not enough: without a layout, or with MaxX and LineY put back to kNotLaidOut
// on a generated sequence, RollAlongStart returns -1.
TEST(RollAlongStart, SequenceNeverLaidOutOffersNone) {
    auto fresh = NewSequence(OneSegmentCable(1, 48, 5), kDipoleDipole13);
    EXPECT_EQ(RollAlongStart(*fresh), -1);

    // Electrodes with positions but MaxX and LineY as constructed, as an
    // imported sequence keeps them.
    auto imported = Generated(OneSegmentCable(1, 48, 5), kDipoleDipole13);
    imported->MaxX = kNotLaidOut;
    imported->LineY = kNotLaidOut;
    EXPECT_EQ(RollAlongStart(*imported), -1);
}

// ---------------------------------------------------------------------------
// ShiftLineTo

TEST(ShiftLineTo, ToTheElectrodesOwnXChangesNothing) {
    // Shifting electrode 10 to its own X is a zero shift. The whole record, both tables included,
    // must then compare equal byte for byte with the copy taken before.
    auto s = Generated(OneSegmentCable(1, 48, 5), kDipoleDipole13, 12.5f);
    auto before = std::make_unique<TSequence>(*s);
    ShiftLineTo(*s, 10, s->Electrodes[10].X);
    EXPECT_EQ(std::memcmp(s.get(), before.get(), sizeof(TSequence)), 0);
}

struct TShiftCase {
    const char* Name;
    int Electrode;
    float X;
};

class ShiftLineToMoves : public ::testing::TestWithParam<TShiftCase> {};

// a = 10 on nodes 5 apart: odd nodes from 3 on are active, the others
// skipped; slot 0 is the remote electrode. Two foreign slots are added: a
// node not laid out and an absent slot holding stale coordinates.
TEST_P(ShiftLineToMoves, OnlyActiveAndSkippedElectrodes) {
    const TShiftCase& c = GetParam();
    const TArraySetup setup{"dd", atDipoleDipole, {10, 0, 0}, {1, 0, 0}};
    auto s = NewSequence(OneSegmentCable(1, 20, 5), setup);
    // Electrode 3 is made the first one, at X 10, Y 4 and Z 2, before LayOutElectrodes, so the
    // layout runs from it.
    s->FirstElectrode = 3;
    s->Electrodes[3] = TElectrode{ekOnCable, 3, 10, 4, 2};
    LayOutElectrodes(*s);
    ASSERT_EQ(s->Electrodes[4].Kind, ekSkipped);
    ASSERT_EQ(s->Electrodes[5].Kind, ekActive);
    // These slots are written after layout, so any change to them can only come from ShiftLineTo.
    s->Electrodes[50] = TElectrode{ekOnCable, 50, 7, 1, 2};
    s->Electrodes[60] = TElectrode{ekAbsent, 0, 9, 1, 2};
    auto before = std::make_unique<TSequence>(*s);

    ShiftLineTo(*s, c.Electrode, c.X);

    // The shift comes from the copy: moving electrode 5 to 120 moves every active or skipped
    // electrode by 120 minus electrode 5's old X.
    const float shift = c.X - before->Electrodes[c.Electrode].X;
    EXPECT_FLOAT_EQ(s->Electrodes[c.Electrode].X, c.X);
    for (int slot = 0; slot < kElectrodeSlots; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const TElectrode& was = before->Electrodes[slot];
        const TElectrode& now = s->Electrodes[slot];
        if (was.Kind == ekActive || was.Kind == ekSkipped) {
            // Exact float equality: each moved X must equal its old X plus the same shift computed
            // here.
            EXPECT_EQ(now.X, was.X + shift);
            EXPECT_EQ(now.Y, was.Y);
            EXPECT_EQ(now.Z, was.Z);
            EXPECT_EQ(now.Kind, was.Kind);
        } else {
            // Remote, on-cable and absent slots must keep every byte.
            EXPECT_EQ(std::memcmp(&now, &was, sizeof(TElectrode)), 0);
        }
    }
}

// The target may be a skipped electrode, and a target far off the line, such as 1000, is still
// accepted.
INSTANTIATE_TEST_SUITE_P(Targets, ShiftLineToMoves,
                         ::testing::Values(TShiftCase{"active_forward", 5, 120},
                                           TShiftCase{"active_backward", 9, -35.5f},
                                           TShiftCase{"skipped_electrode", 4, 1000}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------
// The continuation rule, as generation applies it

struct TContinuationCase {
    // RollLimitX is copied into the sequence before continuation generation. Length picks the
    // length whose columns are checked. Columns lists positions with their exact level sets, and
    // FirstKept is the smallest column key expected.
    const char* Name;
    TArraySetup Setup;
    float RollLimitX[kLengths];
    int Length;
    // position -> the levels kept there; an empty set means none
    std::vector<std::pair<float, std::set<int>>> Columns;
    float FirstKept; // no column of this length before it
};

class ContinuationRule : public ::testing::TestWithParam<TContinuationCase> {};

// Continuation generation reads RollLimitX straight from the sequence, with no layout or dialog. A
// listed position with no column must expect an empty set.
TEST_P(ContinuationRule, DropsWhatThePreviousSequenceMeasured) {
    const TContinuationCase& c = GetParam();
    auto s = NewSequence(OneSegmentCable(1, 48, 5), c.Setup);
    std::copy(std::begin(c.RollLimitX), std::end(c.RollLimitX), s->RollLimitX);
    GenerateQuadripoles(*s, true);

    const auto columns = LevelsByColumn(*s, c.Length);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.begin()->first, std::lround(c.FirstKept * 100));
    for (const auto& [x, levels] : c.Columns) {
        SCOPED_TRACE("column at " + std::to_string(x));
        auto it = columns.find(std::lround(x * 100));
        EXPECT_EQ(it == columns.end() ? std::set<int>{} : it->second, levels);
    }
}

// In every case the deepest level starts exactly at the limit and nothing of that length comes
// before it. In the Wenner case, level 2 starts at 100 and level 1 at 100 + 3 * 5 = 115.
INSTANTIATE_TEST_SUITE_P(
    Arrays, ContinuationRule,
    ::testing::Values(
        // Each shallower level starts one a further along the line.
        TContinuationCase{"dipole_dipole",
                          kDipoleDipole13,
                          {100, kNoRollLimit, kNoRollLimit},
                          0,
                          {{95, {}}, {100, {3}}, {105, {2, 3}}, {110, {1, 2, 3}}, {150, {1, 2, 3}}},
                          100},
        TContinuationCase{"pole_dipole",
                          {"pd", atPoleDipole, {5, 0, 0}, {0b111, 0, 0}},
                          {100, kNoRollLimit, kNoRollLimit},
                          0,
                          {{95, {}}, {100, {3}}, {105, {2, 3}}, {110, {1, 2, 3}}},
                          100},
        // Wenner: a level spans 3 n a, so level 1 starts 3 a after level 2.
        TContinuationCase{"wenner",
                          {"wenner", atWenner, {5, 0, 0}, {0b11, 0, 0}},
                          {100, kNoRollLimit, kNoRollLimit},
                          0,
                          {{95, {}}, {100, {2}}, {110, {2}}, {115, {1, 2}}},
                          100},
        // Wenner-Schlumberger: 2 n a + D, so level 1 starts 2 a after level 2.
        TContinuationCase{"wenner_schlumberger",
                          {"ws", atWennerSchlumberger, {5, 0, 0}, {0b11, 0, 0}},
                          {100, kNoRollLimit, kNoRollLimit},
                          0,
                          {{100, {2}}, {105, {2}}, {110, {1, 2}}},
                          100},
        // Each length is held back by its own limit.
        TContinuationCase{"second_length_own_limit",
                          {"dd2", atDipoleDipole, {5, 10, 0}, {0b11, 0b11, 0}},
                          {100, 150, kNoRollLimit},
                          1,
                          {{145, {}}, {150, {2}}, {155, {1, 2}}},
                          150},
        TContinuationCase{"first_length_beside_second",
                          {"dd2", atDipoleDipole, {5, 10, 0}, {0b11, 0b11, 0}},
                          {100, 150, kNoRollLimit},
                          0,
                          {{100, {2}}, {105, {1, 2}}},
                          100}),
    [](const auto& info) { return std::string(info.param.Name); });

// In continuation mode without a limit, and in create mode with one, the quadripole table must
// match a plain create entry for entry, over the first NbQuadripole entries.
TEST(ContinuationRule, DropsNothingWithoutLimitOrOutsideContinuation) {
    const TArraySetup setup{"dd2", atDipoleDipole, {5, 10, 0}, {0b111, 0b11, 0}};
    auto created = NewSequence(OneSegmentCable(1, 48, 5), setup);
    GenerateQuadripoles(*created, false);
    ASSERT_GT(created->NbQuadripole, 0);

    // Each case fills all three RollLimitX entries with the same value.
    struct {
        const char* Name;
        bool Continuation;
        float Limit;
    } const cases[] = {
        {"continuation_without_limit", true, kNoRollLimit},
        {"create_mode_ignores_limit", false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto s = NewSequence(OneSegmentCable(1, 48, 5), setup);
        std::fill(std::begin(s->RollLimitX), std::end(s->RollLimitX), c.Limit);
        GenerateQuadripoles(*s, c.Continuation);
        ASSERT_EQ(s->NbQuadripole, created->NbQuadripole);
        EXPECT_EQ(std::memcmp(s->Quadripoles, created->Quadripoles,
                              sizeof(TQuadripole) * created->NbQuadripole),
                  0);
    }
}

// ---------------------------------------------------------------------------
// A whole roll-along: a first sequence P on nodes 1-48, then the same cables
// rolled forward through the electrodes-used dialog and generated in
// continuation mode. Together the two must measure every column of every
// length and level, the shared ones exactly as many times as the overlap the
// dialog announced.

class RollAlongLine : public ::testing::TestWithParam<TArraySetup> {};

// P is generated on the two-cable line from X 0. A second sequence is then rolled from it and
// generated in continuation mode, and the columns of both are counted together.
TEST_P(RollAlongLine, CoversEveryColumnOnceBesidesTheOverlap) {
    const TArraySetup& setup = GetParam();
    const TCable cable = TwoCableLine();
    auto p = Generated(cable, setup);
    // A nonzero third spacing means 3 lengths in use, otherwise a nonzero second means 2,
    // otherwise 1.
    const int used = setup.Spacing[2] ? 3 : (setup.Spacing[1] ? 2 : 1);

    // The second sequence is either a fresh one or a copy of P, whose electrodes and quadripoles
    // the dialog and generation must replace. Delta runs from 3 electrodes before the roll start
    // to 1 after it.
    for (bool copyOfPrevious : {false, true})
        for (int delta = -3; delta <= 1; ++delta) {
            SCOPED_TRACE(std::string(copyOfPrevious ? "copy of P" : "fresh cable") +
                         ", first electrode = roll start " + std::to_string(delta));
            auto n = copyOfPrevious ? std::make_unique<TSequence>(*p) : NewSequence(cable, setup);
            // The calls follow the form's order: show it with the sequence names, select P, which
            // must succeed and offer RollAlongStart(P), then type the first electrode. OkBtnClick
            // must return an empty string before generation.
            TElectrodesUsed dialog(*n, emRollAlong);
            dialog.FormShow({"P"});
            ASSERT_TRUE(dialog.SequenceListBoxChange(*p));
            ASSERT_EQ(dialog.RollStart(), RollAlongStart(*p));
            dialog.FirstElectrodeTxtChange(std::to_string(dialog.RollStart() + delta));
            // Starting at the roll start shares one line, and each electrode earlier adds one:
            // delta -3 shares 4 and delta 1 shares none.
            const int shared = 1 - delta;
            ASSERT_EQ(dialog.OverlappingText(), std::to_string(shared) + " ovelapping line(s)");
            ASSERT_EQ(dialog.OkBtnClick(), "");
            GenerateQuadripoles(*n, true);
            ASSERT_GT(n->NbQuadripole, 0);

            for (int length = 0; length < used; ++length)
                for (int level = 1; level <= kMaxLevels; ++level) {
                    if (!HasLevel(setup.Levels[length], level)) continue;
                    SCOPED_TRACE("length " + std::to_string(length) + " level " +
                                 std::to_string(level));
                    // column (hundredths) -> times measured; columns of P alone
                    std::map<long, int> count;
                    // The last column of each sequence, -1 until one is seen; they check that the
                    // rolled sequence reaches well past P's end.
                    long previousEnd = -1, newEnd = -1;
                    for (const TSequence* s : {p.get(), n.get()})
                        for (int i = 0; i < s->NbQuadripole; ++i) {
                            const TQuadripole& q = s->Quadripoles[i];
                            if (q.SpacingIndex != length || q.Level != level) continue;
                            const long x = std::lround(ColumnX(*s, q) * 100);
                            ++count[x];
                            // Picks the end to update by which sequence the quadripole came from.
                            long& end = s == p.get() ? previousEnd : newEnd;
                            end = std::max(end, x);
                        }
                    ASSERT_FALSE(count.empty());
                    // P's first electrode stands at X 0, so joint coverage must begin at column 0.
                    EXPECT_EQ(count.begin()->first, 0);
                    // The rolled cable reaches well past the end of P.
                    EXPECT_GT(newEnd, previousEnd + 100 * 100);
                    // The step comes from Spacing[0] for every length checked, so with a = 5 each
                    // column must lie 500 hundredths after the one before; any gap fails.
                    const long step = std::lround(setup.Spacing[0] * 100);
                    int repeated = 0;
                    long expected = count.begin()->first;
                    for (const auto& [x, times] : count) {
                        EXPECT_EQ(x, expected) << "gap before column " << x / 100.0;
                        expected = x + step;
                        EXPECT_LE(times, 2) << "column " << x / 100.0;
                        // A column measured by both sequences counts 2, and the number of such
                        // columns must equal the announced overlap.
                        if (times == 2) ++repeated;
                    }
                    EXPECT_EQ(repeated, shared);
                }
        }
}

// Pole-dipole uses four levels, and dipole_dipole_two_lengths also checks length 1 at a = 10.
INSTANTIATE_TEST_SUITE_P(
    Arrays, RollAlongLine,
    ::testing::Values(
        TArraySetup{"dipole_dipole", atDipoleDipole, {5, 0, 0}, {0b111, 0, 0}},
        TArraySetup{"dipole_dipole_two_lengths", atDipoleDipole, {5, 10, 0}, {0b111, 0b111, 0}},
        TArraySetup{"pole_dipole", atPoleDipole, {5, 0, 0}, {0b1111, 0, 0}},
        TArraySetup{"pole_pole", atPolePole, {5, 0, 0}, {0b111, 0, 0}},
        TArraySetup{"wenner", atWenner, {5, 0, 0}, {0b111, 0, 0}},
        TArraySetup{"wenner_schlumberger", atWennerSchlumberger, {5, 0, 0}, {0b111, 0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
