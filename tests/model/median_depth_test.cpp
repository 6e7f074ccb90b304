#include "model/median_depth.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

using TQ = TSurfaceQuadripole;
constexpr std::nullopt_t kRemote = std::nullopt;

struct TKnownDepth {
    std::string name;
    TQ quadripole; // a = 1
    double depth;  // published median depth over a, three decimals
};

// The published table of median depths of investigation (homogeneous
// half-space, a = 1). Pole-pole is exact: sqrt(3) / 2.
const std::vector<TKnownDepth> kKnownDepths = {
    {"dipole_dipole_n1", {0, 1, 2, 3}, 0.416},
    {"dipole_dipole_n2", {0, 1, 3, 4}, 0.697},
    {"dipole_dipole_n3", {0, 1, 4, 5}, 0.962},
    {"dipole_dipole_n4", {0, 1, 5, 6}, 1.220},
    {"dipole_dipole_n5", {0, 1, 6, 7}, 1.476},
    {"dipole_dipole_n6", {0, 1, 7, 8}, 1.730},
    {"dipole_dipole_n8", {0, 1, 9, 10}, 2.236},
    {"wenner", {0, 3, 1, 2}, 0.519},
    {"pole_dipole_n1", {kRemote, 0, 1, 2}, 0.519},
    {"pole_dipole_n3", {kRemote, 0, 3, 4}, 1.318},
    {"wenner_schlumberger_n2", {0, 5, 2, 3}, 0.925},
    {"pole_pole", {kRemote, 0, kRemote, 1}, 0.8660254037844386},
};

class KnownMedianDepth : public testing::TestWithParam<TKnownDepth> {};

TEST_P(KnownMedianDepth, MatchesThePublishedValue) {
    EXPECT_NEAR(MedianDepth(GetParam().quadripole), GetParam().depth, 5e-4);
}

INSTANTIATE_TEST_SUITE_P(Arrays, KnownMedianDepth, testing::ValuesIn(kKnownDepths),
                         [](const auto& info) { return info.param.name; });

TEST(MedianDepth, TheWholeSensitivityLiesBetweenTheSurfaceAndInfinity) {
    for (const TKnownDepth& known : kKnownDepths) {
        SCOPED_TRACE(known.name);
        EXPECT_DOUBLE_EQ(SensitivityAbove(known.quadripole, 0.0), 0.0);
        EXPECT_NEAR(SensitivityAbove(known.quadripole, 1e7), 1.0, 1e-6);
        EXPECT_NEAR(SensitivityAbove(known.quadripole, MedianDepth(known.quadripole)), 0.5, 1e-9);
    }
}

// Reciprocity: swapping current and potential dipoles, or both pairs'
// order, measures the same thing; the depth scales with the line and does
// not move with it.
TEST(MedianDepth, FollowsReciprocityScaleAndShift) {
    const TQ q = {0, 2, 5, 9};
    const double depth = MedianDepth(q);
    EXPECT_NEAR(MedianDepth({5, 9, 0, 2}), depth, 1e-9);
    EXPECT_NEAR(MedianDepth({2, 0, 9, 5}), depth, 1e-9);
    EXPECT_NEAR(MedianDepth({2.5 * 0, 2.5 * 2, 2.5 * 5, 2.5 * 9}), 2.5 * depth, 1e-9);
    EXPECT_NEAR(MedianDepth({100, 102, 105, 109}), depth, 1e-9);
}

TEST(MedianDepth, IsZeroWithoutSensitivity) {
    // M on N: every pair term cancels, G = 0.
    EXPECT_EQ(MedianDepth({0, 1, 3, 3}), 0.0);
    EXPECT_EQ(MedianDepth(TQ{kRemote, kRemote, kRemote, kRemote}), 0.0);
}

// The same electrodes anywhere on the ground: turned about a point and
// moved, the distances between them, and so the depth, stay.
struct TGroundMove {
    double angle; // radians
    double dx, dy;

    std::optional<TGroundPoint> operator()(const std::optional<TGroundPoint>& p) const {
        if (!p) return std::nullopt;
        return TGroundPoint{std::cos(angle) * p->X - std::sin(angle) * p->Y + dx,
                            std::sin(angle) * p->X + std::cos(angle) * p->Y + dy};
    }
    TGroundQuadripole operator()(const TGroundQuadripole& q) const {
        return {(*this)(q.A), (*this)(q.B), (*this)(q.M), (*this)(q.N)};
    }
};

const TGroundMove kMoves[] = {
    {0, 0, 0},    {std::numbers::pi / 2, 0, 0},      {0.3, 100, -40},
    {2.5, -7, 3}, {-std::numbers::pi / 4, 1e3, 2e3}, {std::numbers::pi, 0.5, 0.5},
};

std::optional<TGroundPoint> AlongX(const std::optional<double>& x) {
    if (!x) return std::nullopt;
    return TGroundPoint{*x, 0};
}

TEST(MedianDepthOnTheGround, IsTheLinesDepthForElectrodesOnAnyStraightLine) {
    for (const TKnownDepth& known : kKnownDepths) {
        const TQ& line = known.quadripole;
        const TGroundQuadripole laid{AlongX(line.A), AlongX(line.B), AlongX(line.M),
                                     AlongX(line.N)};
        EXPECT_EQ(MedianDepth(laid), MedianDepth(line)) << known.name;
        for (const TGroundMove& move : kMoves) {
            SCOPED_TRACE(known.name + " turned by " + std::to_string(move.angle));
            EXPECT_NEAR(MedianDepth(move(laid)), MedianDepth(line), 1e-9);
            EXPECT_NEAR(SensitivityAbove(move(laid), 1.0), SensitivityAbove(line, 1.0), 1e-9);
        }
    }
}

// Electrodes off one line: between two lines 2 apart, in line and
// diagonal, and a pole-dipole with its dipole across.
const TGroundQuadripole kOffLine[] = {
    {TGroundPoint{0, 0}, TGroundPoint{1, 0}, TGroundPoint{0, 2}, TGroundPoint{1, 2}},
    {TGroundPoint{0, 0}, TGroundPoint{1, 0}, TGroundPoint{2, 2}, TGroundPoint{3, 2}},
    {std::nullopt, TGroundPoint{0, 0}, TGroundPoint{1, 1}, TGroundPoint{1, 2}},
};

TEST(MedianDepthOnTheGround, DoesNotMoveWithTheGroundOrSwappedDipoles) {
    for (const TGroundQuadripole& q : kOffLine) {
        const double depth = MedianDepth(q);
        EXPECT_GT(depth, 0.0);
        EXPECT_NEAR(SensitivityAbove(q, depth), 0.5, 1e-9);
        EXPECT_NEAR(MedianDepth(TGroundQuadripole{q.M, q.N, q.A, q.B}), depth, 1e-9);
        for (const TGroundMove& move : kMoves)
            EXPECT_NEAR(MedianDepth(move(q)), depth, 1e-9 * depth) << move.angle;
    }
}

// A shape met again, moved by whole metres (the distances stay exact), is
// not solved again and has the depth a solve gives it.
TEST(MedianDepthOnTheGround, RememberedDepthsAreTheSolvedOnes) {
    TMedianDepths depths;
    for (int pass = 0; pass < 2; ++pass)
        for (const TGroundQuadripole& q : kOffLine)
            for (const TGroundMove& move : {TGroundMove{0, 0, 0}, TGroundMove{0, 37, -12}}) {
                EXPECT_EQ(depths(move(q)), MedianDepth(move(q)));
                EXPECT_EQ(depths(move(q)), depths(q));
            }
    EXPECT_EQ(depths(TGroundQuadripole{}), 0.0);
}

TEST(MedianDepthOnTheGround, GrowsAsTheDipolesMoveApartAcross) {
    double previous = 0;
    for (double apart : {1.0, 2.0, 4.0, 8.0}) {
        const double depth =
            MedianDepth(TGroundQuadripole{TGroundPoint{0, 0}, TGroundPoint{1, 0},
                                          TGroundPoint{0, apart}, TGroundPoint{1, apart}});
        EXPECT_GT(depth, previous) << apart;
        previous = depth;
    }
}

TEST(MedianDepthOnTheGround, IsZeroWithoutSensitivity) {
    // M and N each as far from A as from B: G = 0.
    EXPECT_EQ(MedianDepth(TGroundQuadripole{TGroundPoint{0, 0}, TGroundPoint{2, 0},
                                            TGroundPoint{1, 1}, TGroundPoint{1, -1}}),
              0.0);
}

} // namespace
