#include "cable_files.h"

#include "common/file_io.h"

#include <algorithm>

TFileStatus ReadCableFile(const std::filesystem::path& path, TCable& cable) {
    return ReadImageOver(path, WritableBytesOf(cable));
}

TFileStatus WriteCableFile(const std::filesystem::path& path, const TCable& cable) {
    return WriteFileAtomically(path, BytesOf(cable));
}

TFileStatus ReadSegmentLibrary(const std::filesystem::path& path, std::vector<TSegment>& segments) {
    std::vector<std::byte> bytes;
    if (TFileStatus status = ReadFileBytes(path, bytes); !status) return status;
    segments.assign(bytes.size() / sizeof(TSegment), TSegment());
    const std::span<std::byte> images = std::as_writable_bytes(std::span(segments));
    std::copy_n(bytes.begin(), images.size(), images.begin());
    return TFileStatus::Ok();
}

TFileStatus WriteSegmentLibrary(const std::filesystem::path& path,
                                const std::vector<TSegment>& segments) {
    return WriteFileAtomically(path, std::as_bytes(std::span(segments)));
}
