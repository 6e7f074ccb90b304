/*
 * Words the noise weight and the count of weak readings for display, and works out a design's
 * expected signals by laying it on a copy of the starting record.
 */
#include "planning/design_noise.h"

#include "common/numbers.h"

#include <memory>

std::string NoiseWeightNote(double kNoise) {
    const std::string k = EstimateText(kNoise);
    return "KN = " + k + ": a reading with |K| above " + k +
           " a counts less than half, its error more than doubled by the noise floor.";
}

std::optional<TSignalSummary> LaidDesignSignals(const TDesignLine& line,
                                                const std::vector<TDesignQuadripole>& design,
                                                const TSequence& start, const TSiteModel& site) {
    // The design is laid on a heap copy, so the caller's start record is never changed.
    auto laid = std::make_unique<TSequence>(start);
    // A non-empty reason from the laying means the design does not fit there, and that gives no
    // summary.
    if (!LayDesignOnCable(line, design, *laid).empty()) return std::nullopt;
    return SignalSummary(*laid, site);
}

std::string WeakReadingsText(const TSignalSummary& design, TUnweightedDesign state,
                             const TSignalSummary& unweighted) {
    const std::string weak =
        "Below 10 x the noise floor: " + std::to_string(design.BelowTenFloors) + " of its " +
        std::to_string(design.Readings) + " readings";
    // Only NotAsked falls out of the switch and ends the sentence with a plain full stop; each
    // other state adds its own ending.
    switch (state) {
    case TUnweightedDesign::NotAsked:
        break;
    case TUnweightedDesign::Making:
        return weak + "; the design without the noise weight, to compare, follows.";
    case TUnweightedDesign::Missing:
        return weak + " (no design without the noise weight to compare).";
    case TUnweightedDesign::Made:
        return weak + ", against " + std::to_string(unweighted.BelowTenFloors) + " of " +
               std::to_string(unweighted.Readings) + " without the noise weight.";
    }
    return weak + ".";
}
