#include "planning/design_noise.h"
#include "support/line_record.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TDesignQuadripole DipoleDipole(int n) {
    return {0, 1, n + 1, n + 2};
}

// With a floor of 1 mV, 100 ohm m and 100 mA a reading is weak beyond |K|
// = 1000 m: dipole-dipole n = 6 (K = 336 pi a) at a = 1 m, n = 5 (210 pi a)
// only at a = 2 m.
TEST(LaidDesignSignals, CountsWithTheFactorOfTheSpacingLaid) {
    const std::vector<TDesignQuadripole> design = {DipoleDipole(5), DipoleDipole(6),
                                                   DipoleDipole(8)};
    TSiteModel site;
    site.NoiseFloorMv = 1;
    const std::unique_ptr<TSequence> start = RecordOnLine(24, 1.0f);
    const struct {
        float A;
        int Weak;
    } cases[] = {{1, 2}, {2, 3}};
    for (const auto& c : cases) {
        const std::optional<TSignalSummary> signals =
            LaidDesignSignals({1, 12, c.A}, design, *start, site);
        ASSERT_TRUE(signals) << c.A;
        EXPECT_EQ(signals->Readings, 3) << c.A;
        EXPECT_EQ(signals->BelowTenFloors, c.Weak) << c.A;
    }
    // 12 electrodes 3 m apart need 34 nodes.
    EXPECT_FALSE(LaidDesignSignals({1, 12, 3}, design, *start, site));
    EXPECT_EQ(start->NbQuadripole, 0);
}

TEST(NoiseWeightNote, SaysTheFactorWhereAReadingCountsHalf) {
    EXPECT_EQ(NoiseWeightNote(NoiseWeightK({}, 1)),
              "KN = 2000: a reading with |K| above 2000 a counts less than half, its error more "
              "than doubled by the noise floor.");
    // An estimate: 2000 / 3 is no figure to read to seven digits.
    EXPECT_EQ(
        NoiseWeightNote(NoiseWeightK({}, 3)).rfind("KN = 667: a reading with |K| above 667 a ", 0),
        0u);
}

TEST(WeakReadingsText, ComparesWithTheUnweightedDesignOnceMade) {
    TSignalSummary design, unweighted;
    design.Readings = 144;
    design.BelowTenFloors = 12;
    unweighted.Readings = 140;
    unweighted.BelowTenFloors = 31;
    const std::string weak = "Below 10 x the noise floor: 12 of its 144 readings";
    const struct {
        TUnweightedDesign State;
        std::string Text;
    } cases[] = {
        {TUnweightedDesign::NotAsked, weak + "."},
        {TUnweightedDesign::Making,
         weak + "; the design without the noise weight, to compare, follows."},
        {TUnweightedDesign::Missing, weak + " (no design without the noise weight to compare)."},
        {TUnweightedDesign::Made, weak + ", against 31 of 140 without the noise weight."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeakReadingsText(design, c.State, unweighted), c.Text);
}

} // namespace
