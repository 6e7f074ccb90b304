/*
 * Builds the text forms of a sequence. A title line is "#" followed by column letters joined with
 * the caller's separator. Each quadripole gets one line numbered from 1, and each listed electrode
 * gets one line in slot order with two decimals. JoinLines puts a CR LF after every line.
 */
#include "text_sequence_writer.h"

#include "common/numbers.h"
#include "model/texts.h"

#include <algorithm>

namespace {

// Example: separator "\t" with X, Y and Z gives "#\tX\tY\tZ". The text reader takes a line holding
// "#" and those letters as a section title.
std::string TitleLine(std::string_view separator, std::initializer_list<const char*> columns) {
    std::string line = "#";
    for (const char* column : columns) {
        line += separator;
        line += column;
    }
    return line;
}

} // namespace

std::vector<std::string> QuadripoleLines(const TSequence& s, std::string_view separator) {
    // A damaged image may hold any count; only table entries are written.
    const int count = std::clamp(s.NbQuadripole, 0, kMaxQuadripoles);
    return QuadripoleLines(std::span(s.Quadripoles, count), separator);
}

std::vector<std::string> QuadripoleLines(std::span<const TQuadripole> table,
                                         std::string_view separator) {
    std::vector<std::string> lines;
    lines.reserve(table.size() + 1);
    lines.push_back(TitleLine(separator, {"A", "B", "M", "N"}));
    for (std::size_t i = 0; i < table.size(); ++i)
        lines.push_back(std::to_string(i + 1) + std::string(separator) +
                        QuadripoleLabel(table[i], separator));
    return lines;
}

std::vector<std::string> ElectrodeLines(const TSequence& s, std::string_view separator) {
    std::vector<std::string> lines;
    lines.push_back(TitleLine(separator, {"X", "Y", "Z"}));
    const std::string sep(separator);
    // Slot 0 is never written; of slots 1 to kMaxElectrodeNumber, only listed electrodes get a
    // line.
    for (int slot = 1; slot <= kMaxElectrodeNumber; ++slot) {
        const TElectrode& e = s.Electrodes[slot];
        if (!e.IsListed()) continue;
        lines.push_back(std::to_string(e.Number) + sep + FormatFixed2(e.X) + sep +
                        FormatFixed2(e.Y) + sep + FormatFixed2(e.Z));
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        // Every line, the last included, ends with CR LF; an empty list gives an empty text.
        text += "\r\n";
    }
    return text;
}
