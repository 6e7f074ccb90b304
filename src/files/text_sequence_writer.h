#pragma once

#include "model/sequence.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The two sections of a text sequence file, each a title line and one line per
// entry, without line ends. Quadripoles: "#sAsBsMsN", then the number from 1
// and the quadripole's label. Electrodes: "#sXsYsZ", then every active or
// skipped electrode in number order with its coordinates as "#0.00".
std::vector<std::string> QuadripoleLines(const TSequence& s, std::string_view separator);
std::vector<std::string> QuadripoleLines(std::span<const TQuadripole> table,
                                         std::string_view separator);
std::vector<std::string> ElectrodeLines(const TSequence& s, std::string_view separator);

// Lines joined with the CR LF line ends of every text file of the system.
std::string JoinLines(const std::vector<std::string>& lines);
