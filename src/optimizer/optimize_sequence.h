#pragma once

#include "grouping.h"
#include "optimizer_state.h"
#include "optimizer_ui.h"

#include <string>

enum class TRunEnd { Finished, NotOptimizable, Stopped, WriteFailed };

struct TRunResult {
    TRunEnd End = TRunEnd::Finished;
    std::string Error; // names the file and the reason when writing failed
};

using TGrouping = bool (*)(TOptimizerState&, const TOptimizerOptions&, TOptimizerUi&);

// The run behind Proceed, after a successful LoadSequence: precheck,
// optional sort, grouping, statistics and the two files. Always ends on
// the final caption; nothing is written unless the run gets to its end.
// The grouping can be swapped for a reference one to compare whole runs.
TRunResult OptimizeSequence(TOptimizerState& state, const TOptimizerOptions& options,
                            TOptimizerUi& ui, TGrouping grouping = GroupInjections);

// Both kinds of injection, both kinds of measurement, or no kind at all
// cannot be grouped.
bool CanOptimize(const TOptimizerState& state);
