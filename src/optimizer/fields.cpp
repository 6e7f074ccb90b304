#include "fields.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

std::optional<int> ParseElectrodeNumber(std::string_view field) {
    const bool plus = !field.empty() && field.front() == '+';
    if (plus) field.remove_prefix(1);
    // from_chars takes a leading minus but not a plus, so one plus is stripped by hand; "+", "++5"
    // and "+-5" are rejected.
    if (field.empty() || field.front() == '+' || (plus && field.front() == '-')) return {};
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Trailing text such as "12a", or a value outside int32, fails the parse.
    if (error != std::errc() || end != field.data() + field.size() || value >= 9999999) return {};
    return value;
}

} // namespace

bool IsElectrodeNumber(std::string_view field) {
    return ParseElectrodeNumber(field).has_value();
}

bool IsRemoteElectrode(std::string_view field) {
    return field.find_first_of("IR") != std::string_view::npos;
}

int ElectrodeValue(std::string_view field) {
    return ParseElectrodeNumber(field).value_or(NoElectrodeValue);
}
