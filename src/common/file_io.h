#pragma once

#include "file_status.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

// Reads the whole file into bytes.
TFileStatus ReadFileBytes(const std::filesystem::path& path, std::vector<std::byte>& bytes);

// Writes the bytes to a temporary file in the target's folder, flushes it to
// disk and renames it over the target: the old file stays whole until the new
// one is complete, so a full disk or a crash never leaves a half-written file.
TFileStatus WriteFileAtomically(const std::filesystem::path& path,
                                std::span<const std::byte> bytes);

// Reads a record's file image over it, straight into the record. size
// receives how many bytes the file holds, counted up to one past the image:
// whether the file is exactly the image is the caller's to check, without
// loading whatever large file was given instead.
TFileStatus ReadImageOver(const std::filesystem::path& path, std::span<std::byte> image,
                          std::size_t& size);

// The two halves of WriteFileAtomically, for writing several files that
// must all be complete before any of them replaces its target: the bytes go
// to a hidden temporary file beside the target, flushed to disk at once or
// (TFlush::Later) by one FlushFileSystemOf for the whole batch; the rename
// then replaces the target in one step.
enum class TFlush { Now, Later };
TFileStatus WriteBeside(const std::filesystem::path& target, std::span<const std::byte> bytes,
                        std::filesystem::path& temporary, TFlush flush = TFlush::Now);
TFileStatus ReplaceWith(const std::filesystem::path& temporary,
                        const std::filesystem::path& target);
// Puts everything written to the folder's file system on disk.
TFileStatus FlushFileSystemOf(const std::filesystem::path& folder);

template <typename Record> std::span<const std::byte> BytesOf(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>, "only plain records are file images");
    return std::as_bytes(std::span(&record, 1));
}

template <typename Record> std::span<std::byte> WritableBytesOf(Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>, "only plain records are file images");
    return std::as_writable_bytes(std::span(&record, 1));
}
