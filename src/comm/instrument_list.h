#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The instrument sends its sequence list as one block of at most this many
// bytes, received into a buffer filled with 255 beforehand.
inline constexpr size_t kInstrumentListSize = 1024;

// The lines of the instrument's sequence list. In positions 0 to 1022 a 255
// becomes 0, and a 0 becomes CR with the byte after it overwritten by LF (so
// that byte never shows); the text then runs to the first 0 byte. A shorter
// buffer counts as followed by the 255 fill, bytes beyond 1024 are ignored.
// CR LF, a lone CR and a lone LF each end a line; a last line without a line
// end is still a line, a line end at the very end adds no empty line, and
// empty lines between two line ends stay (they are lines of the list box).
std::vector<std::string> InstrumentListLines(std::span<const uint8_t> buffer);

// The memory number a list line starts with: its first three characters,
// blanks (spaces and control characters) trimmed, must form a decimal integer
// as a whole (an optional sign, then digits only). nullopt when they do not,
// and for -1: either way the command ends without a word.
std::optional<int32_t> SequenceNumberOfLine(const std::string& line);
