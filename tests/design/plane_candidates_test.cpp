/*
 * Checks the candidate quadripoles of electrodes laid out on a plane in three ways: against fixed
 * counts, against the one-line candidates when the plane has a single line, and through the plane
 * geometric factor, which must be reciprocal, mirror symmetric and zero on a square's diagonals.
 * Each test builds its electrodes with GridElectrodes and passes kDefaultKMax as the limit on the
 * factor.
 */
#include "design/candidates.h"
#include "design/plane_candidates.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

// Kept is the number of candidates PlaneCandidates must return; All is the number before any are
// left out.
struct TCountCase {
    const char* Name;
    int Lines, PerLine;
    size_t Kept, All;
};

} // namespace

// Every four of n electrodes in three partitions; symmetric squares (G = 0)
// and readings noisier than 720 pi are left out.
TEST(PlaneCandidates, KeepTheCountsOfTheContract) {
    const TCountCase cases[] = {
        {"4x4", 4, 4, 5266, 5460},
        {"5x5", 5, 5, 37024, 37950},
        {"6 lines of 8", 6, 8, 575085, 583740},
    };
    for (const TCountCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int n = c.Lines * c.PerLine;
        // Each set of four electrodes splits into two pairs in three ways, so All is C(n,4) times
        // 3. For 4x4 that is 16*15*14*13/24 = 1820, times 3 = 5460. The product is taken in
        // size_t, and four consecutive integers always divide by 24 exactly.
        EXPECT_EQ(size_t(n) * (n - 1) * (n - 2) * (n - 3) / 24 * 3, c.All);
        EXPECT_EQ(PlaneCandidates(GridElectrodes(c.Lines, c.PerLine, 1), kDefaultKMax).size(),
                  c.Kept);
    }
}

TEST(PlaneCandidates, OfOneLineAreTheLinesCandidates) {
    for (int electrodes : {4, 7, 12})
        EXPECT_EQ(PlaneCandidates(GridElectrodes(1, electrodes, 1), kDefaultKMax),
                  Candidates(electrodes))
            << electrodes;
}

TEST(PlaneFactor, IsReciprocalAndMirrorSymmetricAndZeroOnASquare) {
    const std::vector<TPlanePoint> grid = GridElectrodes(3, 4, 1.5);
    // A mirror image in x: ix -> 3 - ix keeps the line.
    const auto mirror = [](int e) { return e / 4 * 4 + (3 - e % 4); };
    for (const TDesignQuadripole& q : PlaneCandidates(grid, kDefaultKMax)) {
        const double k = PlaneFactor(grid, q).K();
        EXPECT_DOUBLE_EQ(PlaneFactor(grid, RolesSwapped(q)).K(), k);
        EXPECT_DOUBLE_EQ(
            PlaneFactor(grid, {mirror(q.A), mirror(q.B), mirror(q.M), mirror(q.N)}).K(), k);
    }
    const std::vector<TPlanePoint> square = GridElectrodes(2, 2, 1);
    EXPECT_TRUE(PlaneFactor(square, {0, 3, 1, 2}).Zero); // the diagonals: all four at 1
    EXPECT_FALSE(PlaneFactor(square, {0, 1, 2, 3}).Zero);
    EXPECT_NEAR(PlaneFactor(square, {0, 1, 2, 3}).K(), 2 * std::numbers::pi / (2 - std::sqrt(2.0)),
                1e-12);
}
