#pragma once

#include "cable/cable.h"
#include "model/sequence.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the sequence parameters dialog that need no window: how its
// texts read into the record and how the record shows in its lists.

// Every line of the array list leads to the one page describing the array
// types; the dialog's own page is the sequence parameters.
inline constexpr int kArrayTypesHelpTopic = 500;
inline constexpr int kSequenceHelpTopic = 1000;

// Message 109, shown when a decimal field does not read as a number.
inline constexpr const char* kUnreadableNumber = "One of the numeric values is unvalide !!!";

// The electrode spacing a as typed: its absolute value; none when the text
// is not a number (an empty text included).
std::optional<float> ReadSpacing(std::string_view text);
// Area, line: none when the text is not a number.
std::optional<float> ReadDecimalField(std::string_view text);
// An integer field never fails: text that is no whole number counts as the
// fallback, and the value is clamped to the field's range.
int ReadIntegerField(std::string_view text, int fallback, int lowest, int highest);

// The lines of the length list of length 1 ("2 x a".."6 x a") or length 2
// ("3 x a".."9 x a").
std::vector<std::string> LengthListLines(int length);
// The dipole length a list line stands for: its leading digit times a, as
// DipoleLength makes it; 0 for no line.
float LengthOfListLine(std::string_view line, float a);
// The length a list line leaves: the stored one when the line names the
// multiple it already is, so that a length made elsewhere keeps its bits;
// otherwise the line's length.
float ChosenLength(std::string_view line, float a, float stored);

// Whether two records would make the same quadripoles: the same cable set,
// electrodes, array type, lengths, levels and grid. The quadripoles a record
// holds stand for its parameters only while these stay as they were made.
bool SameGenerationInput(const TSequence& a, const TSequence& b);

// Create with a length ticked but none chosen in its list (length 1 or 2).
std::string UnchosenLengthText(int length);

// The mask the level dialog of length 1 or 2 opens on: the length's own, or
// when that is empty the highest level of the length before it alone.
uint32_t SeededLevelMask(const TSequence& s, int length);

// The cable list's hint: "[ ", each used segment's name and " -- ", " ]".
std::string CableHint(const TCable& cable);

// Where a selection in the array list settles: a header line gives way to
// the first array under it.
int SettledArrayLine(int line);
// A line of a grid (3D) array type.
bool IsGridArrayLine(std::string_view line);

// The cable sets of a folder: the ".cbl" files' names without extension, in
// name order. An unreadable folder has none.
std::vector<std::string> CableSetNames(const std::filesystem::path& folder);
