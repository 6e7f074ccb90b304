#pragma once

#include <optional>
#include <string>
#include <string_view>

// A value with at least one integer digit, exactly two decimals and "." as
// the decimal point (12.5 -> "12.50"), rounded half away from zero on the
// value's exact decimal expansion; a value that rounds to zero has no sign.
std::string FormatFixed2(double value);

// The shortest decimal text, "." as the decimal point, that reads back as the
// very same float (0.9f -> "0.9", never "0.899999976158142"): what a person
// is shown of a stored value.
std::string ShortestDecimal(float value);

// The decimal a person reads of a stored float, as a double: 0.1f gives
// 0.1, not 0.10000000149, so figures computed from typed values in double
// are those of the values typed.
double ReadValue(float value);

// Empty when a stored value lies in [low, high], else "<what> must be
// between <low> and <high>, not <value>" for the user.
std::string RangeProblem(const char* what, float value, float low, float high);

// A value computed from floats (a coordinate laid out by float arithmetic, a
// geometric factor of such coordinates) to the 7 significant digits a float
// holds, trailing zeros dropped: 3 x 0.9f is "2.7", where ShortestDecimal
// shows the arithmetic's last bit ("2.6999998"). Reads back within half a
// unit of its seventh digit.
std::string ComputedDecimal(double value);

// An estimate as a person reads it: two significant digits below 100, whole
// numbers above ("0.47", "4.4", "41", "100" for 99.6, "1060").
std::string EstimateText(double value);

// A decimal number with "." as the decimal point, blanks around it allowed;
// none when the text is not entirely a number.
std::optional<double> ParseDecimal(std::string_view text);

// A whole number in decimal, blanks around it allowed; none when the text is
// not one or does not fit an int.
std::optional<int> ParseInteger(std::string_view text);
