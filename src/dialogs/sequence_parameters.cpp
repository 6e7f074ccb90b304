/*
 * Turns the texts and list lines of the sequence parameters dialog into record values, and record
 * values into texts. Decimal and integer fields go through ParseDecimal and ParseInteger. Length
 * list lines map to dipole lengths through DipoleLength and LengthMultiple. The remaining
 * functions build hints, message texts, default level masks and the list of cable sets in a
 * folder. No function keeps state between calls.
 */
#include "sequence_parameters.h"

#include "cable/cable_files.h"
#include "common/numbers.h"
#include "model/dipole_lengths.h"
#include "model/levels.h"
#include "model/texts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

std::optional<float> ReadSpacing(std::string_view text) {
    const std::optional<float> value = ReadDecimalField(text);
    if (!value) return std::nullopt;
    // A negative spacing is taken as its size, so "-2.5" reads as 2.5.
    return std::fabs(*value);
}

std::optional<float> ReadDecimalField(std::string_view text) {
    const std::optional<double> value = ParseDecimal(text);
    if (!value) return std::nullopt;
    return static_cast<float>(*value);
}

int ReadIntegerField(std::string_view text, int fallback, int lowest, int highest) {
    // Unparsable text takes the fallback before clamping, so the fallback is clamped too: "abc"
    // with fallback 0 and range 2..50 gives 2.
    return std::clamp(ParseInteger(text).value_or(fallback), lowest, highest);
}

std::vector<std::string> LengthListLines(int length) {
    const TLengthMultiples multiples = OtherLengthMultiples(length);
    std::vector<std::string> lines;
    // Both ends of the range are included: Lowest 2 and Highest 6 give five lines, "2 x a" through
    // "6 x a".
    for (int multiple = multiples.Lowest; multiple <= multiples.Highest; ++multiple)
        lines.push_back(std::to_string(multiple) + " x a");
    return lines;
}

float LengthOfListLine(std::string_view line, float a) {
    // Only the first character is read, so a line must start with a one-digit multiple; an empty
    // line or one without a leading digit gives 0.
    if (line.empty() || !std::isdigit(static_cast<unsigned char>(line.front()))) return 0;
    // Subtracting '0' turns the digit character into its value: "3 x a" gives multiple 3.
    return DipoleLength(line.front() - '0', a);
}

float ChosenLength(std::string_view line, float a, float stored) {
    const float length = LengthOfListLine(line, a);
    // Multiples are compared instead of floats, so a stored length keeps its exact bits when it
    // stands for the same multiple as the line; with a of 0 or less no multiple is compared.
    const bool sameMultiple = a > 0 && LengthMultiple(stored, a) == LengthMultiple(length, a);
    // A stored length of 0 or less never survives; the line's length is used instead.
    return sameMultiple && stored > 0 ? stored : length;
}

bool SameGenerationInput(const TSequence& a, const TSequence& b) {
    const auto same = [](const auto& x, const auto& y) {
        // Compares whole members byte by byte, so any differing byte in a member, even an unused
        // one, makes the records differ.
        return std::memcmp(&x, &y, sizeof x) == 0;
    };
    // Only what shapes the quadripoles is compared; title, stacks and time are left out.
    return same(a.Cable, b.Cable) && a.ArrayType == b.ArrayType && same(a.Spacing, b.Spacing) &&
           same(a.LevelMask, b.LevelMask) && a.GridLineX == b.GridLineX &&
           a.GridLineY == b.GridLineY && same(a.Electrodes, b.Electrodes) &&
           a.NbElectrode == b.NbElectrode && a.FirstElectrode == b.FirstElectrode;
}

std::string UnchosenLengthText(int length) {
    const char* name = length == 1 ? "second" : "third";
    return std::string("Choose the ") + name + " length in its list, or untick \"" +
           (length == 1 ? "Second" : "Third") + " length\"";
}

uint32_t SeededLevelMask(const TSequence& s, int length) {
    // A length's own non-empty mask is returned unchanged.
    if (s.LevelMask[length] != 0) return s.LevelMask[length];
    const int highest = HighestLevel(s.LevelMask[length - 1]);
    // A negative highest level means the previous length has no level, which gives an empty mask;
    // otherwise only that bit is set, so highest level 3 gives 0x8.
    return highest < 0 ? 0 : 1u << highest;
}

std::string CableHint(const TCable& cable) {
    std::string hint = "[ ";
    for (const TSegment& segment : cable.Segments)
        if (!segment.IsEmpty()) hint += segment.Name() + " -- ";
    return hint + " ]";
}

int SettledArrayLine(int line) {
    // A line outside the list is returned unchanged.
    const bool header = line >= 0 && line < int(kArrayListLines.size()) &&
                        kArrayListLines[line].find("Resistivity") != std::string_view::npos;
    return header ? line + 1 : line;
}

bool IsGridArrayLine(std::string_view line) {
    // A case-sensitive substring test.
    return line.find("3D") != std::string_view::npos;
}

std::vector<std::string> CableSetNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload reports a folder that cannot be opened through error instead of
    // throwing, and yields no entries.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() == kCableExtension && entry.is_regular_file(error))
            names.push_back(file.stem().string());
    }
    // Directory order is unspecified, so the names are sorted.
    std::sort(names.begin(), names.end());
    return names;
}
