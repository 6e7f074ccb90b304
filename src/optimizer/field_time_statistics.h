#pragma once

#include "common/field_time.h"
#include "optimizer_state.h"

#include <optional>
#include <string>
#include <vector>

// Time, stacks and mode as the sequence maker's description block gives
// them ("Time", "StackMin", "StackMax" and "Mode" lines, any separator),
// read from the header block up to the column header line.
struct THeaderAcquisition {
    std::optional<TAcquisition> Acquisition;
    // The keys missing or unreadable, in the order above; empty when read.
    std::vector<std::string> Missing;
};

THeaderAcquisition ReadHeaderAcquisition(const std::vector<std::string>& headerLines);

// The "Field time" of both statistics boxes, under the given model: the
// original with one injection per quadripole, the optimized with the run's
// injections. Empty before a load or a run; when the file does not give the
// acquisition, says which lines are missing instead of inventing a figure.
struct TFieldTimeStatistics {
    std::string Original;
    std::string Optimized;
    // What the figures rest on, empty when they cannot be given.
    std::string Basis;
    std::optional<TFieldTime> OriginalTime;
    std::optional<TFieldTime> OptimizedTime;
};

TFieldTimeStatistics FieldTimeStatistics(const TOptimizerState& state,
                                         const TFieldTimeModel& model = {});
