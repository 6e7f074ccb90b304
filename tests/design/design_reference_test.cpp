#include "design/candidates.h"
#include "design/design.h"

#include <gtest/gtest.h>

namespace {

struct TReference {
    int Electrodes;
    double Quality;
};

class DesignReference : public testing::TestWithParam<TReference> {};

// Published figures of the plain one-at-a-time design under the same rules.
TEST_P(DesignReference, ReachesTheReferenceQuality) {
    const TReference& r = GetParam();
    const TDesignResult result = Design(r.Electrodes, {});
    EXPECT_EQ(result.Quadripoles.size(), 2 * DipoleDipole(r.Electrodes, 6).size());
    EXPECT_NEAR(result.FinalQuality, r.Quality, 0.005 * r.Quality);
}

INSTANTIATE_TEST_SUITE_P(Lines, DesignReference,
                         testing::Values(TReference{16, 0.8417}, TReference{24, 0.7658},
                                         TReference{32, 0.7263}, TReference{48, 0.6656}));

} // namespace
