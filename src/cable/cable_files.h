#pragma once

#include "cable.h"
#include "common/file_status.h"

#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kCableExtension = ".cbl";
inline constexpr const char* kSegmentLibraryName = "Segments.org";
inline constexpr int kMaxNodeNumber = 4000; // the most the cable set editor accepts

// Reads a cable set file, which must be exactly the 1444-byte image with
// names that end within their fields, node numbers 0 to 4000 and a last
// node not below the first. A file that is not one fails
// with "FILE: not a cable set file (reason)" and the cable keeps what it
// held.
TFileStatus ReadCableFile(const std::filesystem::path& path, TCable& cable);
TFileStatus WriteCableFile(const std::filesystem::path& path, const TCable& cable);

// The segment library is a bare concatenation of 44-byte images, each
// checked as in a cable set file; a file of another length or with a
// damaged record fails with "FILE: not a segment library (reason)" and
// nothing is read.
TFileStatus ReadSegmentLibrary(const std::filesystem::path& path, std::vector<TSegment>& segments);
TFileStatus WriteSegmentLibrary(const std::filesystem::path& path,
                                const std::vector<TSegment>& segments);

// Why a segment or cable set image cannot be one; empty when it can. Shared
// with the sequence image, which holds a cable set.
std::string SegmentProblem(const TSegment& segment);
std::string CableProblem(const TCable& cable);
