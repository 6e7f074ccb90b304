#pragma once

#include "files/sequence_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

// A sequence image the command line wrote, read back for checking.
inline std::unique_ptr<TSequence> ReadSqx(const std::filesystem::path& path) {
    auto s = std::make_unique<TSequence>();
    const TFileStatus status = ReadSequenceFile(path, *s);
    EXPECT_TRUE(status.IsOk()) << status.Error();
    return s;
}
