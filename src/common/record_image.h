#pragma once

#include "file_io.h"
#include "file_status.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// "FILE: not a WHAT (REASON)": how a reader refuses a file that is not what
// its name says.
TFileStatus NotA(const std::filesystem::path& path, std::string_view what,
                 const std::string& reason);

// Why a file of this many bytes is not one image of imageSize bytes; empty
// when it is. A size above imageSize stands for any longer file.
std::string ImageSizeProblem(std::size_t fileSize, std::size_t imageSize);

// Reads a file that must hold exactly one record's image. The image is
// checked in a copy (problem gives why it cannot be a record, empty when it
// can), so a file that is refused leaves the record as it was.
template <typename Record>
TFileStatus ReadRecordImage(const std::filesystem::path& path, Record& record,
                            std::string_view what, std::string (*problem)(const Record&)) {
    auto read = std::make_unique<Record>();
    std::size_t size = 0;
    if (TFileStatus status = ReadImageOver(path, WritableBytesOf(*read), size); !status)
        return status;
    if (std::string reason = ImageSizeProblem(size, sizeof(Record)); !reason.empty())
        return NotA(path, what, reason);
    if (std::string reason = problem(*read); !reason.empty()) return NotA(path, what, reason);
    record = *read;
    return TFileStatus::Ok();
}
