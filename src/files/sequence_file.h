#pragma once

#include "common/file_status.h"
#include "model/sequence.h"

#include <filesystem>

inline constexpr const char* kSequenceExtension = ".sqx";

// Reads up to 225608 bytes of a sequence file over the record; a shorter file
// fills only the bytes present and the rest keeps its values.
TFileStatus ReadSequenceFile(const std::filesystem::path& path, TSequence& s);
TFileStatus WriteSequenceFile(const std::filesystem::path& path, const TSequence& s);
