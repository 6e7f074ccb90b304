#pragma once

#include "common/file_status.h"
#include "model/sequence.h"

#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kQuadripoleFileError = "Quadripole file error";
inline constexpr const char* kCoordinateFileError = "Coordinate file error";

// Loads a text sequence file into a freshly constructed record whose title
// is set: finds the quadripole and coordinate sections and builds the
// imported sequence. Every failure is a sentence naming the file (and the
// line when there is one); on failure the record must be discarded:
// - a missing section, a coordinate title without "#" or a quadripole
//   section without a quadripole holds kQuadripoleFileError or
//   kCoordinateFileError and says which;
// - a line meant as a quadripole (a number and four more fields) with a
//   field that does not read, or more than 16000 quadripoles;
// - a number of a kept coordinate line that does not read;
// - a quadripole naming an electrode the electrode section does not hold.
// Lines may end with CR LF, LF or a lone CR.
TFileStatus ImportTextSequence(const std::filesystem::path& path, TSequence& s);

// Whether the failure is one of the two section errors, which the window
// shows as information rather than as an error.
bool IsSectionError(const TFileStatus& status);

// Builds the sequence from the two prepared line lists (title lines already
// removed, only kept data lines). Fails naming the line of a number that
// does not read or of a quadripole naming an electrode the coordinate lines
// do not hold (line numbers counted within each list, from 1).
TFileStatus ReadTextSequence(TSequence& s, const std::vector<std::string>& quadripoleLines,
                             const std::vector<std::string>& coordinateLines);
