#pragma once

#include "optimizer_state.h"
#include "optimizer_ui.h"

#include <cstddef>
#include <string>

// Moves every line of QuadLines into OptimizedLines, grouped into
// injections for the receiver; false when stopped at the start of an
// injection (QuadLines then keeps what was not placed).
bool GroupInjections(TOptimizerState& state, const TOptimizerOptions& options, TOptimizerUi& ui);

// Dipole measurements: chained potential dipoles, dummies bridging gaps.
bool GroupDipoles(TOptimizerState& state, const TOptimizerOptions& options, TOptimizerUi& ui);

// Pole measurements: the remote electrode shares terminals 2, 5, 8 and 11,
// with ChannelCount first brought to a count whose injections end on a line.
bool GroupPoles(TOptimizerState& state, const TOptimizerOptions& options, TOptimizerUi& ui);

int PoleChannelCount(int channels, bool allowDummies);
std::string WiringMessage(int channelCount);

// Moves the gauge by the lines placed so far, lets Stop be clicked; false
// when it was.
bool StartInjection(int gaugeMax, std::size_t linesLeft, TOptimizerUi& ui);
