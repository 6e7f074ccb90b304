#include "sequence_file.h"

#include "common/file_io.h"

TFileStatus ReadSequenceFile(const std::filesystem::path& path, TSequence& s) {
    return ReadImageOver(path, WritableBytesOf(s));
}

TFileStatus WriteSequenceFile(const std::filesystem::path& path, const TSequence& s) {
    return WriteFileAtomically(path, BytesOf(s));
}
