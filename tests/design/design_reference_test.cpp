#include "design/candidates.h"
#include "design/design.h"

#include <gtest/gtest.h>

namespace {

struct TReference {
    int Electrodes;
    double Quality;
    double DipoleDipole; // of the same count
};

class DesignReference : public testing::TestWithParam<TReference> {};

// The qualities a plain one-at-a-time design reaches on these lines, and
// those of the dipole-dipole sequence of the same count.
TEST_P(DesignReference, ReachesTheReferenceQuality) {
    const TReference& r = GetParam();
    const TDesignResult result = Design(r.Electrodes, {});
    EXPECT_EQ(result.Quadripoles.size(), 2 * DipoleDipole(r.Electrodes, 6).size());
    EXPECT_NEAR(result.FinalQuality, r.Quality, 0.005 * r.Quality);
    EXPECT_NEAR(result.DipoleDipoleQuality, r.DipoleDipole, 5e-5);
}

INSTANTIATE_TEST_SUITE_P(Lines, DesignReference,
                         testing::Values(TReference{16, 0.8417, 0.6473},
                                         TReference{24, 0.7658, 0.5970},
                                         TReference{32, 0.7263, 0.5351},
                                         TReference{48, 0.6656, 0.4426}));

struct TGridReference {
    int Lines, PerLine;
    int Base;
    double BaseQuality, Quality;
};

class GridDesignReference : public testing::TestWithParam<TGridReference> {};

// The figures a plain one-at-a-time design reaches on these grids.
TEST_P(GridDesignReference, ReachesTheReferenceQuality) {
    const TGridReference& r = GetParam();
    const TDesignResult result = Design(GridSurvey(r.Lines, r.PerLine), {});
    ASSERT_EQ(result.Quadripoles.size(), 2u * r.Base);
    EXPECT_NEAR(result.BaseQuality, r.BaseQuality, 0.005 * r.BaseQuality);
    EXPECT_NEAR(result.FinalQuality, r.Quality, 0.005 * r.Quality);
}

INSTANTIATE_TEST_SUITE_P(Grids, GridDesignReference,
                         testing::Values(TGridReference{4, 4, 8, 0.1147, 0.2327},
                                         TGridReference{5, 5, 30, 0.2228, 0.4532},
                                         TGridReference{6, 8, 138, 0.2418, 0.4824}));

struct TNoiseReference {
    int Electrodes;
    double KNoise;
    double Quality;    // of the design weighed for the noise
    double Unweighted; // of the plain design, scored under the same weights
};

class NoiseWeightedReference : public testing::TestWithParam<TNoiseReference> {};

// Weighing the noise gives designs a weighted score the plain design does
// not reach.
TEST_P(NoiseWeightedReference, ReachesTheReferenceQuality) {
    const TNoiseReference& r = GetParam();
    TDesignOptions options;
    options.KNoise = r.KNoise;
    const TDesignResult weighted = Design(r.Electrodes, options);
    EXPECT_NEAR(weighted.FinalQuality, r.Quality, 0.005 * r.Quality);
    const TDesignResult plain = Design(r.Electrodes, {});
    EXPECT_NEAR(
        Score(LineSurvey(r.Electrodes), plain.Quadripoles, kDefaultLambda, kDefaultKMax, r.KNoise),
        r.Unweighted, 0.005 * r.Unweighted);
}

INSTANTIATE_TEST_SUITE_P(Lines, NoiseWeightedReference,
                         testing::Values(TNoiseReference{24, 400, 0.7225, 0.7061},
                                         TNoiseReference{24, 100, 0.6713, 0.6488},
                                         TNoiseReference{32, 400, 0.6647, 0.6516}));

} // namespace
