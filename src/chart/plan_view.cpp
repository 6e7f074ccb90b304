/*
 * Builds and draws the plan view. PlanViewOf places each reading at the mean of its listed
 * electrodes with its median depth, and derives the depth bands from all the depths it kept.
 * PlanKey and DrawPlan share those bands: the key lists one legend entry per shown band, and
 * DrawPlan fills series 2 onward, one series per band, after the electrode marks in series 1. Both
 * read the band argument (0 for all, 1-based for one) the same way, through Shows.
 */
#include "plan_view.h"

#include "chart_texts.h"
#include "draw_sequence.h"
#include "model/texts.h"
#include "plan_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TChartColour kElectrodeMark{64, 64, 64};
constexpr int kMarkSeries = 1;
constexpr int kFirstBandSeries = 2;
constexpr TPointer kMarkPointer{TPointerStyle::Rectangle, 1};
constexpr TPointer kReadingPointer{TPointerStyle::Circle, 3};

// For example, chosen 3 shows only the band at index 2, and chosen 0 shows every band.
bool Shows(int chosen, int band) {
    return chosen == 0 || chosen == band + 1;
}

std::string ReadingLabel(const TSequence& s, const TPlanReading& reading) {
    return QuadripoleLabel(s.Quadripoles[reading.Index], "-") + "(" +
           ReadoutNumberText(reading.Depth) + " m)";
}

// False, told, at an electrode whose place is no number.
bool DrawElectrodes(const TSequence& s, TChartModel& model, TMessages& messages) {
    model.SetPointer(kMarkSeries, kMarkPointer);
    for (int n = 1; n <= kMaxElectrodeNumber; ++n) {
        const TElectrode& e = s.Electrodes[n];
        if (!e.IsListed()) continue;
        if (!std::isfinite(e.X) || !std::isfinite(e.Y)) {
            messages.Tell(ElectrodeError(n));
            return false;
        }
        model.AddMark(kMarkSeries, e.Kind == ekActive ? kElectrodeMark : kGray, e.X, e.Y,
                      "Electrode " + std::to_string(n));
    }
    return true;
}

bool Finite(const TPlanReading& reading) {
    return std::isfinite(reading.X) && std::isfinite(reading.Y) && std::isfinite(reading.Depth);
}

} // namespace

TPlanView PlanViewOf(const TSequence& s) {
    TPlanView plan;
    std::vector<double> depths;
    TMedianDepths medianDepth;
    const int count = std::clamp(s.NbQuadripole, 0, kMaxQuadripoles);
    for (int i = 0; i < count; ++i) {
        const TGroundQuadripole q = GroundQuadripoleOf(s, s.Quadripoles[i]);
        const std::optional<TGroundPoint> place = MeanPlaceOf(q);
        if (!place) continue;
        const TPlanReading reading{i, static_cast<float>(place->X), static_cast<float>(place->Y),
                                   medianDepth(q)};
        // Stops at the first reading with a non-finite place or depth, so the bands never see a
        // NaN or an infinity; every later reading is dropped as well.
        if (!Finite(reading)) break;
        plan.Readings.push_back(reading);
        depths.push_back(reading.Depth);
    }
    plan.Bands = DepthBandsOf(depths);
    return plan;
}

TChartKey PlanKey(const TPlanView& plan, int band) {
    TChartKey key{"X (m)", "Y (m)", {{kElectrodeMark, "Electrode"}, {kGray, "Not used"}}};
    key.Plane = true;
    key.MarkOverlaps = false;
    std::string prefix = "Median depth ";
    for (std::size_t b = 0; b < plan.Bands.size(); ++b) {
        if (!Shows(band, static_cast<int>(b))) continue;
        key.Legend.push_back({plan.Bands[b].Colour, prefix + DepthBandText(plan.Bands[b])});
        // Only the first shown band's entry carries the "Median depth " prefix.
        prefix.clear();
    }
    return key;
}

void DrawPlan(const TSequence& s, const TPlanView& plan, int band, TChartModel& model,
              TMessages& messages) {
    // Electrodes are drawn first, so a non-finite electrode stops the drawing before any reading
    // is added.
    if (!DrawElectrodes(s, model, messages)) return;
    const int bands = static_cast<int>(plan.Bands.size());
    for (int b = 0; b < bands; ++b)
        model.SetPointer(kFirstBandSeries + b, kReadingPointer);
    std::vector<std::vector<const TPlanReading*>> byBand(plan.Bands.size());
    for (const TPlanReading& reading : plan.Readings)
        byBand[BandOf(plan.Bands, reading.Depth)].push_back(&reading);
    for (int b = 0; b < bands; ++b) {
        if (!Shows(band, b)) continue;
        for (const TPlanReading* reading : byBand[b])
            model.AddPoint(kFirstBandSeries + b, plan.Bands[b].Colour, reading->X, reading->Y,
                           ReadingLabel(s, *reading), false);
    }
}
