#include "design/candidates.h"
#include "design/design.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(Design, GrowsTheDipoleDipoleBaseToTwiceItsSize) {
    const TDesignResult result = Design(16, {});
    const std::vector<TDesignQuadripole> base = DipoleDipole(16, 6);
    ASSERT_EQ(result.Quadripoles.size(), 2 * base.size());
    EXPECT_TRUE(std::equal(base.begin(), base.end(), result.Quadripoles.begin()));
    EXPECT_FALSE(result.Cancelled);
    // The reference design of this line reaches 0.8417.
    EXPECT_NEAR(result.FinalQuality, 0.8417, 0.005 * 0.8417);
    EXPECT_NEAR(result.BaseQuality, Score(16, base), 1e-12);
    EXPECT_NEAR(result.FinalQuality, Score(16, result.Quadripoles), 1e-12);
    // Its reference dipole-dipole of the same count: 0.6473.
    EXPECT_NEAR(result.DipoleDipoleQuality, 0.6473, 5e-5);
    EXPECT_NEAR(result.DipoleDipoleQuality,
                Score(16, DipoleDipoleOfCount(16, result.Quadripoles.size())), 1e-12);
}

TEST(Design, TakesItsOwnBaseTargetAndLimits) {
    TDesignOptions options;
    options.Base = {{3, 4, 6, 5}, {8, 7, 10, 11}};
    options.Target = 12;
    options.MaxInjections = 3;
    options.RoleSwap = true;
    const TDesignResult result = Design(14, options);
    ASSERT_EQ(result.Quadripoles.size(), 12u);
    EXPECT_EQ(result.Quadripoles[0], (TDesignQuadripole{3, 4, 6, 5}));
    std::set<std::pair<int, int>> pairs;
    for (const TDesignQuadripole& q : result.Quadripoles)
        pairs.insert(std::minmax(q.A, q.B));
    EXPECT_LE(pairs.size(), 3u);
    EXPECT_GT(result.FinalQuality, result.BaseQuality);
}

// The preparation reports (0, additions) between its stages, then each
// addition is reported; the first false ends the design.
TEST(Design, CancelStopsAtTheNextReport) {
    const size_t base = DipoleDipole(16, 6).size();
    for (const int allowed : {0, 1, 2, 3, 4, 5, 8}) {
        int calls = 0;
        const TDesignResult result = Design(16, {}, [&](int done, int total) {
            EXPECT_EQ(total, static_cast<int>(base));
            EXPECT_LE(done, std::max(0, calls - 4));
            return calls++ < allowed;
        });
        EXPECT_TRUE(result.Cancelled);
        EXPECT_EQ(calls, allowed + 1);
        EXPECT_LE(result.Quadripoles.size(), base + std::max(0, allowed - 4));
    }
}

TEST(Design, RejectsWhatIsNotAQuadripoleOfTheLine) {
    EXPECT_THROW(Design(3, {}), std::invalid_argument);
    EXPECT_THROW(Score(10, {{0, 1, 2, 10}}), std::invalid_argument);
    EXPECT_THROW(Score(10, {{0, 1, 1, 2}}), std::invalid_argument);
    EXPECT_THROW(Score(10, {{-1, 1, 2, 3}}), std::invalid_argument);
    TDesignOptions options;
    options.Base = {{0, 0, 2, 3}};
    EXPECT_THROW(Design(10, options), std::invalid_argument);
    EXPECT_THROW(Score(10, {{0, 1, 2, 3}}, 0.0), std::invalid_argument);
    EXPECT_THROW(Score(10, {{0, 1, 2, 3}}, 1e-3, -1.0), std::invalid_argument);
    EXPECT_THROW(Score(10, {{0, 1, 2, 3}}, 1e-3, 1.0), std::invalid_argument); // no candidate
}

TEST(Score, OfNoReadingIsZero) {
    EXPECT_EQ(Score(10, {}), 0.0);
}

} // namespace
