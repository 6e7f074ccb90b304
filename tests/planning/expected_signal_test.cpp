#include "design/candidates.h"
#include "planning/design_sequence.h"
#include "model/expected_signal.h"
#include "support/segments.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Dipole-dipole a, n = 1..8 laid on a line of 12 nodes a apart, n-major.
std::unique_ptr<TSequence> DipoleDipoleLine(float a) {
    TCable cable("Line");
    cable.Append(MakeSegment("S1", 1, 12, a));
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    EXPECT_EQ(LayDesignOnCable({1, 12, a}, DipoleDipole(12, 8), *s), "");
    return s;
}

// On a homogeneous ground dipole-dipole reads V = rho I / (pi n (n+1) (n+2) a).
TEST(ExpectedSignal, DipoleDipoleFallsAsTheCubeOfItsLevel) {
    const TSiteModel site{150, 50, 0.1, 2};
    for (const float a : {1.0f, 5.0f}) {
        const std::unique_ptr<TSequence> s = DipoleDipoleLine(a);
        const std::vector<TDesignQuadripole> design = DipoleDipole(12, 8);
        ASSERT_EQ(s->NbQuadripole, static_cast<int>(design.size()));
        for (int i = 0; i < s->NbQuadripole; ++i) {
            const int n = design[i].M - design[i].B;
            const double expected = 150.0 * 50.0 / (std::numbers::pi * n * (n + 1) * (n + 2) * a);
            EXPECT_NEAR(ExpectedSignalMv(*s, s->Quadripoles[i], site), expected,
                        1e-5 * expected) // K of the record: float distances
                << "a " << a << ", n " << n;
        }
    }
}

// The default site: 100 ohm m and 100 mA give n = 8 at a = 1 m 4.4 mV, and
// a floor of 0.1 mV; here a floor of 1 mV puts the deepest levels under 10 x.
TEST(ExpectedSignal, SummaryCountsTheWeakReadings) {
    const std::unique_ptr<TSequence> s = DipoleDipoleLine(1.0f);
    EXPECT_EQ(SignalText(ExpectedSignalMv(*s, s->Quadripoles[s->NbQuadripole - 1], {})), "4.4");
    TSiteModel site;
    site.NoiseFloorMv = 1;
    const TSignalSummary summary = SignalSummary(*s, site);
    EXPECT_EQ(summary.Readings, s->NbQuadripole);
    EXPECT_NEAR(summary.Largest, 10000 / (6 * std::numbers::pi), 1e-3);
    EXPECT_NEAR(summary.Smallest, 10000 / (720 * std::numbers::pi), 1e-4);
    int weak = 0; // levels whose V is below 10 mV: n (n+1) (n+2) > 1000 / pi
    for (const TDesignQuadripole& q : DipoleDipole(12, 8)) {
        const int n = q.M - q.B;
        weak += n * (n + 1) * (n + 2) * std::numbers::pi > 1000;
    }
    EXPECT_EQ(summary.BelowTenFloors, weak);
    EXPECT_EQ(summary.BelowFloor, 0);
    EXPECT_EQ(SignalSummaryText(summary),
              "Signal: 4.4-531 mV (median " + SignalText(summary.Median) + " mV); " +
                  std::to_string(weak) + " readings below 10 x the noise floor");
    EXPECT_EQ(SignalSummaryText(SignalSummary(TSequence(), site)), "");
}

// The default site's floor doubles the error at |K| = 2000 a for a = 1 m:
// V = 100 x 100 / 2000 = 5 mV there, and 2 % of 5 mV is the 0.1 mV floor.
TEST(ExpectedSignal, NoiseWeightIsWhereTheFloorEqualsTheRelativeError) {
    const TSiteModel site;
    EXPECT_DOUBLE_EQ(NoiseWeightK(site, 1), 2000);
    EXPECT_DOUBLE_EQ(NoiseWeightK(site, 5), 400);
    // Any site: at |K| = KN a, p of the signal is the floor typed.
    const TSiteModel other{35, 420, 0.3f, 1.5f};
    const double k = NoiseWeightK(other, 2.5) * 2.5;
    EXPECT_NEAR(35 * 420 / k * 1.5 / 100, 0.3, 1e-15);
}

TEST(ExpectedSignal, TextHasTwoDigitsBelowAHundredMillivolts) {
    const struct {
        double Mv;
        const char* Text;
    } cases[] = {{0.4712, "0.47"}, {4.42, "4.4"}, {41.3, "41"}, {99.4, "99"}, {1060.4, "1060"}};
    for (const auto& c : cases)
        EXPECT_EQ(SignalText(c.Mv), c.Text) << c.Mv;
}

} // namespace
