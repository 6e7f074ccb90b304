/*
 * Picks pole grouping only for pole-only measurements and dipole grouping otherwise;
 * StartInjection reports progress between injections.
 */
#include "grouping.h"

bool StartInjection(int gaugeMax, std::size_t linesLeft, TOptimizerUi& ui) {
    // With gaugeMax 100 and 100 lines left, the gauge shows 1.
    ui.SetGauge(gaugeMax - static_cast<int>(linesLeft) + 1);
    ui.Pump();
    return !ui.StopRequested();
}

bool GroupInjections(TOptimizerState& state, const TOptimizerOptions& options, TOptimizerUi& ui) {
    if (state.MeasurePole && !state.MeasureDipole) return GroupPoles(state, options, ui);
    return GroupDipoles(state, options, ui);
}
