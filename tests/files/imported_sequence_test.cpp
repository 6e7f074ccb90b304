/*
 * Checks how imported electrode and quadripole lists become a sequence: BuildImportedSequence
 * fills the electrode table, the counts, the first spacing and a one-segment cable named after the
 * title, and DeriveSpacingAndLevel gives a quadripole a spacing index and a level from the
 * electrode positions. Several cases feed numbers and coordinates outside any valid range, as a
 * damaged file may hold, and check that the tables are never written out of bounds and that
 * results stay bounded.
 */
#include "files/imported_sequence.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Electrodes = std::vector<TImportedElectrode>;
using Quadripoles = std::vector<TImportedQuadripole>;

// The title set here is the name the cable and its first segment carry afterwards.
std::unique_ptr<TSequence> Imported(const Electrodes& electrodes, const Quadripoles& quadripoles) {
    auto s = std::make_unique<TSequence>();
    s->SetTitle("Line7");
    BuildImportedSequence(*s, electrodes, quadripoles);
    return s;
}

// Electrodes first..last, a apart from x0, in increasing number order.
Electrodes Line(int first, int last, float a, float x0 = 0) {
    Electrodes line;
    for (int n = first; n <= last; ++n)
        line.push_back({n, x0 + a * float(n - first), 1.5f, -0.25f});
    return line;
}

// Electrodes 3 to 10 are listed but only 3 to 7 appear in a quadripole, so those are active, 8 to
// 10 skipped and 11 absent; A = 0 refers to electrode 0, the remote kept at 999999. NbElectrode
// counts the listed range, 10 - 3 + 1 = 8.
TEST(BuildImportedSequenceTest, DescribesTheImportedLine) {
    const auto s = Imported(Line(3, 10, 2.5f), {{3, 4, 5, 6}, {0, 5, 6, 7}});

    EXPECT_EQ(s->ArrayType, atNone);
    EXPECT_EQ(s->Electrodes[0].Kind, ekRemote);
    EXPECT_EQ(s->Electrodes[0].X, 999999.0f);
    EXPECT_EQ(s->Electrodes[0].Y, 999999.0f);
    EXPECT_EQ(s->NbElectrode, 8);
    EXPECT_EQ(s->FirstElectrode, 3);
    EXPECT_EQ(s->LastElectrode, 10);
    EXPECT_FLOAT_EQ(s->Spacing[0], 2.5f);
    EXPECT_EQ(s->Cable.Name(), "Line7");
    EXPECT_EQ(s->Cable.Segments[0].Name(), "Line7");
    EXPECT_EQ(s->Cable.Segments[0].FirstNode, 3);
    EXPECT_EQ(s->Cable.Segments[0].LastNode, 10);
    EXPECT_FLOAT_EQ(s->Cable.Segments[0].NodeSpacing, 2.5f);
    EXPECT_TRUE(s->Cable.Segments[1].IsEmpty());
    // Imported lines are never laid out, so they cannot be rolled along.
    EXPECT_EQ(s->MaxX, kNotLaidOut);
    EXPECT_EQ(s->LineY, kNotLaidOut);

    ASSERT_EQ(s->NbQuadripole, 2);
    EXPECT_EQ(s->Quadripoles[1].A, 0);
    EXPECT_EQ(s->Quadripoles[1].N, 7);
    EXPECT_EQ(s->Electrodes[5].Number, 5);
    EXPECT_EQ(s->Electrodes[5].Y, 1.5f);
    EXPECT_EQ(s->Electrodes[5].Z, -0.25f);
    for (int n : {3, 4, 5, 6, 7})
        EXPECT_EQ(s->Electrodes[n].Kind, ekActive) << n;
    for (int n : {8, 9, 10})
        EXPECT_EQ(s->Electrodes[n].Kind, ekSkipped) << n;
    EXPECT_EQ(s->Electrodes[11].Kind, ekAbsent);
}

// The spacing comes from the first electrode read and the next one that
// lies above it in number, in the order of the file.
struct TSpacingCase {
    const char* name;
    Electrodes electrodes;
    float a;
    int first;
    int last;
};

class ImportedSpacingTest : public ::testing::TestWithParam<TSpacingCase> {};

// Orders that never yield a usable distance, including positions only 0.0005 apart, fall back to a
// spacing of 1; an empty list leaves first 2000 and last 0, a range holding nothing.
TEST_P(ImportedSpacingTest, FollowsTheFileOrder) {
    const TSpacingCase& c = GetParam();
    const auto s = Imported(c.electrodes, {});
    EXPECT_FLOAT_EQ(s->Spacing[0], c.a);
    EXPECT_EQ(s->FirstElectrode, c.first);
    EXPECT_EQ(s->LastElectrode, c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ImportedSpacingTest,
    ::testing::Values(
        TSpacingCase{"Increasing", Line(1, 4, 5), 5, 1, 4},
        // Listed downwards no "second" electrode is ever found.
        TSpacingCase{
            "Decreasing", {{4, 15, 0, 0}, {3, 10, 0, 0}, {2, 5, 0, 0}, {1, 0, 0, 0}}, 1, 1, 4},
        TSpacingCase{
            "DecreasingBelowZero", {{3, -10, 0, 0}, {2, -20, 0, 0}, {1, -30, 0, 0}}, 1, 1, 3},
        TSpacingCase{
            "SecondReadIsNotSecondLowest", {{2, 4, 0, 0}, {1, 0, 0, 0}, {3, 7, 0, 0}}, 7, 1, 3},
        TSpacingCase{"CoincidingElectrodes", {{1, 5, 0, 0}, {2, 5.0005f, 0, 0}}, 1, 1, 2},
        TSpacingCase{"SingleElectrode", {{6, 3, 0, 0}}, 1, 6, 6},
        TSpacingCase{"NoElectrode", {}, 1, 2000, 0}),
    [](const auto& info) { return info.param.name; });

// On a line with a = 2 the dipole 3–6 spans 10 - 4 = 6; its derived index is 2, so that length
// lands in Spacing[2] while the unused Spacing[1] stays 0.
TEST(BuildImportedSequenceTest, LengthsFollowTheDerivedIndices) {
    const auto s = Imported(Line(1, 20, 2), {{1, 2, 3, 4}, {1, 2, 3, 6}});

    EXPECT_FLOAT_EQ(s->Spacing[0], 2);
    EXPECT_FLOAT_EQ(s->Spacing[1], 0);
    EXPECT_FLOAT_EQ(s->Spacing[2], 6);
    EXPECT_EQ(s->Quadripoles[1].SpacingIndex, 2);
}

// Electrode numbers 0, -5, 2000 and 40000 are dropped, so only 1 and 2 count and electrode 0 stays
// remote. Quadripole numbers are kept clamped to int16 even outside the table; M = 1999 lies
// inside and turns that electrode active, while M = 2000 touches nothing.
TEST(BuildImportedSequenceTest, NumbersOutsideTheTableNeverWriteIntoIt) {
    const Electrodes electrodes = {
        {0, 1, 2, 3}, {-5, 1, 2, 3}, {2000, 1, 2, 3}, {40000, 1, 2, 3}, {1, 0, 0, 0}, {2, 4, 0, 0},
    };
    const Quadripoles quadripoles = {{65541, -3, 2000, 2}, {-65541, 1, 1999, 2}};
    const auto s = Imported(electrodes, quadripoles);

    EXPECT_EQ(s->NbElectrode, 2);
    EXPECT_EQ(s->FirstElectrode, 1);
    EXPECT_EQ(s->LastElectrode, 2);
    EXPECT_FLOAT_EQ(s->Spacing[0], 4);
    EXPECT_EQ(s->Electrodes[0].Kind, ekRemote);
    EXPECT_EQ(s->Electrodes[0].X, 999999.0f);
    // Numbers beyond int16 saturate instead of wrapping onto electrode 5.
    EXPECT_EQ(s->Quadripoles[0].A, 32767);
    EXPECT_EQ(s->Quadripoles[0].B, -3);
    EXPECT_EQ(s->Quadripoles[0].M, 2000);
    EXPECT_EQ(s->Quadripoles[1].A, -32768);
    EXPECT_EQ(s->Electrodes[5].Kind, ekAbsent);
    EXPECT_EQ(s->Electrodes[1999].Kind, ekActive);
    EXPECT_EQ(s->NbQuadripole, 2);
}

// Quadripoles beyond kMaxQuadripoles are dropped instead of written past the table.
TEST(BuildImportedSequenceTest, KeepsAtMostTheTableOfQuadripoles) {
    const Quadripoles quadripoles(kMaxQuadripoles + 5, TImportedQuadripole{1, 2, 3, 4});
    const auto s = Imported(Line(1, 4, 1), quadripoles);
    EXPECT_EQ(s->NbQuadripole, kMaxQuadripoles);
}

// Electrodes 1..n at the given X, a = 1 unless a case says otherwise.
struct TDeriveCase {
    const char* name;
    TQuadripole q;
    int spacingIndex;
    int level;
};

class DeriveSpacingAndLevelTest : public ::testing::TestWithParam<TDeriveCase> {
protected:
    // Electrodes 1 to 60 sit at X = n with a = 1, so a distance in X is directly a count of
    // spacings.
    void SetUp() override {
        s_->Electrodes[0] = {ekRemote, 0, kRemoteCoordinate, kRemoteCoordinate, 0};
        for (int n = 1; n <= 60; ++n)
            s_->Electrodes[n] = {ekActive, static_cast<int16_t>(n), float(n), 0, 0};
        s_->Spacing[0] = 1;
    }
    std::unique_ptr<TSequence> s_ = std::make_unique<TSequence>();
};

// Spacing index and level start at 0, so each case shows what DeriveSpacingAndLevel wrote.
TQuadripole Q(int a, int b, int m, int n) {
    return {int16_t(a), int16_t(b), int16_t(m), int16_t(n), 0, 0, -1};
}

// ThreeABefore traces A = 10 and M = 13, three spacings apart, to level 3; the 1–2 dipole against
// 50–51 is capped at level 32.
TEST_P(DeriveSpacingAndLevelTest, FromThePositions) {
    const TDeriveCase& c = GetParam();
    s_->Quadripoles[0] = c.q;
    DeriveSpacingAndLevel(*s_, 0);
    EXPECT_EQ(s_->Quadripoles[0].SpacingIndex, c.spacingIndex);
    EXPECT_EQ(s_->Quadripoles[0].Level, c.level);
}

INSTANTIATE_TEST_SUITE_P(
    Quadripoles, DeriveSpacingAndLevelTest,
    ::testing::Values(TDeriveCase{"DipoleOneBeforeM", Q(2, 1, 3, 4), 0, 1},
                      TDeriveCase{"DipoleTwiceA", Q(2, 1, 3, 5), 1, 1},
                      TDeriveCase{"NFiveABeyondM", Q(2, 1, 3, 8), 2, 1},
                      TDeriveCase{"ThreeABefore", Q(10, 9, 13, 14), 0, 3},
                      TDeriveCase{"CurrentBetweenPotentials", Q(11, 30, 10, 14), 2, 1},
                      // An electrode on M is left out: N gives the distance.
                      TDeriveCase{"CurrentOnM", Q(5, 1, 5, 7), 1, 2},
                      TDeriveCase{"RemotePotential", Q(2, 1, 3, 0), 0, 1},
                      TDeriveCase{"RemoteCurrent", Q(0, 4, 5, 6), 0, 1},
                      TDeriveCase{"DeepestLevelIsCapped", Q(1, 2, 50, 51), 0, 32},
                      TDeriveCase{"CoincidingPotentials", Q(1, 2, 5, 5), 1, 3}),
    [](const auto& info) { return info.param.name; });

// Values a damaged file may hold must give a bounded level, never an
// undefined conversion.
TEST(DeriveSpacingAndLevelLimitsTest, ExtremeCoordinatesStayWithinTheLevels) {
    // With a = 0.001, X values near ±3e38 overflow the quotient and NaN leaves it undefined; the
    // expected levels are 32 for the huge distance and 1 where NaN is involved.
    auto s = std::make_unique<TSequence>();
    s->Spacing[0] = 0.001f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    s->Electrodes[1] = {ekActive, 1, -3.0e38f, 0, 0};
    s->Electrodes[2] = {ekActive, 2, 3.0e38f, 0, 0};
    s->Electrodes[3] = {ekActive, 3, nan, 0, 0};
    s->Electrodes[4] = {ekActive, 4, 0, 0, 0};
    s->Quadripoles[0] = Q(1, 1, 2, 4);
    s->Quadripoles[1] = Q(3, 3, 3, 4);
    DeriveSpacingAndLevel(*s, 0);
    DeriveSpacingAndLevel(*s, 1);

    EXPECT_EQ(s->Quadripoles[0].SpacingIndex, 0); // remote-like |M-N|
    EXPECT_EQ(s->Quadripoles[0].Level, 32);
    EXPECT_EQ(s->Quadripoles[1].SpacingIndex, 0);
    EXPECT_EQ(s->Quadripoles[1].Level, 1);
}

// No spacing is set, so there is nothing to divide by and the quadripole keeps spacing index 1 and
// level 9 from its initializer.
TEST(DeriveSpacingAndLevelLimitsTest, WithoutSpacingNothingIsSet) {
    auto s = std::make_unique<TSequence>();
    s->Electrodes[1] = {ekActive, 1, 0, 0, 0};
    s->Electrodes[2] = {ekActive, 2, 7, 0, 0};
    s->Quadripoles[0] = {1, 1, 2, 0, 1, 9, -1};
    DeriveSpacingAndLevel(*s, 0);
    EXPECT_EQ(s->Quadripoles[0].SpacingIndex, 1);
    EXPECT_EQ(s->Quadripoles[0].Level, 9);
}

} // namespace
