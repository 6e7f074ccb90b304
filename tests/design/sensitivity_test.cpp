#include "design/cell_sensitivity.h"
#include "design/sensitivity.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <stdexcept>

namespace {

TCell CellOf(const TDesignGrid& grid, int j) {
    return {grid.CellLeft(j), grid.CellRight(j), grid.CellTop(j), grid.CellBottom(j)};
}

TEST(PairIndex, NumbersThePairsInLexicographicOrder) {
    const int n = 6;
    int expected = 0;
    for (int c = 0; c < n; ++c)
        for (int p = c + 1; p < n; ++p) {
            EXPECT_EQ(PairIndex(c, p, n), expected) << c << "-" << p;
            EXPECT_EQ(PairIndex(p, c, n), expected) << p << "-" << c;
            ++expected;
        }
    EXPECT_EQ(expected, n * (n - 1) / 2);
    EXPECT_EQ(PairIndex(46, 47, 48), 48 * 47 / 2 - 1);
}

TEST(PairIndex, RefusesWhatIsNoPairOfTheLine) {
    struct TBad {
        int C, P, Electrodes;
    };
    for (const TBad bad : {TBad{3, 3, 6}, TBad{-1, 2, 6}, TBad{2, 6, 6}, TBad{0, 1, 1}})
        EXPECT_THROW(PairIndex(bad.C, bad.P, bad.Electrodes), std::invalid_argument)
            << bad.C << "-" << bad.P << " of " << bad.Electrodes;
}

// The matrix reuses one integral for every pair and cell in the same relative
// place: each entry must still be its own cell's integral.
TEST(PolePoleSensitivities, HoldsEachPairsIntegralOverEachCell) {
    const TDesignGrid grid = MakeDesignGrid(8);
    const Eigen::MatrixXd s = PolePoleSensitivities(grid);
    ASSERT_EQ(s.rows(), 28);
    ASSERT_EQ(s.cols(), grid.Cells());
    for (int c = 0; c < 8; ++c)
        for (int p = c + 1; p < 8; ++p) {
            const auto row = s.row(PairIndex(c, p, 8));
            const double largest = row.cwiseAbs().maxCoeff();
            for (int j = 0; j < grid.Cells(); ++j)
                EXPECT_NEAR(row(j), CellSensitivity(CellOf(grid, j), c, p), 1e-13 * largest)
                    << "pair " << c << "-" << p << ", cell " << j;
        }
}

// Every value within 1e-9 of its row's largest, against each cell cut 3 x 3
// with rules sized for errors a hundred times smaller: on neighbours at the
// end and in the middle of the line, where the cells touching them dominate,
// and on the longest and a middling pair.
TEST(PolePoleSensitivities, MeetsItsAccuracyAgainstAFinerReference) {
    const int n = 24;
    const TDesignGrid grid = MakeDesignGrid(n);
    const Eigen::MatrixXd s = PolePoleSensitivities(grid);
    struct TPair {
        int C, P;
    };
    for (const TPair pair : {TPair{0, 1}, TPair{11, 12}, TPair{0, 23}, TPair{5, 9}}) {
        const auto row = s.row(PairIndex(pair.C, pair.P, n));
        double worst = 0;
        for (int j = 0; j < grid.Cells(); ++j) {
            const double reference = CellSensitivity(CellOf(grid, j), pair.C, pair.P, {1e-16, 3});
            worst = std::max(worst, std::abs(row(j) - reference));
        }
        const double largest = row.cwiseAbs().maxCoeff();
        EXPECT_LE(worst, 1e-9 * largest) << pair.C << "-" << pair.P;
        RecordProperty("Error" + std::to_string(pair.C) + "_" + std::to_string(pair.P),
                       std::to_string(worst / largest));
    }
}

// Mirroring the line maps electrode e onto n-1-e and column i onto
// Columns-1-i: the pair (c, p) sees the cells as (n-1-p, n-1-c) sees their
// mirror images.
TEST(PolePoleSensitivities, AreMirroredWithTheLine) {
    const int n = 16;
    const TDesignGrid grid = MakeDesignGrid(n);
    const Eigen::MatrixXd s = PolePoleSensitivities(grid);
    for (int c = 0; c < n; ++c)
        for (int p = c + 1; p < n; ++p) {
            const auto row = s.row(PairIndex(c, p, n));
            const auto mirror = s.row(PairIndex(n - 1 - p, n - 1 - c, n));
            const double largest = row.cwiseAbs().maxCoeff();
            for (int j = 0; j < grid.Cells(); ++j) {
                const int i = j % grid.Columns;
                const int mirrored = j - i + grid.Columns - 1 - i;
                ASSERT_NEAR(row(j), mirror(mirrored), 1e-13 * largest)
                    << "pair " << c << "-" << p << ", cell " << j;
            }
        }
}

// The grid holds part of the half-space, over which a pair sums to
// 1/(2 pi L): a pair in the middle of a longer line sums to more, and
// always to less than the whole.
TEST(PolePoleSensitivities, SumTowardsThePolePoleResistanceAsTheLineGrows) {
    for (const int length : {1, 3}) {
        const double whole = 1 / (2 * std::numbers::pi * length);
        double previous = -1;
        for (const int n : {16, 24, 32, 48}) {
            const TDesignGrid grid = MakeDesignGrid(n);
            const int c = n / 2 - 1;
            double sum = 0;
            for (int j = 0; j < grid.Cells(); ++j)
                sum += CellSensitivity(CellOf(grid, j), c, c + length);
            EXPECT_LT(sum, whole) << "length " << length << ", " << n << " electrodes";
            EXPECT_GT(sum, previous) << "length " << length << ", " << n << " electrodes";
            previous = sum;
        }
        EXPECT_GT(previous, 0.8 * whole) << "length " << length;
    }
}

} // namespace
