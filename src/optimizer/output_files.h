#pragma once

#include "common/file_status.h"
#include "optimizer_state.h"
#include "optimizer_ui.h"

#include <filesystem>
#include <string>
#include <vector>

// The optimized sequence file and the terminal-wiring file, beside the input.
std::filesystem::path OutputPathFor(const std::filesystem::path& input);
std::filesystem::path LinePathFor(const std::filesystem::path& input);

// Completes OutputLines and LineRows and writes both files, then fills the
// gauge. Neither file replaces its predecessor unless both could be written
// whole.
TFileStatus WriteOptimizerFiles(TOptimizerState& state, TOptimizerUi& ui);

// Lines joined as a text file: each line, the last too, ends with CR LF.
std::string TextFileContents(const std::vector<std::string>& lines);
