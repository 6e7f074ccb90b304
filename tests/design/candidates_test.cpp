/*
 * Checks Candidates, which lists the quadripoles on a line of electrodes whose geometric factor
 * stays within a limit (kDefaultKMax unless one is passed). Also checks DipoleDipole, which lists
 * arrays of two adjacent pairs for each separation up to the given largest.
 */
#include "design/candidates.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace {

struct TCountCase {
    int Electrodes;
    size_t Kept;
};

class CandidateCounts : public testing::TestWithParam<TCountCase> {};

// The list must strictly increase by (A, B, M, N), so it is sorted and holds no duplicates. Each
// entry keeps A below B and M, M below N, and N on the line, with |K| within the limit up to a
// 1e-12 relative slack for rounding.
TEST_P(CandidateCounts, KeepsThePartitionsUpToTheLargestFactor) {
    const TCountCase& c = GetParam();
    const std::vector<TDesignQuadripole> all = Candidates(c.Electrodes);
    EXPECT_EQ(all.size(), c.Kept);
    const auto key = [](const TDesignQuadripole& q) { return std::tie(q.A, q.B, q.M, q.N); };
    EXPECT_TRUE(std::adjacent_find(all.begin(), all.end(), [&](const auto& l, const auto& r) {
                    return !(key(l) < key(r));
                }) == all.end());
    for (const TDesignQuadripole& q : all) {
        ASSERT_TRUE(q.A < q.B && q.A < q.M && q.M < q.N && q.N < c.Electrodes);
        ASSERT_LE(std::abs(GeometricFactor(q)), kDefaultKMax * (1 + 1e-12));
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, CandidateCounts,
                         testing::Values(TCountCase{16, 5433}, TCountCase{24, 31381},
                                         TCountCase{32, 105186}, TCountCase{48, 559631}));

// On 12 electrodes, dipole-dipole at separation 8 is kept and separation 9 is dropped by the
// default limit.
TEST(Candidates, KeepDipoleDipoleEightAndDropNine) {
    const std::vector<TDesignQuadripole> all = Candidates(12);
    const auto has = [&](TDesignQuadripole q) {
        return std::find(all.begin(), all.end(), q) != all.end();
    };
    EXPECT_TRUE(has({0, 1, 9, 10}));
    EXPECT_TRUE(has({1, 2, 10, 11}));
    EXPECT_FALSE(has({0, 1, 10, 11}));
    EXPECT_TRUE(has({0, 11, 5, 6})); // a wide Schlumberger reads well
}

// Any four electrodes split three ways into a current and a potential pair, so n = 9 gives C(9,4)
// = 126 times 3, that is 378.
TEST(Candidates, WithoutALimitHoldThreePartitionsOfEveryFour) {
    const int n = 9;
    EXPECT_EQ(Candidates(n, 1e300).size(),
              static_cast<size_t>(n * (n - 1) * (n - 2) * (n - 3) / 8));
}

TEST(DipoleDipole, CoversTheLineForEachSeparation) {
    EXPECT_EQ(DipoleDipole(48, 6).size(), 255u);
    const std::vector<TDesignQuadripole> dd = DipoleDipole(10, 6);
    EXPECT_EQ(dd.size(), 7u + 6 + 5 + 4 + 3 + 2);
    EXPECT_EQ(dd.front(), (TDesignQuadripole{0, 1, 2, 3}));
    EXPECT_EQ(dd.back(), (TDesignQuadripole{1, 2, 8, 9}));
}

} // namespace
