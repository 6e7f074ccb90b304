#pragma once

#include "cable.h"
#include "common/file_status.h"

#include <filesystem>
#include <vector>

inline constexpr const char* kCableExtension = ".cbl";
inline constexpr const char* kSegmentLibraryName = "Segments.org";

// Reads the first 1444 bytes of a cable set file over the cable; a shorter
// file fills only the bytes present and the rest keeps what it held.
TFileStatus ReadCableFile(const std::filesystem::path& path, TCable& cable);
TFileStatus WriteCableFile(const std::filesystem::path& path, const TCable& cable);

// The segment library is a bare concatenation of 44-byte images; a trailing
// partial record is ignored.
TFileStatus ReadSegmentLibrary(const std::filesystem::path& path, std::vector<TSegment>& segments);
TFileStatus WriteSegmentLibrary(const std::filesystem::path& path,
                                const std::vector<TSegment>& segments);
