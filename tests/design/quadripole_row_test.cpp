#include "design/quadripole_row.h"
#include "design/sensitivity.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One "cell" holding the whole half-space: the pole-pole transfer resistances.
Eigen::MatrixXd WholeHalfSpace(int electrodes) {
    Eigen::MatrixXd s(electrodes * (electrodes - 1) / 2, 1);
    for (int c = 0; c < electrodes; ++c)
        for (int p = c + 1; p < electrodes; ++p)
            s(PairIndex(c, p, electrodes), 0) = 1 / (2 * M_PI * (p - c));
    return s;
}

const std::vector<TDesignQuadripole> kArrays = {
    {0, 1, 2, 3},   // dipole-dipole n = 1
    {0, 1, 9, 10},  // dipole-dipole n = 8
    {0, 3, 1, 2},   // Wenner
    {2, 9, 5, 6},   // Schlumberger
    {0, 11, 4, 6},  // gradient
    {7, 4, 10, 1},  // any order
    {11, 10, 0, 1}, // potential pair left of the current pair
};

TEST(JacobianRow, SumsToOneOverTheWholeHalfSpace) {
    const Eigen::MatrixXd s = WholeHalfSpace(12);
    for (const TDesignQuadripole& q : kArrays)
        EXPECT_NEAR(JacobianRow(s, q, 12).sum(), 1.0, 1e-12) << q.A << q.B << q.M << q.N;
}

TEST(JacobianRow, DependsOnlyOnThePartition) {
    const TDesignGrid grid = MakeDesignGrid(12);
    const Eigen::MatrixXd s = PolePoleSensitivities(grid);
    for (const TDesignQuadripole& q : kArrays) {
        const Eigen::VectorXd row = JacobianRow(s, q, 12);
        const double scale = row.cwiseAbs().maxCoeff();
        // Swapping the pairs, or the order within both pairs, keeps the row.
        for (const TDesignQuadripole& same :
             {TDesignQuadripole{q.M, q.N, q.A, q.B}, TDesignQuadripole{q.B, q.A, q.N, q.M},
              TDesignQuadripole{q.N, q.M, q.B, q.A}})
            EXPECT_LT((JacobianRow(s, same, 12) - row).cwiseAbs().maxCoeff(), 1e-12 * scale);
        // Swapping within one pair only turns the reading's sign, and K's with it.
        EXPECT_LT((JacobianRow(s, {q.B, q.A, q.M, q.N}, 12) - row).cwiseAbs().maxCoeff(),
                  1e-12 * scale);
        EXPECT_DOUBLE_EQ(GeometricFactor({q.B, q.A, q.M, q.N}), -GeometricFactor(q));
        EXPECT_EQ(Canonical({q.N, q.M, q.B, q.A}), Canonical(q));
    }
}

TEST(GeometricFactor, MatchesTheKnownArrays) {
    EXPECT_NEAR(std::abs(GeometricFactor({0, 1, 9, 10})), 720 * M_PI, 1e-9);
    EXPECT_NEAR(std::abs(GeometricFactor({0, 1, 2, 3})), 6 * M_PI, 1e-12);
    EXPECT_NEAR(GeometricFactor({0, 3, 1, 2}), 2 * M_PI, 1e-12); // Wenner a = 1
    EXPECT_NEAR(GeometricFactor({20, 23, 21, 22}), 2 * M_PI, 1e-12);
}

TEST(JacobianRow, OnTheGridSumsNearOneForShallowArraysOnly) {
    const int n = 24;
    const Eigen::MatrixXd s = PolePoleSensitivities(MakeDesignGrid(n));
    // The grid stops at a fifth of the line's length and at its ends; what
    // lies beyond is mostly positive, except the negative lobes of a
    // dipole-dipole, whose row may then sum slightly above one.
    const double shallow = JacobianRow(s, {10, 11, 12, 13}, n).sum();
    const double wenner = JacobianRow(s, {9, 12, 10, 11}, n).sum();
    const double deep = JacobianRow(s, {0, 23, 11, 12}, n).sum();
    EXPECT_NEAR(shallow, 1.0, 0.01);
    EXPECT_NEAR(wenner, 1.0, 0.01);
    EXPECT_LT(deep, 0.9);
}

} // namespace
