#include "design/candidates.h"
#include "design/design.h"
#include "design/design_notes.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

// The greedy counts by current pairs; a count of the whole set that says
// more makes the last additions give way, and the design says why it holds
// fewer readings than asked.
TEST(Design, DropsTheLastAdditionsWhenTheWholeSetOverrunsTheBudget) {
    // Nothing for the readings of one pair, one injection a reading for more.
    struct TWholeSetCounts : TInjectionCounter {
        int Count(const std::vector<TDesignQuadripole>& r) const override {
            return CurrentPairCount(r) > 1 ? int(r.size()) : 0;
        }
    };
    const size_t base = DipoleDipole(12, 6).size();
    TDesignOptions options;
    options.Target = static_cast<int>(base) + 10;
    options.InjectionBudget = static_cast<int>(base) + 4;
    options.Counter = std::make_shared<TWholeSetCounts>();
    const TDesignResult result = Design(12, options);
    ASSERT_EQ(result.Quadripoles.size(), base + 4);
    EXPECT_EQ(result.Dropped, 6);
    EXPECT_EQ(result.Injections, options.InjectionBudget);
    EXPECT_EQ(result.Limit, TGreedyLimit::InjectionBudget);
    EXPECT_EQ(ShortfallNote(result, options, 4),
              std::to_string(base + 4) + " readings made of the " + std::to_string(base + 10) +
                  " asked: every other reading would take the design past the " +
                  std::to_string(base + 4) + " injections on 4 channels of the budget");
    EXPECT_NEAR(result.FinalQuality, Score(12, result.Quadripoles), 1e-12);
}

// What a design cannot do as asked is said before it runs and after.
TEST(DesignNotes, SayWhatTheDesignCannotDoAsAsked) {
    TDesignOptions options;
    options.Base = {{0, 1, 2, 3}, {0, 1, 10, 11}, {4, 5, 6, 7}, {6, 7, 8, 9}};
    options.MaxInjections = 2;
    const std::vector<std::string> notes = BaseNotes(LineSurvey(12), options);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], "the base injects on 3 current pairs, more than the 2 allowed: it is kept "
                        "whole, and the design adds readings on those pairs only");
    EXPECT_EQ(notes[1], "the base holds 1 reading with a geometric factor |K| above the largest "
                        "allowed (2261.9468): it is kept, and the quality may then pass 1");
    EXPECT_TRUE(BaseNotes(LineSurvey(12), {}).empty());

    options.Target = 300;
    const TDesignResult result = Design(12, options);
    EXPECT_EQ(result.Limit, TGreedyLimit::CurrentPairs);
    EXPECT_EQ(CurrentPairCount(result.Quadripoles), 3);
    EXPECT_EQ(ShortfallNote(result, options, 1),
              std::to_string(result.Quadripoles.size()) +
                  " readings made of the 300 asked: every other reading needs a current pair "
                  "beyond the 2 allowed");
}

// Without a noise weight, or with one so large that every weight is 1, the
// design is the same; a real weight turns the additions to smaller |K| and
// the score under it is the design's own.
TEST(Design, WeighsTheNoiseOnlyWhenAsked) {
    const TDesignResult plain = Design(16, {});
    TDesignOptions options;
    options.KNoise = 1e300;
    EXPECT_EQ(Design(16, options).Quadripoles, plain.Quadripoles);
    options.KNoise = 100;
    const TDesignResult weighted = Design(16, options);
    EXPECT_NEAR(weighted.FinalQuality,
                Score(LineSurvey(16), weighted.Quadripoles, kDefaultLambda, kDefaultKMax, 100),
                1e-12);
    const auto medianK = [](const TDesignResult& result) {
        std::vector<double> k;
        for (size_t i = result.Quadripoles.size() / 2; i < result.Quadripoles.size(); ++i)
            k.push_back(std::abs(GeometricFactor(result.Quadripoles[i])));
        std::ranges::sort(k);
        return k[k.size() / 2];
    };
    EXPECT_LT(medianK(weighted), medianK(plain));
}

TEST(Score, OfNoReadingIsZero) {
    EXPECT_EQ(Score(10, {}), 0.0);
}

} // namespace
