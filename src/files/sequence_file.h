#pragma once

#include "common/file_status.h"
#include "model/sequence.h"

#include <filesystem>
#include <string>

inline constexpr const char* kSequenceExtension = ".sqx";

// Reads a sequence file, which must be exactly the 225608-byte image of a
// record within the record's limits (see SequenceImageProblem). A file that
// is not one fails with "FILE: not a sequence image (reason)" and the record
// keeps what it held.
TFileStatus ReadSequenceFile(const std::filesystem::path& path, TSequence& s);
TFileStatus WriteSequenceFile(const std::filesystem::path& path, const TSequence& s);

// Why an image cannot be a sequence record, empty when it can: the name and
// the cable set's names end within their fields, the counts and every table
// entry in use stay within the tables (quadripoles name electrodes 0 to
// 1999, with a length index 0 to 2 and a level 0 to 32; electrode kinds 0
// to 4) and the list indices (array type, Vmn/Vab request) are within
// their lists. The version is not checked: no other was ever written.
std::string SequenceImageProblem(const TSequence& s);
