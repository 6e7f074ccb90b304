#pragma once

#include <array>
#include <string>
#include <string_view>

// The view list, in list order; the index is the frame's CurrentView.
inline constexpr std::array<std::string_view, 4> kChartViews = {"Level", "Investigation depth",
                                                                "Geometric factor", "Cable array"};
inline constexpr int kCableView = 3;
// Offered after them for a sequence laid on the ground, not on one line.
inline constexpr int kPlanView = 4;
inline constexpr std::string_view kPlanViewName = "Plan view";

// "####0.##": at most two decimals, no trailing zeros, no thousands separator.
std::string AxisLabelText(double value);
// "0.0#": one or two decimals.
std::string ReadoutNumberText(double value);
