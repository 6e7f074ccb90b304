#pragma once

#include "chart_model.h"

#include <functional>
#include <optional>
#include <string>

struct TChartHint {
    std::string Hint;    // the labels of the points stacked at the abscissa
    std::string Readout; // "X = ..  /  Y = .."
};

// Whether a point lies under the cursor; the widget decides it in pixels.
using TPointUnderCursor = std::function<bool(const TChartPoint&)>;

// The hint of the first series with a point under the cursor: starting at
// that series' first such point, every later point of the series on the
// same abscissa adds its label (" (Not Used)" after a gray one), and the
// readout shows the abscissa and the last of their depths (on a signal
// scale, the signal in mV). On a chart of the
// ground (TChartKey::Plane) every point of every series on that very spot
// adds its label instead. None when no point is under the cursor.
std::optional<TChartHint> HintUnderCursor(const TChartModel& model,
                                          const TPointUnderCursor& underCursor);
