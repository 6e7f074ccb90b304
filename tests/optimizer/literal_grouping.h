#pragma once

#include "optimizer/optimizer_state.h"
#include "optimizer/optimizer_ui.h"

// The grouping as first written: every placement rescans the remaining
// lines from the top. Slow, but plain enough to check by reading, so the
// indexed grouping of the program is held to it.
bool GroupInjectionsLiterally(TOptimizerState& state, const TOptimizerOptions& options,
                              TOptimizerUi& ui);
bool GroupDipolesLiterally(TOptimizerState& state, const TOptimizerOptions& options,
                           TOptimizerUi& ui);
bool GroupPolesLiterally(TOptimizerState& state, const TOptimizerOptions& options,
                         TOptimizerUi& ui);
