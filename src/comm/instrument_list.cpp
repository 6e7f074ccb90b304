/*
 * Rebuilds the list text as a 1024-byte receive buffer prefilled with 255 would hold it, then
 * splits it into lines. SequenceNumberOfLine separately reads the memory number at the start of
 * one line.
 */
#include "instrument_list.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr uint8_t kFill = 255;
constexpr size_t kNumberWidth = 3;

std::array<uint8_t, kInstrumentListSize> FilledListBuffer(std::span<const uint8_t> received) {
    std::array<uint8_t, kInstrumentListSize> buffer;
    buffer.fill(kFill);
    const size_t count = std::min(received.size(), buffer.size());
    std::copy_n(received.begin(), count, buffer.begin());
    return buffer;
}

// The last byte is left as received: the loop that marks the line ends stops
// one short so that the LF after a 0 always lands inside the buffer.
void MarkLineEnds(std::array<uint8_t, kInstrumentListSize>& buffer) {
    for (size_t i = 0; i + 1 < buffer.size(); ++i) {
        if (buffer[i] == kFill) {
            // The LF is written ahead of the scan, so the byte it replaces is lost: 'A', 0, 'B',
            // 255 becomes 'A', CR, LF, 0, which gives the single line "A".
            buffer[i] = 0;
        } else if (buffer[i] == 0) {
            buffer[i] = '\r';
            buffer[i + 1] = '\n';
        }
    }
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        // With no line end left, npos is capped to the size and the rest becomes one line.
        const size_t end = std::min(text.find_first_of("\r\n"), text.size());
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
        // CR LF is consumed as one line end, and a lone CR or LF as one, so "A\r\r\nB" gives "A",
        // "", "B".
        if (text.starts_with("\r\n"))
            text.remove_prefix(2);
        else if (!text.empty())
            text.remove_prefix(1);
    }
    return lines;
}

bool IsBlank(char c) {
    // The unsigned cast keeps bytes above 127 from counting as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimmedBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Short texts only: three characters cannot overflow.
std::optional<int32_t> DecimalInteger(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    // A lone sign, or nothing at all, is not a number.
    if (text.empty()) return std::nullopt;
    int32_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return negative ? -number : number;
}

} // namespace

std::vector<std::string> InstrumentListLines(std::span<const uint8_t> received) {
    std::array<uint8_t, kInstrumentListSize> buffer = FilledListBuffer(received);
    MarkLineEnds(buffer);
    const auto textEnd = std::find(buffer.begin(), buffer.end(), uint8_t{0});
    const std::string_view text(reinterpret_cast<const char*>(buffer.data()),
                                static_cast<size_t>(textEnd - buffer.begin()));
    return SplitLines(text);
}

std::optional<int32_t> SequenceNumberOfLine(const std::string& line) {
    const std::optional<int32_t> number =
        DecimalInteger(TrimmedBlanks(std::string_view(line).substr(0, kNumberWidth)));
    // nullopt compares unequal to -1, so a failed parse passes through below as nullopt.
    if (number == -1) return std::nullopt;
    return number;
}
