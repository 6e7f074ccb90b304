#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The window's controls the core reads: the channel spin edit and the two
// check boxes, plus the decimal separator the gain is shown with.
struct TOptimizerOptions {
    int Channels = 10;
    bool AllowDummies = true;
    bool AllowSorting = false;
    std::string DecimalSeparator = ".";
    // Injections an electrode rests after carrying current before it may
    // measure a potential; 0 leaves the grouping's order as it is.
    int RestAfterCurrent = 0;
};

// Readings whose M or N carried current within the last Rest injections,
// in the grouping's order and in the order written.
struct TRestCounts {
    int Rest = 0;
    int Before = 0;
    int After = 0;
};

// A quadripole as the optimized file writes it: A, B, M, N.
struct TQuad {
    std::string A, B, M, N;
};

// A dummy quadripole is written without the blank that follows N on the
// lines taken from the input.
struct TOptimizedLine {
    TQuad Quad;
    bool Dummy = false;
};

// Everything one open or one run knows; the window copies the label texts.
struct TOptimizerState {
    std::filesystem::path InputPath;
    std::vector<std::string> QuadLines;
    std::vector<std::string> OutputLines;
    std::vector<std::string> LineRows;
    std::vector<TOptimizedLine> OptimizedLines;

    bool InjectionPole = false;
    bool InjectionDipole = false;
    bool MeasurePole = false;
    bool MeasureDipole = false;
    int OriginalQuadCount = 0;
    // Injections of the last run's segmentation, 0 before a run.
    int OptimizedInjectionCount = 0;
    int ChannelCount = 10;
    int GaugeMax = 0;

    std::string OriginalQuadMaxLbl;
    std::string OriginalInjectionLbl;
    std::string OriginalMeasureLbl;
    std::string OptimizedQuadMaxLbl;
    std::string OptimizedStepCountLbl;
    std::string OptimizedChanUsedLbl;
    std::string OptimizedQuadByStepRatioLbl;

    // "off", or the readings breaking the rest before and after reordering.
    std::string OptimizedRestLbl;
    std::optional<TRestCounts> RestCounts;

    // The pole wiring message of the last run, none after a dipole run.
    std::optional<std::string> WiringMessage;

    // Why the last load failed, naming the file: the window shows only
    // "Input file error", a batch run also says why.
    std::string LoadProblem;
};
