#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "file_status.h"

// Reads the whole file into bytes.
TFileStatus ReadFileBytes(const std::filesystem::path& path, std::vector<std::byte>& bytes);

// Writes the bytes to a temporary file in the target's folder, flushes it to
// disk and renames it over the target: the old file stays whole until the new
// one is complete, so a full disk or a crash never leaves a half-written file.
TFileStatus WriteFileAtomically(const std::filesystem::path& path,
                                std::span<const std::byte> bytes);

template <typename Record> std::span<const std::byte> BytesOf(const Record& record) {
    return std::as_bytes(std::span(&record, 1));
}

template <typename Record> std::span<std::byte> WritableBytesOf(Record& record) {
    return std::as_writable_bytes(std::span(&record, 1));
}
