#include "sequence_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/file_io.h"

TFileStatus ReadSequenceFile(const std::filesystem::path& path, TSequence& s) {
    std::vector<std::byte> bytes;
    if (TFileStatus status = ReadFileBytes(path, bytes); !status) return status;
    std::memcpy(static_cast<void*>(&s), bytes.data(), std::min(bytes.size(), sizeof(TSequence)));
    return TFileStatus::Ok();
}

TFileStatus WriteSequenceFile(const std::filesystem::path& path, const TSequence& s) {
    return WriteFileAtomically(path, BytesOf(s));
}
