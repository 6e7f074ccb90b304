#pragma once

#include "common/file_status.h"
#include "model/sequence.h"

#include <cstddef>
#include <filesystem>
#include <vector>

inline constexpr int kLegacyHeaderSize = 179;

// Reads a legacy ".seq" file into a freshly constructed record; a file
// saved without a name is named after the file (its name without folder and
// extension). Fails naming the file, reading nothing, when the header is
// not "_DOC_" followed by "Ordanix", when the file ends before the records
// the header announces or when a quadripole read names an electrode that has
// no electrode record. Of a file holding several sequences' quadripoles,
// the first 16000 are read.
TFileStatus ReadLegacySequence(const std::filesystem::path& path, TSequence& s);

// Writes the sequence into an existing legacy file whose header serves as
// template. Without append the file is replaced by this sequence; with
// append the sequence's quadripoles are added after the file's. The file is
// rewritten whole and atomically, so a failure leaves it as it was.
TFileStatus WriteLegacySequence(const TSequence& s, const std::filesystem::path& path, bool append);
// The same on the bytes of a legacy file held in memory, for writing several
// sequences into one file at once; path only names the file in messages.
TFileStatus WriteLegacySequence(const TSequence& s, std::vector<std::byte>& image, bool append,
                                const std::filesystem::path& path);
