/*
 * Checks the expected-signal view, which places each reading at the log10 of the voltage in mV
 * that a model site predicts for it. The helpers build dipole-dipole lines, draw them through
 * DrawChart with the offer taken from the same sequence, and fail if drawing shows any message.
 * The tests compare each point with the uniform-ground formula, check that the order is kept and
 * that one decade is a factor of ten, check the leaving out of readings whose terms cancel, the
 * noise-floor lines, the cursor readout, and one line of a grid.
 */
#include "chart/chart_hint.h"
#include "chart/chart_texts.h"
#include "chart/draw_chart.h"
#include "model/generation.h"
#include "model/geometry.h"
#include "model/line_fixture.h"
#include "model/reading_point.h"
#include "plan_fixtures.h"
#include "support/scripted_messages.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace {

using namespace line_fixture;

constexpr uint32_t kLevels1To8 = 0xFF;

std::unique_ptr<TSequence> DipoleDipole(float a) {
    // One segment of nodes 1 to 24 spaced a apart, with every level from 1 to 8, gives well over
    // 100 readings.
    auto s = MakeLine({.segments = {{1, 24, a}}, .spacing = {a, 0, 0}, .levels = {kLevels1To8}});
    GenerateQuadripoles(*s, false);
    return s;
}

TChartModel Drawn(const TSequence& s, const TChartChoice& choice, const TSiteModel& site,
                  TScriptedMessages& messages) {
    // The offer comes from the sequence being drawn, so each choice is checked against what that
    // sequence actually allows.
    return DrawChart(s, ChartOfferOf(s), choice, site, messages);
}

TChartModel DrawnSignals(const TSequence& s, const TSiteModel& site = {}) {
    TScriptedMessages messages;
    TChartModel chart = Drawn(s, {kSignalView, 0, {}}, site, messages);
    // Drawing the signal view must never need to ask or warn.
    EXPECT_TRUE(messages.shown.empty());
    return chart;
}

float SignalY(const TSequence& s, const TQuadripole& q, const TSiteModel& site) {
    const std::optional<TReadingPoint> point = ReadingPoint(s, q, kSignalView, site);
    EXPECT_TRUE(point);
    // A reading with no point gives NaN, so the comparisons that follow fail instead of reading an
    // empty optional.
    return point ? point->Y : NAN;
}

// On a uniform ground dipole-dipole reads V = rho I / (pi n (n+1) (n+2) a).
TEST(SignalView, PutsEachDipoleDipoleLevelAtItsSignalInItsDecade) {
    // The formula below uses 150 * 50 as rho I, and the later test shows the first two fields as
    // ohm m and mA in its legend.
    const TSiteModel site{150, 50, 0.1f, 2};
    for (const float a : {1.0f, 5.0f}) {
        const auto s = DipoleDipole(a);
        ASSERT_GT(s->NbQuadripole, 100);
        for (int i = 0; i < s->NbQuadripole; ++i) {
            const TQuadripole& q = s->Quadripoles[i];
            // The dipole distance divided by a is n + 1. For a = 1 and n = 1 the formula gives
            // 7500 / (pi * 1 * 2 * 3 * 1) ≈ 397.9 mV, so Y ≈ 2.60, in decade 2.
            const int n =
                static_cast<int>(std::lround(QuadripoleAbscissa(*s, q, akDipoleDistance) / a)) - 1;
            const double expected = 150.0 * 50.0 / (std::numbers::pi * n * (n + 1) * (n + 2) * a);
            const std::optional<TReadingPoint> point = ReadingPoint(*s, q, kSignalView, site);
            ASSERT_TRUE(point);
            SCOPED_TRACE("a " + std::to_string(a) + ", n " + std::to_string(n));
            EXPECT_NEAR(point->Y, std::log10(expected), 1e-5);
            // The floors are compared separately, so a value just across a decade boundary is
            // caught even when it lies within the tolerance.
            EXPECT_EQ(std::floor(point->Y), std::floor(std::log10(expected)));
            EXPECT_NE(point->Label.find("(" + SignalText(expected) + " mV)"), std::string::npos)
                << point->Label;
            // Signals are drawn with larger values higher, unlike depths.
            EXPECT_FALSE(point->DepthDown) << "signals grow up the page";
        }
        EXPECT_EQ(DrawnSignals(*s, site).PointCount(), s->NbQuadripole);
    }
}

// The log scale keeps the order of the signals, and a site ten times
// stronger lifts every reading by one decade.
TEST(SignalView, TheScaleKeepsTheOrderAndADecadeIsAFactorOfTen) {
    const TSiteModel site;
    const TSiteModel tenfold{1000, 100, 0.1f, 2};
    for (const int array : {atDipoleDipole, atPoleDipole, atWennerSchlumberger, atPolePole}) {
        auto s = MakeLine({.segments = {{1, 32, 2}},
                           .arrayType = array,
                           .spacing = {2, array == atPolePole ? 0.0f : 4.0f, 0},
                           .levels = {kLevels1To8, array == atPolePole ? 0u : 0b111u, 0}});
        GenerateQuadripoles(*s, false);
        ASSERT_GT(s->NbQuadripole, 20) << array;
        std::vector<std::pair<double, float>> readings; // signal, Y
        for (int i = 0; i < s->NbQuadripole; ++i) {
            const TQuadripole& q = s->Quadripoles[i];
            const float y = SignalY(*s, q, site);
            readings.emplace_back(ExpectedSignalMv(*s, q, site), y);
            EXPECT_NEAR(SignalY(*s, q, tenfold), y + 1, 1e-5) << array << ", reading " << i;
        }
        // Pairs are sorted by signal first, so Y must never fall as the signal grows; equal
        // signals may share a Y.
        std::ranges::sort(readings);
        for (std::size_t i = 1; i < readings.size(); ++i)
            EXPECT_LE(readings[i - 1].second, readings[i].second) << array << ", rank " << i;
    }
}

// A reading whose terms cancel sees no signal: the log scale leaves it out,
// says so, and draws every other one.
TEST(SignalView, LeavesOutAndCountsTheReadingsWithoutSignal) {
    auto s = DipoleDipole(1.0f);
    // With M on N the two terms become equal and opposite, so the signal is exactly zero and has
    // no log.
    for (int i : {3, 40}) // M on N: 1/AM - 1/AN and 1/BN - 1/BM cancel
        s->Quadripoles[i].M = s->Quadripoles[i].N;
    ASSERT_EQ(ExpectedSignalMv(*s, s->Quadripoles[3], {}), 0);

    const TChartModel signals = DrawnSignals(*s);
    EXPECT_EQ(signals.PointCount(), s->NbQuadripole - 2);
    // The last legend entry counts the readings left out, in black, with its flag false.
    EXPECT_EQ(
        signals.Legend().back(),
        (TLegendEntry{{0, 0, 0}, "Not drawn: 2 readings whose terms cancel (no signal)", false}));
    // Zero signals would give -inf; being left out, they cannot drag the bounds to infinity.
    EXPECT_TRUE(std::isfinite(signals.Bounds().MinY));
    TScriptedMessages messages;
    EXPECT_EQ(Drawn(*s, {0, 0, {}}, {}, messages).PointCount(), s->NbQuadripole)
        << "the other views draw them";

    // Cutting the count to 4 keeps reading 3 but drops reading 40, which gives the singular "1
    // reading".
    s->NbQuadripole = 4;
    EXPECT_EQ(DrawnSignals(*s).Legend().back().Text,
              "Not drawn: 1 reading whose terms cancel (no signal)");
}

// The noise floor and ten times it are drawn across, in view with the
// readings even when every one is far above them.
TEST(SignalView, TheNoiseLinesFollowTheSiteAndStayInView) {
    // A noise floor of 0.25 mV puts the lines at log10 0.25 ≈ -0.60 and log10 2.5 ≈ 0.40.
    const TSiteModel site{30, 250, 0.25f, 2};
    auto s = MakeLine({.segments = {{1, 12, 1}}, .spacing = {1, 0, 0}, .levels = {1u}});
    GenerateQuadripoles(*s, false);
    const TChartModel chart = DrawnSignals(*s, site);
    const TChartKey& key = chart.Key();
    EXPECT_EQ(key.YTitle, "Expected signal (mV)");
    EXPECT_TRUE(key.SignalScale);
    ASSERT_EQ(key.Levels.size(), 2u);
    EXPECT_FLOAT_EQ(key.Levels[0].Y, std::log10(0.25f));
    EXPECT_EQ(key.Levels[0].Text, "Noise floor 0.25 mV");
    EXPECT_FLOAT_EQ(key.Levels[1].Y, std::log10(2.5f));
    EXPECT_EQ(key.Levels[1].Text, "10 x noise floor 2.5 mV");
    EXPECT_EQ(chart.Legend().back().Text, "Ground 30 ohm m, current 250 mA");
    // With the readings near 100s of mV, the lower bound is held down to the noise-floor line so
    // that both lines stay in view.
    EXPECT_GT(chart.Series().front().Points.front().Y, 2) << "n = 1 reads some 100s of mV";
    EXPECT_FLOAT_EQ(chart.Bounds().MinY, key.Levels[0].Y);

    s->ClearQuadripoles();
    const TChartModel empty = DrawnSignals(*s, site);
    // With no reading, the noise lines alone do not create bounds.
    EXPECT_TRUE(empty.Bounds().Empty()) << "no reading, nothing to keep in view";
}

TEST(SignalView, TheReadoutNamesTheSignal) {
    const auto s = DipoleDipole(1.0f);
    const TChartModel chart = DrawnSignals(*s);
    const TChartPoint& first = chart.Series().front().Points.front();
    const std::optional<TChartHint> hint =
        HintUnderCursor(chart, [&](const TChartPoint& point) { return &point == &first; });
    ASSERT_TRUE(hint);
    const std::string signal = SignalText(ExpectedSignalMv(*s, s->Quadripoles[0], {}));
    EXPECT_EQ(hint->Readout, "X = " + ReadoutNumberText(first.X) + "  /  Y = " + signal + " mV");
    // The hint starts with the electrode numbers and the signal, and ends at the first double
    // space.
    EXPECT_EQ(hint->Hint.substr(0, hint->Hint.find("  ")), " 1-2-3-4 (" + signal + " mV)");
}

// The readings of one line of a grid, as the level view draws them.
TEST(SignalView, DrawsOneLineOfAGrid) {
    const auto grid = plan_fixtures::MakeGrid({});
    const TRowChoice line2{TRowKind::Line, 2};
    TScriptedMessages messages;
    const TChartModel level = Drawn(*grid, {0, 0, line2}, {}, messages);
    const TChartModel signals = Drawn(*grid, {kSignalView, 0, line2}, {}, messages);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_GT(level.PointCount(), 0);
    EXPECT_EQ(signals.PointCount(), level.PointCount());
    EXPECT_LT(signals.PointCount(), grid->NbQuadripole);
    EXPECT_EQ(signals.Key().XTitle, level.Key().XTitle);
}

} // namespace
