#pragma once

#include "model/reading_point.h"

#include <array>
#include <string>
#include <string_view>

// The view list, in list order; the index is the frame's CurrentView, and
// from 1 the number of ordanix-cli plot --view. A new view goes last, so
// that every number keeps naming the view it named: the signal view
// follows the cable view.
inline constexpr std::array<std::string_view, 5> kChartViews = {
    "Level", "Investigation depth", "Geometric factor", "Cable array", "Expected signal (mV)"};
inline constexpr int kCableView = 3;
static_assert(kChartViews[kSignalView] == "Expected signal (mV)");
// Offered after them for a sequence laid on the ground, not on one line;
// the command line names it "plan".
inline constexpr int kPlanView = 5;
inline constexpr std::string_view kPlanViewName = "Plan view";

// The views that draw the readings along a line: every one but the cable
// and the plan view, which draw the ground seen from above.
bool IsSectionView(int view);

// "####0.##": at most two decimals, no trailing zeros, no thousands separator.
std::string AxisLabelText(double value);
// "0.0#": one or two decimals.
std::string ReadoutNumberText(double value);
// The value a tick of LogAxisTicks stands for, 10 to its power: "0.001",
// "20", "1000".
std::string LogAxisLabelText(double exponent);
