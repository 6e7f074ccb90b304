/*
 * Checks the fast resolution routines against dense computation on short lines built by
 * TSmallLine. It covers the smoothing matrix's structure, the normal matrix assembled from
 * pole-pair rows against J^T J, and the resolution diagonal against the dense resolution. It also
 * checks that the trace never falls as a row is added, and that the full candidate set scores one.
 */
#include "design/design.h"
#include "design/resolution.h"
#include "small_line.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// Turns a set of quadripoles into the pole-pair rows NormalMatrix takes, for a line of the given
// number of electrodes.
std::vector<TPairRow> PairRows(const std::vector<TDesignQuadripole>& set, int electrodes) {
    std::vector<TPairRow> rows;
    for (const TDesignQuadripole& q : set)
        rows.push_back(PairRow(q, electrodes));
    return rows;
}

TEST(SmoothingMatrix, PenalisesEachAdjacentPairOnce) {
    TDesignGrid grid = MakeDesignGrid(4); // 6 columns
    // Three layers of 6 columns give 18 cells, numbered layer by layer, so cell 7 is column 1 of
    // the middle layer.
    grid.Layers = 3;
    grid.LayerBottoms = {0.5, 1.05, 1.655};
    const Eigen::MatrixXd c = SmoothingMatrix(grid);
    ASSERT_EQ(c.rows(), 18);
    EXPECT_LT(c.rowwise().sum().cwiseAbs().maxCoeff(), 1e-15);
    EXPECT_TRUE(c.isApprox(c.transpose()));
    EXPECT_EQ(c(0, 0), 2);   // corner
    EXPECT_EQ(c(1, 1), 3);   // top edge
    EXPECT_EQ(c(7, 7), 4);   // inside
    EXPECT_EQ(c(7, 8), -1);  // right neighbour
    EXPECT_EQ(c(7, 13), -1); // neighbour below
    EXPECT_EQ(c(7, 14), 0);  // diagonal neighbour
    // Cell 5 ends the top layer and cell 6 starts the next one, so they are not neighbours.
    EXPECT_EQ(c(5, 6), 0);   // end of one layer, start of the next
    // The count is 18 diagonal entries plus two per neighbouring pair: 5 pairs in each of 3 layers
    // and 6 pairs across each of 2 layer boundaries, 72 in all.
    EXPECT_EQ((c.array() != 0).count(), 18 + 2 * (3 * 5 + 2 * 6));
}

TEST(NormalMatrix, SumsRowsByPolePairsAsByDenseRows) {
    const TSmallLine line(9);
    const std::vector<TDesignQuadripole>& all = line.Problem.Candidates;
    const std::vector<TDesignQuadripole> few(all.begin(), all.begin() + 20);
    // Both the full candidate set and its first 20 must give the same matrix as J^T J.
    for (const auto& set : {all, few}) {
        const Eigen::MatrixXd j = line.Rows(set);
        const Eigen::MatrixXd direct = j.transpose() * j;
        EXPECT_TRUE(NormalMatrix(line.S, PairRows(set, 9)).isApprox(direct, 1e-12));
    }
}

TEST(ResolutionDiagonal, MatchesTheDenseResolution) {
    const TSmallLine line(10);
    for (const auto& set : {DipoleDipole(10, 6), line.Problem.Candidates}) {
        const Eigen::MatrixXd j = line.Rows(set);
        const Eigen::VectorXd fast =
            ResolutionDiagonal(j.transpose() * j, line.Smoothing, line.Lambda);
        EXPECT_LT((fast - line.Resolution(j).diagonal()).cwiseAbs().maxCoeff(), 1e-10);
    }
}

// Adding a row can lower some R_jj (dR_jj = lambda z_j (C z)_j / (1 + g.z)
// may be negative); what never falls is their sum, lambda z^T C z / (1 + g.z).
TEST(ResolutionDiagonal, TraceNeverFallsWhenARowIsAdded) {
    const TSmallLine line(8);
    const Eigen::MatrixXd base = line.Rows(DipoleDipole(8, 2));
    const double before = line.Resolution(base).trace();
    // Each candidate is appended on its own, as one dense row, to the same base.
    for (const TDesignQuadripole& q : line.Problem.Candidates) {
        Eigen::MatrixXd j(base.rows() + 1, base.cols());
        j << base, JacobianRow(line.S, q, 8).transpose();
        // The 1e-12 slack allows for rounding in the dense inverses.
        EXPECT_GE(line.Resolution(j).trace(), before - 1e-12);
    }
}

TEST(Score, IsOneForEveryCandidateInAnyOrderAndArrangement) {
    const int n = 10;
    std::vector<TDesignQuadripole> all = Candidates(n);
    // A fixed seed keeps the shuffle the same on every run.
    std::mt19937 random(7);
    std::shuffle(all.begin(), all.end(), random);
    for (size_t i = 0; i < all.size(); i += 3)
        all[i] = {all[i].N, all[i].M, all[i].B, all[i].A};
    EXPECT_NEAR(Score(n, all), 1.0, 1e-9);
}

} // namespace
