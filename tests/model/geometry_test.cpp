/*
 * Checks the model's geometry functions against hand-worked numbers: the geometric factor of a
 * quadripole, its abscissa of each kind and its pseudo-depth in each chart view. Some sequences
 * are built electrode by electrode through MakeQuadripole, with one quadripole at index 0. Others
 * come from MakeLine followed by GenerateQuadripoles. Each parameterized suite holds named cases
 * whose name serves both as the gtest case name and as the printed parameter. Expected factors
 * follow K = 2π/g, where g sums the inverse distances AM, AN, BM, BN with signs +, -, -, +, and
 * the cases expect 1 wherever g comes out zero.
 */
#include "model/generation.h"
#include "model/geometry.h"
#include "model/levels.h"
#include "model/line_fixture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using line_fixture::MakeLine;

// Expected values are written as multiples of pi, so a factor such as -30 pi reads straight from g
// = -1/15.
constexpr double kPi = std::numbers::pi;

// One hand-placed electrode: its kind and coordinates, with y and z defaulting to 0 so a case on a
// line needs only kind and x.
struct TPlaced {
    int kind;
    float x;
    float y = 0;
    float z = 0;
};

// Electrodes 1, 2, ... placed by hand, the remote electrode in slot 0, and
// one quadripole over them.
std::unique_ptr<TSequence> MakeQuadripole(const std::vector<TPlaced>& electrodes, TQuadripole q) {
    auto s = std::make_unique<TSequence>();
    // Slot 0 holds the remote electrode far off on X and Y; a quadripole index of 0 picks it, and
    // the abscissa cases expect its stored X of 999999 to show through.
    s->Electrodes[0] = {ekRemote, 0, 999999.0f, 999999.0f, 0};
    for (std::size_t i = 0; i < electrodes.size(); ++i) {
        const TPlaced& p = electrodes[i];
        // Slot i+1 gets the electrode's kind and the number i+1, both narrowed to int16_t, so a
        // quadripole index equals the position in the vector plus one.
        s->Electrodes[i + 1] = {static_cast<int16_t>(p.kind), static_cast<int16_t>(i + 1), p.x, p.y,
                                p.z};
    }
    s->Quadripoles[0] = q;
    // With a count of 1, index 0 is in use, so GeometricFactor(*s, 0) reads the same quadripole
    // that the tests also pass directly.
    s->NbQuadripole = 1;
    return s;
}

// A, B, M, N on electrodes 1 to 4, then spacing index 0 and level 1; the depth cases vary these
// two fields, e.g. {1, 2, 3, 4, 1, 3, -1} is length 1 at level 3.
constexpr TQuadripole kABMN{1, 2, 3, 4, 0, 1, -1};

// ---------------------------------------------------------------------------
// Geometric factor of quadripoles placed by hand

struct TFactorCase {
    std::string name;
    std::vector<TPlaced> electrodes;
    TQuadripole q;
    // Expected factor, compared with a tolerance relative to its own size.
    double k;
};

std::ostream& operator<<(std::ostream& out, const TFactorCase& c) {
    return out << c.name;
}

class GeometricFactorTest : public ::testing::TestWithParam<TFactorCase> {};

TEST_P(GeometricFactorTest, GivesFactorOfRealElectrodes) {
    const TFactorCase& c = GetParam();
    auto s = MakeQuadripole(c.electrodes, c.q);
    const long double k = GeometricFactorOf(*s, c.q);
    // Because the tolerance scales with the expected value, the unit factors of the degenerate
    // cases are held to 1e-6.
    EXPECT_NEAR(double(k), c.k, std::fabs(c.k) * 1e-6);
    // Exact equality: the index overload must give bit for bit what the direct overload gives for
    // the same quadripole.
    EXPECT_EQ(GeometricFactor(*s, 0), k);
}

// Remote electrodes add no terms. For pole-dipole, B at 0, M at 5 and N at 10 keep -1/BM + 1/BN =
// -0.1, so K = -20 pi. For pole-pole in three dimensions, BN = sqrt(9 + 16 + 144) = 13 gives g =
// 1/13 and K = 26 pi.
INSTANTIATE_TEST_SUITE_P(
    Electrodes, GeometricFactorTest,
    ::testing::Values(
        // 1/AM 0.1, 1/AN 1/15, 1/BM 0.2, 1/BN 0.1: g = -1/15.
        TFactorCase{"DipoleDipoleInLineOrder",
                    {{ekActive, 0}, {ekActive, 5}, {ekActive, 10}, {ekActive, 15}},
                    kABMN,
                    -30 * kPi},
        TFactorCase{"SkippedElectrodesAreReal",
                    {{ekActive, 0}, {ekSkipped, 5}, {ekSkipped, 10}, {ekActive, 15}},
                    kABMN,
                    -30 * kPi},
        // Only AM and AN remain: g = 0.1 - 1/15.
        TFactorCase{"NodeNotLaidOutDropsOut",
                    {{ekActive, 0}, {ekOnCable, 5}, {ekActive, 10}, {ekActive, 15}},
                    kABMN,
                    60 * kPi},
        TFactorCase{"AbsentSlotDropsOut",
                    {{ekActive, 0}, {ekAbsent, 5}, {ekActive, 10}, {ekActive, 15}},
                    kABMN,
                    60 * kPi},
        TFactorCase{"PoleDipoleIsNegative",
                    {{ekActive, 0}, {ekActive, 5}, {ekActive, 10}},
                    {0, 1, 2, 3, 0, 1, -1},
                    -20 * kPi},
        TFactorCase{"PolePoleInThreeDimensions",
                    {{ekActive, 0, 0, 0}, {ekActive, 3, 4, 12}},
                    {0, 1, 0, 2, 0, 1, -1},
                    26 * kPi},
        // A and M at the same place: that pair adds nothing instead of 1/0.
        TFactorCase{"CoincidentPairGivesZeroTerm",
                    {{ekActive, 0}, {ekActive, 5}, {ekActive, 0}, {ekActive, 10}},
                    kABMN,
                    -20 * kPi},
        TFactorCase{"AllCoincidentIsOne",
                    {{ekActive, 2}, {ekActive, 2}, {ekActive, 2}, {ekActive, 2}},
                    kABMN,
                    1},
        TFactorCase{"AllRemoteIsOne", {}, {0, 0, 0, 0, 0, 1, -1}, 1},
        TFactorCase{"NothingLaidOutIsOne",
                    {{ekOnCable, 0}, {ekOnCable, 5}, {ekOnCable, 10}, {ekOnCable, 15}},
                    kABMN,
                    1},
        // M and N on the perpendicular bisector of AB: the terms cancel.
        TFactorCase{"BalancedTermsGiveOne",
                    {{ekActive, 0}, {ekActive, 10}, {ekActive, 5, 3}, {ekActive, 5, 7}},
                    kABMN,
                    1}),
    [](const auto& info) { return info.param.name; });

TEST(GeometricFactor, IsZeroForIndexNotInUse) {
    // Before generation the sequence holds no quadripoles, so even index 0 is out of use and must
    // give 0.
    auto s = MakeLine({});
    EXPECT_EQ(GeometricFactor(*s, 0), 0);
    GenerateQuadripoles(*s, false);
    // The default line generates 45 quadripoles; the last, index 44, is expected to match the hand
    // dipole-dipole factor -30 pi.
    ASSERT_EQ(s->NbQuadripole, 45);
    EXPECT_NEAR(double(GeometricFactor(*s, 44)), -30 * kPi, 1e-3);
    // Negative indices, indices at or past the count, and kMaxQuadripoles and beyond all expect 0
    // rather than a factor.
    for (int index : {-1, 45, 46, kMaxQuadripoles, 100000})
        EXPECT_EQ(GeometricFactor(*s, index), 0);
}

// ---------------------------------------------------------------------------
// Generated quadripoles against the textbook factors of each array, a line of
// spacing a at level n (the level step is n x a whatever the dipole length)

struct TTextbookCase {
    std::string name;
    int arrayType;
    float dInA; // dipole length D in units of a
    // Textbook factor as a function of level n, spacing a and dipole length D; cases that ignore D
    // leave the third parameter unnamed.
    std::function<double(double n, double a, double d)> k;
};

std::ostream& operator<<(std::ostream& out, const TTextbookCase& c) {
    return out << c.name;
}

class TextbookFactorTest : public ::testing::TestWithParam<TTextbookCase> {};

TEST_P(TextbookFactorTest, MatchesEveryGeneratedLevel) {
    const TTextbookCase& c = GetParam();
    // Three spacings, one of them non-integer, check that each factor scales with a as its formula
    // says.
    for (float a : {1.0f, 2.5f, 7.0f}) {
        SCOPED_TRACE("a = " + std::to_string(a));
        // Dipole length in the same units as a, e.g. 2 x 2.5 = 5 for the long dipole-dipole case.
        const float d = c.dInA * a;
        auto s = MakeLine({.segments = {{1, 120, a}},
                           .arrayType = c.arrayType,
                           .spacing = {a, 0, 0},
                           .levels = {LevelRange(1, 8), 0, 0},
                           .x0 = 30});
        // The dipole length goes on length 1 so that level n still steps n x a.
        if (c.dInA != 1) {
            // Length 1 gets both the dipole length and the same level range 1 to 8 that length 0
            // was given.
            s->Spacing[1] = d;
            s->LevelMask[1] = LevelRange(1, 8);
        }
        GenerateQuadripoles(*s, false);
        // Only quadripoles on the length that carries D are checked: length 1 when D differs from
        // a, otherwise length 0.
        const int length = c.dInA != 1 ? 1 : 0;
        std::set<int> levels;
        for (int i = 0; i < s->NbQuadripole; ++i) {
            const TQuadripole& q = s->Quadripoles[i];
            if (q.SpacingIndex != length) continue;
            // The level is passed as n; e.g. dipole-dipole at n = 2 and a = 2.5 expects -pi x 2 x
            // 3 x 4 x 2.5 = -60 pi.
            const double expected = c.k(q.Level, a, d);
            // ASSERT stops this spacing at the first mismatching quadripole, and the message names
            // its level.
            ASSERT_NEAR(double(GeometricFactor(*s, i)), expected, std::fabs(expected) * 1e-4)
                << "level " << int(q.Level);
            levels.insert(q.Level);
        }
        // All eight levels must have yielded a checked quadripole, so the loop cannot pass by
        // skipping everything.
        EXPECT_EQ(levels.size(), 8u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arrays, TextbookFactorTest,
    ::testing::Values(
        TTextbookCase{"DipoleDipole", atDipoleDipole, 1,
                      [](double n, double a, double) { return -kPi * n * (n + 1) * (n + 2) * a; }},
        // In dipole lengths: f = n a / D, K = -pi f (f + 1) (f + 2) D.
        TTextbookCase{"DipoleDipoleLongDipoles", atDipoleDipole, 2,
                      [](double n, double a, double d) {
                          const double f = n * a / d;
                          return -kPi * f * (f + 1) * (f + 2) * d;
                      }},
        TTextbookCase{"Wenner", atWenner, 1,
                      [](double n, double a, double) { return 2 * kPi * n * a; }},
        TTextbookCase{"WennerSchlumberger", atWennerSchlumberger, 1,
                      [](double n, double a, double) { return kPi * n * (n + 1) * a; }},
        // AM = n a, MN = D: K = pi AM (AM + D) / D.
        TTextbookCase{"WennerSchlumbergerLongDipole", atWennerSchlumberger, 3,
                      [](double n, double a, double d) { return kPi * n * a * (n * a + d) / d; }},
        TTextbookCase{"PolePole", atPolePole, 1,
                      [](double n, double a, double) { return 2 * kPi * n * a; }},
        TTextbookCase{"PoleDipole", atPoleDipole, 1,
                      [](double n, double a, double) { return -2 * kPi * n * (n + 1) * a; }}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Abscissa

struct TAbscissaCase {
    std::string name;
    std::vector<TPlaced> electrodes;
    TQuadripole q;
    // Expected abscissa for kinds 0 to 3, in that order.
    std::array<float, 4> byKind;
};

std::ostream& operator<<(std::ostream& out, const TAbscissaCase& c) {
    return out << c.name;
}

class AbscissaTest : public ::testing::TestWithParam<TAbscissaCase> {};

TEST_P(AbscissaTest, GivesEachKind) {
    const TAbscissaCase& c = GetParam();
    auto s = MakeQuadripole(c.electrodes, c.q);
    // All four kinds are checked for every case, with float equality.
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_FLOAT_EQ(QuadripoleAbscissa(*s, c.q, kind), c.byKind[kind]) << "kind " << kind;
}

// In the first case the dipole midpoints are 2.5 and 12.5: kind 0 expects their mean 7.5, kind 3
// their distance 10, and kinds 1 and 2 half of B - A and N - M, 2.5 each. Reversing the line makes
// kinds 1 and 2 -2.5 but leaves kind 3 at 10. The pole cases expect the remote X to enter
// unhalved, e.g. 10 - 999999 = -999989 for the remote M of pole-pole.
INSTANTIATE_TEST_SUITE_P(
    Electrodes, AbscissaTest,
    ::testing::Values(TAbscissaCase{"DipoleDipole",
                                    {{ekActive, 0}, {ekActive, 5}, {ekActive, 10}, {ekActive, 15}},
                                    kABMN,
                                    {7.5f, 2.5f, 2.5f, 10}},
                      TAbscissaCase{"DecreasingXKeepsDistancePositive",
                                    {{ekActive, 15}, {ekActive, 10}, {ekActive, 5}, {ekActive, 0}},
                                    kABMN,
                                    {7.5f, -2.5f, -2.5f, 10}},
                      // The remote A only counts in kind 1, with its stored X.
                      TAbscissaCase{"PoleDipole",
                                    {{ekActive, 0}, {ekActive, 5}, {ekActive, 10}},
                                    {0, 1, 2, 3, 0, 1, -1},
                                    {3.75f, -999999, 2.5f, 7.5f}},
                      TAbscissaCase{"PolePole",
                                    {{ekActive, 0}, {ekActive, 10}},
                                    {0, 1, 0, 2, 0, 1, -1},
                                    {5, -999999, -999989, 10}},
                      TAbscissaCase{
                          "NothingRealCentresAtZero",
                          {{ekOnCable, 3}, {ekOnCable, 8}, {ekOnCable, 13}, {ekOnCable, 18}},
                          kABMN,
                          {0, -3, -13, 0}}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Pseudo-depths of the chart views

struct TDepthCase {
    std::string name;
    int arrayType;
    // Copied into Spacing, so the quadripole's spacing index picks its dipole length.
    std::array<float, kLengths> spacing;
    std::vector<TPlaced> electrodes;
    TQuadripole q;
    // Expected depths for views 0, 1 and 2.
    float view0;
    float view1;
    float view2;
};

std::ostream& operator<<(std::ostream& out, const TDepthCase& c) {
    return out << c.name;
}

class PseudoDepthTest : public ::testing::TestWithParam<TDepthCase> {};

TEST_P(PseudoDepthTest, GivesEachView) {
    const TDepthCase& c = GetParam();
    auto s = MakeQuadripole(c.electrodes, c.q);
    // MakeQuadripole leaves ArrayType and Spacing at the sequence defaults, so each case sets them
    // before any view is computed.
    s->ArrayType = c.arrayType;
    for (int i = 0; i < kLengths; ++i)
        s->Spacing[i] = c.spacing[i];
    EXPECT_NEAR(PseudoDepth(*s, c.q, 0), c.view0, 1e-4);
    EXPECT_NEAR(PseudoDepth(*s, c.q, 1), c.view1, 1e-4);
    // View 2 has a looser tolerance because its values run into the hundreds; in every case it
    // equals |K|, e.g. 30 pi = 94.2478 for electrodes at 0, 5, 10 and 15.
    EXPECT_NEAR(PseudoDepth(*s, c.q, 2), c.view2, 1e-3);
    // Views outside 0 to 2 expect 0.
    for (int view : {-1, 3, 7})
        EXPECT_EQ(PseudoDepth(*s, c.q, view), 0.0f) << "view " << view;
}

// Line shared by the cases that do not move electrodes. For view 0, the dipole and pole cases
// expect half the distance from the current midpoint to the potential midpoint (2.5 and 12.5 give
// 5). The Wenner-type cases expect half MN plus half of n a. For array code atNone or 3, view 0
// expects the level, and view 1 expects the level times the length's spacing (4 x 5 = 20), or the
// level alone when that spacing is 0.
const std::vector<TPlaced> kFourInLine{
    {ekActive, 0}, {ekActive, 5}, {ekActive, 10}, {ekActive, 15}};

// View 1 values are the polynomials evaluated by hand, e.g. dipole-dipole
// a = D = 5 at level 1: 5 x (0.27642 - 0.0018333 + 0.1416933) = 2.0814.
INSTANTIATE_TEST_SUITE_P(
    Arrays, PseudoDepthTest,
    ::testing::Values(
        TDepthCase{
            "DipoleDipole", atDipoleDipole, {5, 0, 0}, kFourInLine, kABMN, 5, 2.0814f, 94.2478f},
        // D = 10, level 3: f = 1.5 dipole lengths.
        TDepthCase{"DipoleDipoleSecondLength",
                   atDipoleDipole,
                   {5, 10, 0},
                   {{ekActive, 0}, {ekActive, 10}, {ekActive, 25}, {ekActive, 35}},
                   {1, 2, 3, 4, 1, 3, -1},
                   12.5f,
                   5.52198375f,
                   412.33404f},
        // A length of 0 makes the level its own depth; the polynomial is
        // then scaled by D = 0.
        TDepthCase{"DipoleDipoleUnusedLength",
                   atDipoleDipole,
                   {5, 0, 0},
                   kFourInLine,
                   {1, 2, 3, 4, 2, 1, -1},
                   5,
                   0,
                   94.2478f},
        TDepthCase{"PoleDipole",
                   atPoleDipole,
                   {5, 0, 0},
                   {{ekActive, 0}, {ekActive, 10}, {ekActive, 15}},
                   {0, 1, 2, 3, 0, 2, -1},
                   6.25f,
                   4.595907725f,
                   188.49556f},
        TDepthCase{"PolePole",
                   atPolePole,
                   {5, 0, 0},
                   {{ekActive, 0}, {ekActive, 15}},
                   {0, 1, 0, 2, 0, 3, -1},
                   7.5f,
                   13.005f,
                   94.24778f},
        TDepthCase{"WennerSchlumberger",
                   atWennerSchlumberger,
                   {5, 0, 0},
                   {{ekActive, 0}, {ekActive, 25}, {ekActive, 10}, {ekActive, 15}},
                   {1, 2, 3, 4, 0, 2, -1},
                   7.5f,
                   4.595907725f,
                   94.24778f},
        // D = 10, level 2: f = 1; half MN 5 plus half of n a 5.
        TDepthCase{"WennerSchlumbergerSecondLength",
                   atWennerSchlumberger,
                   {5, 10, 0},
                   {{ekActive, 0}, {ekActive, 30}, {ekActive, 10}, {ekActive, 20}},
                   {1, 2, 3, 4, 1, 2, -1},
                   10,
                   5.24312499f,
                   62.83185f},
        TDepthCase{"Wenner",
                   atWenner,
                   {5, 0, 0},
                   {{ekActive, 0}, {ekActive, 30}, {ekActive, 10}, {ekActive, 20}},
                   {1, 2, 3, 4, 0, 2, -1},
                   10,
                   5.19f,
                   62.83185f},
        TDepthCase{"ImportedUsesLevel",
                   atNone,
                   {5, 0, 0},
                   kFourInLine,
                   {1, 2, 3, 4, 0, 4, -1},
                   4,
                   20,
                   94.2478f},
        TDepthCase{"ImportedWithoutLength",
                   atNone,
                   {5, 0, 0},
                   kFourInLine,
                   {1, 2, 3, 4, 1, 4, -1},
                   4,
                   4,
                   94.2478f},
        TDepthCase{"CodeWithoutArray",
                   3,
                   {5, 0, 0},
                   kFourInLine,
                   {1, 2, 3, 4, 0, 3, -1},
                   3,
                   15,
                   94.2478f}),
    [](const auto& info) { return info.param.name; });

// The default line's first generated quadripole reproduces the DipoleDipole hand case: factor -30
// pi, view 0 at 5, view 1 at 2.0814 and view 2 at 94.2478.
TEST(PseudoDepth, OfGeneratedDipoleDipoleMatchesHandValues) {
    auto s = MakeLine({});
    GenerateQuadripoles(*s, false);
    // The reads of index 0 below are only meaningful once generation produced at least one
    // quadripole.
    ASSERT_GT(s->NbQuadripole, 0);
    const TQuadripole& q = s->Quadripoles[0];
    EXPECT_NEAR(double(GeometricFactor(*s, 0)), -30 * kPi, 1e-4);
    EXPECT_FLOAT_EQ(PseudoDepth(*s, q, 0), 5.0f);
    EXPECT_NEAR(PseudoDepth(*s, q, 1), 2.0814f, 1e-5);
    EXPECT_NEAR(PseudoDepth(*s, q, 2), 94.2478f, 1e-4);
}

} // namespace
