#pragma once

#include "optimizer_state.h"
#include "optimizer_ui.h"

#include <string>

// Cuts OptimizedLines into injections by the chaining rule alone, appends
// one terminal row per injection to LineRows and fills the four optimized
// statistics.
void SegmentInjections(TOptimizerState& state, const TOptimizerOptions& options, TOptimizerUi& ui);

// lines / injections to two significant digits, half up, without trailing
// zeros: 9 / 4 gives "2.3". Stays below 100 since no injection holds more
// than ten lines.
std::string FormatGain(int lines, int injections, const std::string& decimalSeparator);
