#pragma once

#include "optimizer_state.h"
#include "optimizer_ui.h"

#include <cstddef>
#include <string>
#include <vector>

// Cuts OptimizedLines into injections by the chaining rule alone, appends
// one terminal row per injection to LineRows and fills the four optimized
// statistics.
void SegmentInjections(TOptimizerState& state, const TOptimizerOptions& options, TOptimizerUi& ui);

// lines / injections to two significant digits, half up, without trailing
// zeros: 9 / 4 gives "2.3". Stays below 100 since no injection holds more
// than ten lines.
std::string FormatGain(int lines, int injections, const std::string& decimalSeparator);

// One injection as the chaining rule cuts it: lines [Begin, End).
struct TInjectionSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;
    bool operator==(const TInjectionSpan&) const = default;
};

// The injections SegmentInjections would cut the lines into, in order.
std::vector<TInjectionSpan> CutInjections(const std::vector<TOptimizedLine>& lines,
                                          int channelCount);

// Whether `next`, written right after the injection, would join it: moving
// injections about must never let two of them run into one.
bool WouldJoin(const std::vector<TOptimizedLine>& lines, TInjectionSpan injection,
               const TQuad& next, int channelCount);
