#pragma once

#include "common/file_status.h"
#include "model/sequence.h"

#include <filesystem>
#include <string>
#include <vector>

// The unified data format read by common open-source inversion tools
// (".ohm", ".shm"): electrode count, "# x y z", one line per electrode,
// data count, "# a b m n", one line per quadripole with 1-based indices into
// the electrode list (0 for the remote electrode), and 0 for no topography.
std::vector<std::string> UnifiedDataLines(const TSequence& s);
TFileStatus WriteUnifiedData(const TSequence& s, const std::filesystem::path& path);

// Reads a unified data file into a freshly constructed record whose title is
// set, as an imported sequence; fails naming the file and line.
TFileStatus ReadUnifiedData(const std::filesystem::path& path, TSequence& s);
