#include "chart_texts.h"

#include "common/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Drops trailing zeros down to keepDecimals decimals.
std::string Trimmed(std::string text, std::size_t keepDecimals) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return text;
    while (text.size() > point + 1 + keepDecimals && text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// Rounding may leave "-0" behind; a value that shows as zero is zero.
std::string WithoutNegativeZero(std::string text) {
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

} // namespace

bool IsSectionView(int view) {
    return view >= 0 && view < static_cast<int>(kChartViews.size()) && view != kCableView;
}

std::string AxisLabelText(double value) {
    return WithoutNegativeZero(Trimmed(Fixed(value, 2), 0));
}

std::string ReadoutNumberText(double value) {
    return WithoutNegativeZero(Trimmed(Fixed(value, 2), 1));
}

// Rounded as a computed value, so that log10 and back leave no last-bit
// noise, and written out in full: "100000", never "1e+05".
std::string LogAxisLabelText(double exponent) {
    const std::string rounded = ComputedDecimal(std::pow(10.0, exponent));
    double value = 0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), value);
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, written.ptr);
}
