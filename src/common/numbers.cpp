/*
 * Formats numbers for people and parses the numbers they type. Parse trims blanks and an optional
 * leading plus, then uses std::from_chars and accepts only text that is a number from end to end.
 * ReadValue goes through ShortestDecimal, so a stored float becomes the decimal that was typed.
 */
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// from_chars takes no leading '+'.
std::string_view WithoutPlus(std::string_view text) {
    // A '+' is dropped only when something other than '-' follows it. "+-5" and a lone "+" both
    // stay as they are, so both fail.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

template <typename T> std::optional<T> Parse(std::string_view text, auto... format) {
    text = WithoutPlus(Trimmed(text));
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, format...);
    // Text that is empty, has leftovers such as "12x", or is out of range for T gives no value.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace

std::string FormatFixed2(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Hundredths exactly: a double times 100 fits the 64-bit mantissa of
    // long double without rounding, so only the final rounding is made.
    const long double hundredths = std::roundl(static_cast<long double>(value) * 100.0L);
    if (hundredths == 0) return "0.00";
    const long double magnitude = std::fabs(hundredths);
    // snprintf with a null buffer returns the length. "%03.0Lf" pads to at least three digits, so
    // 5 hundredths gives "005", which becomes "0.05" once the point goes in two places from the
    // end.
    std::string text(std::snprintf(nullptr, 0, "%03.0Lf", magnitude), '\0');
    std::snprintf(text.data(), text.size() + 1, "%03.0Lf", magnitude);
    text.insert(text.size() - 2, 1, '.');
    // -1.234 gives -123 hundredths, then "123", then "1.23", and finally "-1.23".
    if (hundredths < 0) text.insert(text.begin(), '-');
    return text;
}

std::string ShortestDecimal(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

double ReadValue(float value) {
    const std::string text = ShortestDecimal(value);
    double read = value;
    // If reading fails, read keeps the float's own value.
    std::from_chars(text.data(), text.data() + text.size(), read);
    return read;
}

std::string RangeProblem(const char* what, float value, float low, float high) {
    if (std::isfinite(value) && value >= low && value <= high) return "";
    // Written in full ("100000", not "1e+05"): a limit is read, not decoded.
    const auto full = [](float v) {
        char text[64];
        const auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
        // If the fixed text does not fit the buffer, the shortest form is used instead.
        return ec == std::errc() ? std::string(text, end) : ShortestDecimal(v);
    };
    return std::string(what) + " must be between " + full(low) + " and " + full(high) + ", not " +
           full(value);
}

std::string ComputedDecimal(double value) {
    constexpr int kFloatDigits = 7;
    if (value == 0) return "0"; // and never "-0"
    char text[32];
    // Rounded to its digits, then written the shorter way: a large factor
    // reads "11279640", not "1.127964e+07".
    auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                                 kFloatDigits - 1);
    // For 3 x 0.9f = 2.6999998, the scientific text "2.700000e+00" reads back as 2.7, and the
    // shortest writing of that is "2.7".
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    written = std::to_chars(text, text + sizeof text, rounded);
    return std::string(text, written.ptr);
}

std::string EstimateText(double value) {
    double rounded = std::round(value);
    char text[32];
    if (std::fabs(value) < 100) {
        // Rounded to two digits first, so that 99.6 reads "100", not "1e+02".
        const auto written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 1);
        // Scientific with one decimal gives two significant digits. 99.6 becomes "1.0e+02", which
        // reads back as 100 and takes the "%.0f" branch; 0.467 becomes 0.47.
        std::from_chars(text, written.ptr, rounded);
    }
    if (rounded == 0) return "0"; // and never "-0"
    std::snprintf(text, sizeof text, std::fabs(rounded) < 100 ? "%.2g" : "%.0f", rounded);
    return text;
}

std::optional<double> ParseDecimal(std::string_view text) {
    std::optional<double> value = Parse<double>(text, std::chars_format::general);
    // from_chars accepts "inf" and "nan", which are refused here.
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(std::string_view text) {
    return Parse<int>(text);
}
