#pragma once

#include "optimizer_state.h"

#include <string>
#include <vector>

// The largest rest the window and the batch mode offer: polarisation fades
// within a few dozen injections.
inline constexpr int kMaxRestAfterCurrent = 99;

// An electrode that has just carried current stays polarised for a while
// and spoils the IP readings it takes part in. With a rest of K, the
// injections (as the chaining rule cuts the lines, never their content) are
// put in an order where, as far as a greedy choice finds one, no electrode
// that carried current in one injection is an M or N of the K injections
// that follow; no two injections may run into one on the way. The lines
// keep the grouping's order when that is no worse.
TRestCounts OrderForRest(std::vector<TOptimizedLine>& lines, int channelCount, int rest);

// Readings (lines from the input, not dummies) whose M or N is a numbered
// electrode that carried current in one of the `rest` injections before
// theirs, with the lines in the order given.
int CountRestBreaks(const std::vector<TOptimizedLine>& lines, int channelCount, int rest);

// Runs after the grouping: reorders when the options ask for a rest and
// fills RestCounts and OptimizedRestLbl.
void ApplyRestAfterCurrent(TOptimizerState& state, const TOptimizerOptions& options);

// "3 readings (412 before)".
std::string RestLabel(const TRestCounts& counts);

// The line that heads both output files when a rest was asked for. Holds no
// "#", no "NbQuadripole" and never X, Y and Z together, so that it stays
// in the header block of every reader of text sequence files.
std::string RestHeadLine(const TRestCounts& counts);
