#include "fields.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

bool IsBlank(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
}

// Reads the quoted field opening at `pos`; an unclosed quote runs to the end.
std::size_t ReadQuoted(std::string_view line, std::size_t pos, std::string& field) {
    ++pos;
    while (pos < line.size()) {
        if (line[pos] != '"') {
            field += line[pos++];
        } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
            field += '"';
            pos += 2;
        } else {
            return pos + 1;
        }
    }
    return pos;
}

std::size_t ReadPlain(std::string_view line, std::size_t pos, std::string& field) {
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != ',')
        ++pos;
    field.assign(line.substr(start, pos - start));
    return pos;
}

std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    return pos;
}

std::size_t SkipSeparator(std::string_view line, std::size_t pos) {
    pos = SkipBlanks(line, pos);
    if (pos < line.size() && line[pos] == ',') pos = SkipBlanks(line, pos + 1);
    return pos;
}

std::string_view TrimEnd(std::string_view line) {
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

std::optional<int> ParseElectrodeNumber(std::string_view field) {
    const bool plus = !field.empty() && field.front() == '+';
    if (plus) field.remove_prefix(1);
    if (field.empty() || field.front() == '+' || (plus && field.front() == '-')) return {};
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || value >= 9999999) return {};
    return value;
}

} // namespace

std::vector<std::string> SplitFields(std::string_view line) {
    line = TrimEnd(line);
    std::vector<std::string> fields;
    std::size_t pos = SkipBlanks(line, 0);
    while (pos < line.size()) {
        std::string field;
        pos = line[pos] == '"' ? ReadQuoted(line, pos, field) : ReadPlain(line, pos, field);
        fields.push_back(std::move(field));
        pos = SkipSeparator(line, pos);
    }
    return fields;
}

bool IsElectrodeNumber(std::string_view field) {
    return ParseElectrodeNumber(field).has_value();
}

bool IsRemoteElectrode(std::string_view field) {
    return field.find_first_of("IR") != std::string_view::npos;
}

int ElectrodeValue(std::string_view field) {
    return ParseElectrodeNumber(field).value_or(NoElectrodeValue);
}
