#include "optimize_sequence.h"

#include "output_files.h"
#include "quad_format.h"
#include "rest_order.h"
#include "segmentation.h"

#include <algorithm>

namespace {

void SortLines(TOptimizerState& state, TOptimizerUi& ui) {
    ui.SetCaption("Braidor - Sorting list...");
    ui.SetStopEnabled(false);
    ui.Pump();
    // Stable, so that a faster grouping sees the same order as this one.
    std::ranges::stable_sort(state.QuadLines, [](const std::string& a, const std::string& b) {
        return CompareQuadripoles(a, b) < 0;
    });
}

// A stop asked for before the grouping starts (while the file is read
// again) or after it ends (while the statistics are built) still writes
// nothing: closing the window asks for one at any time.
TRunResult Run(TOptimizerState& state, const TOptimizerOptions& options, TOptimizerUi& ui,
               TGrouping grouping) {
    if (ui.StopRequested()) return {TRunEnd::Stopped, ""};
    if (!CanOptimize(state)) {
        ui.Messages().Tell("File Already Optimized, or not optimizable");
        return {TRunEnd::NotOptimizable, ""};
    }
    if (options.AllowSorting) SortLines(state, ui);
    ui.SetCaption("Braidor - Optimizing...");
    ui.SetStopEnabled(true);
    ui.Pump();
    state.GaugeMax = static_cast<int>(state.QuadLines.size());
    ui.SetGaugeMax(state.GaugeMax);
    if (!grouping(state, options, ui)) return {TRunEnd::Stopped, ""};
    ApplyRestAfterCurrent(state, options);
    SegmentInjections(state, options, ui);
    ui.SetCaption("Braidor - Writing files...");
    ui.Pump();
    if (ui.StopRequested()) return {TRunEnd::Stopped, ""};
    if (TFileStatus status = WriteOptimizerFiles(state, ui); !status) {
        // Not left to the caption alone: "Finished !" would read as success.
        ui.Messages().ErrorBox(status.Error(), "Braidor");
        return {TRunEnd::WriteFailed, status.Error()};
    }
    return {TRunEnd::Finished, ""};
}

} // namespace

bool CanOptimize(const TOptimizerState& state) {
    const bool injection = state.InjectionPole != state.InjectionDipole;
    const bool measure = state.MeasurePole != state.MeasureDipole;
    return injection && measure;
}

TRunResult OptimizeSequence(TOptimizerState& state, const TOptimizerOptions& options,
                            TOptimizerUi& ui, TGrouping grouping) {
    const TRunResult result = Run(state, options, ui, grouping);
    ui.SetCaption(result.End == TRunEnd::Stopped ? "Braidor - Stopped by user"
                                                 : "Braidor - Finished !");
    ui.Pump();
    return result;
}
