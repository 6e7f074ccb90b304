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
// Lines end with LF, the format's own convention.
//
// The electrode list is every active or skipped electrode in number order.
// A quadripole naming another electrode (neither listed nor the remote) has
// no index that would not point at the wrong electrode, so the lines are
// refused, naming the quadripole.
TFileStatus UnifiedDataLines(const TSequence& s, std::vector<std::string>& lines);
TFileStatus WriteUnifiedData(const TSequence& s, const std::filesystem::path& path);

// Reads a unified data file into a freshly constructed record whose title is
// set, as an imported sequence; fails naming the file and line.
//
// Lines starting with "#" are comments, except the first one after a count
// that names the columns: "x", "y", "z" in any order (x required; a missing
// y or z reads as 0, so "# x z" is a 2D line), and "a", "b", "m", "n" among
// other columns such as "rhoa" or "k". Names ignore letter case and a
// "/unit" suffix. Without such a line the columns are "x y z" and
// "a b m n". The electrodes are numbered 1..N in file order; index 0 is the
// remote electrode. What follows the data (topography) is not read.
// More electrodes than the table's 1999 slots or more data than its 16000
// quadripoles are refused rather than cut short.
TFileStatus ReadUnifiedData(const std::filesystem::path& path, TSequence& s);
