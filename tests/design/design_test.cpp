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

TEST(Design, CancelStopsAtTheNextStep) {
    int calls = 0;
    const TDesignResult result = Design(16, {}, [&](int, int) { return ++calls < 5; });
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(calls, 5);
    EXPECT_LT(result.Quadripoles.size(), DipoleDipole(16, 6).size() + 5);
    calls = 0;
    EXPECT_TRUE(Design(48, {}, [&](int, int) { return ++calls < 1; }).Cancelled);
}

TEST(Design, RejectsWhatIsNotAQuadripoleOfTheLine) {
    EXPECT_THROW(Design(3, {}), std::invalid_argument);
    EXPECT_THROW(Score(10, {{0, 1, 2, 10}}), std::invalid_argument);
    EXPECT_THROW(Score(10, {{0, 1, 1, 2}}), std::invalid_argument);
    EXPECT_THROW(Score(10, {{-1, 1, 2, 3}}), std::invalid_argument);
    TDesignOptions options;
    options.Base = {{0, 0, 2, 3}};
    EXPECT_THROW(Design(10, options), std::invalid_argument);
}

} // namespace
