#pragma once

#include "common/file_status.h"
#include "model/sequence.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kQuadripoleFileError = "Quadripole file error";
inline constexpr const char* kCoordinateFileError = "Coordinate file error";

// Splits a line the way comma-separated text is split: commas, blanks and
// control characters separate fields, runs of blanks count as one, a field
// in double quotes runs to its closing quote ("" stands for one quote), two
// commas in a row give an empty field. A semicolon is no separator.
std::vector<std::string> SplitFields(std::string_view line);

// Loads a text sequence file into a freshly constructed record whose title
// is set: finds the quadripole and coordinate sections and builds the
// imported sequence. Fails with kQuadripoleFileError or kCoordinateFileError
// as the whole text when a section is missing or malformed, and with a
// sentence naming the file and line when a kept line holds a number that
// does not read; on failure the record must be discarded.
TFileStatus ImportTextSequence(const std::filesystem::path& path, TSequence& s);

// Builds the sequence from the two prepared line lists (title lines already
// removed, only kept data lines). Fails naming the line of a number that
// does not read (line numbers counted within each list, from 1).
TFileStatus ReadTextSequence(TSequence& s, const std::vector<std::string>& quadripoleLines,
                             const std::vector<std::string>& coordinateLines);
