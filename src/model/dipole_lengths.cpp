#include "dipole_lengths.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Far beyond any length multiple, small enough to stay an int.
constexpr double kLargestMultiple = 1e6;

} // namespace

float DipoleLength(int multiple, float a) {
    if (!std::isfinite(a)) return float(multiple) * a;
    // The shortest decimal of a as d.ddd e x: its digits make a whole number
    // times a power of ten, which the multiple scales exactly.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific);
    const std::string_view shortest(text, written.ptr);
    const std::size_t e = shortest.find('e');
    long long digits = 0;
    int decimals = 0;
    bool afterPoint = false;
    for (char c : shortest.substr(0, e)) {
        if (c == '.') afterPoint = true;
        if (c < '0' || c > '9') continue;
        digits = digits * 10 + (c - '0');
        if (afterPoint) ++decimals;
    }
    std::string_view exponentText = shortest.substr(e + 1);
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    const std::string product = (a < 0 ? "-" : "") + std::to_string(digits * multiple) + "e" +
                                std::to_string(exponent - decimals);
    float length = 0;
    std::from_chars(product.data(), product.data() + product.size(), length);
    return length;
}

int LengthMultiple(float length, float a) {
    const double ratio = std::round(double{length} / double{a});
    if (!(std::fabs(ratio) <= kLargestMultiple)) return 0;
    return static_cast<int>(ratio);
}
