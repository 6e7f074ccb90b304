/*
 * Estimates the signal each reading would give in mV over a homogeneous ground, from the site
 * model and the quadripole's geometric sum, then summarises a set of signals against the
 * receiver's noise floor and turns the summary into text. ExpectedSignals reads resistivity times
 * current once and reuses it for every quadripole. SignalSummary sorts the signals to find the
 * smallest, median and largest, and counts readings below one and ten floors.
 */
#include "model/expected_signal.h"

#include "common/display_text.h"
#include "common/numbers.h"
#include "model/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// Checks the ranges in table order and returns the first problem, so only one value is reported
// even when several are out of range.
std::string SiteModelProblem(const TSiteModel& site) {
    for (const TSiteRange& range : kSiteRanges)
        if (std::string problem =
                RangeProblem(range.What, site.*range.Value, range.Low, range.High);
            !problem.empty())
            return problem;
    return {};
}

namespace {

// Read once per sequence, not once per reading: ReadValue goes through text.
double RhoTimesCurrent(const TSiteModel& site) {
    return ReadValue(site.Resistivity) * ReadValue(site.CurrentMa);
}

double SignalMv(const TSequence& s, const TQuadripole& q, double rhoTimesCurrent) {
    // rho [ohm m] x I [mA] x |G| [1/m] / (2 pi) is in mV.
    const double g = std::fabs(static_cast<double>(GeometricSum(s, q)));
    // Example: 100 ohm m x 100 mA gives 10000; with |G| = 0.5 /m, 10000 x 0.5 / 6.283 is about 796
    // mV.
    return rhoTimesCurrent * g / (2 * std::numbers::pi);
}

} // namespace

double ExpectedSignalMv(const TSequence& s, const TQuadripole& q, const TSiteModel& site) {
    return SignalMv(s, q, RhoTimesCurrent(site));
}

double NoiseWeightK(const TSiteModel& site, double a) {
    // mA over mV is A over V.
    return ReadValue(site.RelativeErrorPercent) / 100 * ReadValue(site.Resistivity) *
           ReadValue(site.CurrentMa) / (ReadValue(site.NoiseFloorMv) * a);
}

std::vector<double> ExpectedSignals(const TSequence& s, const TSiteModel& site) {
    std::vector<double> signals;
    // A negative NbQuadripole is clamped to 0 here; passed to reserve as is, it would convert to a
    // huge size_t.
    signals.reserve(std::max(s.NbQuadripole, 0));
    const double rhoTimesCurrent = RhoTimesCurrent(site);
    for (int i = 0; i < s.NbQuadripole; ++i)
        signals.push_back(SignalMv(s, s.Quadripoles[i], rhoTimesCurrent));
    return signals;
}

TSignalSummary SignalSummary(const TSequence& s, const TSiteModel& site) {
    return SignalSummary(ExpectedSignals(s, site), site);
}

// The signals are taken by value, so the sort below leaves the caller's vector in its original
// order.
TSignalSummary SignalSummary(std::vector<double> signals, const TSiteModel& site) {
    TSignalSummary summary;
    summary.Readings = static_cast<int>(signals.size());
    if (signals.empty()) return summary;
    std::ranges::sort(signals);
    summary.Smallest = signals.front();
    summary.Largest = signals.back();
    const size_t middle = signals.size() / 2;
    summary.Median =
        signals.size() % 2 ? signals[middle] : 0.5 * (signals[middle - 1] + signals[middle]);
    const double floor = ReadValue(site.NoiseFloorMv);
    for (const double v : signals) {
        summary.BelowFloor += v < floor;
        // A reading below the floor is also below ten floors, so BelowTenFloors is never less than
        // BelowFloor.
        summary.BelowTenFloors += v < 10 * floor;
    }
    return summary;
}

std::string SignalText(double mv) {
    return EstimateText(mv);
}

std::string SignalSummaryText(const TSignalSummary& summary) {
    if (summary.Readings == 0) return {};
    return "Signal: " + SignalText(summary.Smallest) + "-" + SignalText(summary.Largest) +
           " mV (median " + SignalText(summary.Median) + " mV); " +
           CountOf(summary.BelowTenFloors, "reading") + " below 10 x the noise floor";
}

std::string SignalBasisText(const TSignalSummary& summary, const TSiteModel& site) {
    return std::to_string(summary.BelowFloor) + " below the noise floor (" +
           ShortestDecimal(site.NoiseFloorMv) + " mV) at " + ShortestDecimal(site.Resistivity) +
           " ohm m and " + ShortestDecimal(site.CurrentMa) + " mA";
}
