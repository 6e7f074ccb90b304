/*
 * Turns sequence settings into the texts that the lists and labels show. Array type codes map to
 * list lines through one table, and grid sequences (GridLineX set) are shifted kGridArrayLines
 * down. ArrayTypeOfListIndex inverts that mapping by searching the same table. The other functions
 * format quadripole labels, spacing multiples, mode, Vmn range and selected levels.
 */
#include "texts.h"

#include "dipole_lengths.h"
#include "levels.h"

namespace {

// List index of each array type code 0..9; -1 where the code has no line.
constexpr std::array<int, 10> kListIndexOfCode = {1, 2, 3, -1, 5, -1, 4, -1, -1, -1};

std::string ElectrodeText(int number) {
    // Electrode number 0 is the remote electrode.
    return number == 0 ? "Rem" : std::to_string(number);
}

} // namespace

std::optional<int> ArrayListIndex(int arrayType) {
    if (arrayType < 0 || arrayType >= int(kListIndexOfCode.size())) return std::nullopt;
    int index = kListIndexOfCode[arrayType];
    if (index < 0) return std::nullopt;
    return index;
}

std::optional<int> ArrayLineOf(const TSequence& s) {
    const std::optional<int> line = ArrayListIndex(s.ArrayType);
    // A code without a line stays none even on a grid, and ArrayTypeText shows that as "Mixed".
    if (line && s.GridLineX != 0) return *line + kGridArrayLines;
    return line;
}

int ArrayTypeOfListIndex(int index) {
    if (index < 0) return atNone; // -1 also marks codes without a line
    // Grid lines fold back onto the line entries: index 8 (3D Pole dipole) becomes 2 and gives
    // code 1. Header indexes 0 and 6 match no code and give atNone.
    if (index >= kGridArrayLines) index -= kGridArrayLines;
    for (int code = 0; code < int(kListIndexOfCode.size()); ++code)
        if (kListIndexOfCode[code] == index) return code;
    return atNone;
}

std::string QuadripoleLabel(const TQuadripole& q, std::string_view separator) {
    // The leading blank and the two trailing blanks belong to the label. ReadingPoint inserts the
    // signal before the trailing ones.
    std::string label = " ";
    label += ElectrodeText(q.A);
    label += separator;
    label += ElectrodeText(q.B);
    label += separator;
    label += ElectrodeText(q.M);
    label += separator;
    label += ElectrodeText(q.N);
    label += "  ";
    return label;
}

bool SameQuadripole(const TQuadripole& a, const TQuadripole& b) {
    return a.A == b.A && a.B == b.B && a.M == b.M && a.N == b.N &&
           a.SpacingIndex == b.SpacingIndex && a.Level == b.Level;
}

std::string SpacingText(const TSequence& s, int length, bool withSuffix) {
    // With no first spacing there is no multiple to show, so a single blank is returned.
    if (s.Spacing[0] < 0.001f) return " ";
    std::string text = std::to_string(LengthMultiple(s.Spacing[length], s.Spacing[0]));
    if (withSuffix) text += " x a";
    return text;
}

std::string ModeText(const TSequence& s) {
    return s.Mode != 0 ? "Rho and Ip" : "Rho";
}

std::string VmnRangeText(const TSequence& s) {
    if (s.VmnRange < 0 || s.VmnRange >= int(kVmnRangeLines.size())) return "Unknown";
    return std::string(kVmnRangeLines[s.VmnRange]);
}

std::string ArrayTypeText(const TSequence& s) {
    const std::optional<int> line = ArrayLineOf(s);
    return line ? std::string(kArrayListLines[*line]) : "Mixed";
}

std::string LevelsText(const TSequence& s, int length, std::string_view separator) {
    const uint32_t mask = s.LevelMask[length];
    if (mask == 0) return "0";
    std::string text;
    // Every level from the lowest to the highest selected is listed, including any unselected ones
    // between them: mask 0b101 with separator "," gives "1,2,3".
    for (int bit = LowestLevel(mask); bit <= HighestLevel(mask); ++bit) {
        if (!text.empty()) text += separator;
        text += std::to_string(bit + 1);
    }
    return text;
}
