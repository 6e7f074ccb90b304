#pragma once

#include "optimizer_state.h"
#include "optimizer_ui.h"

#include <filesystem>
#include <string>
#include <vector>

// Reads the text sequence file into the state: header block, validated
// quadripole lines, kind flags and the original statistics. On failure
// "Input file error" has been shown and the state must not be optimized.
bool LoadSequence(TOptimizerState& state, const std::filesystem::path& path,
                  const TOptimizerOptions& options, TOptimizerUi& ui);

// The same reading of lines already in memory, such as the sequence maker
// writes them: no file, no caption, no message. False when no quadripole
// line is left.
bool LoadSequenceLines(TOptimizerState& state, std::vector<std::string> lines,
                       const TOptimizerOptions& options);

// The line that ends the header block: it holds both a "#" and an "A".
bool IsColumnHeader(const std::string& line);

// The label text of a pole flag and a dipole flag.
std::string KindText(bool pole, bool dipole);
