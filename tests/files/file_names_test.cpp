#include "files/file_names.h"

#include <gtest/gtest.h>

namespace {

TEST(SequenceFileNameTest, ReplacesTheExtensionAndKeepsEveryNameInsideItsFolder) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Line1", "Line1.sqx"},
        {"Line1.old", "Line1.sqx"},
        {"a.b.c", "a.b.sqx"},
        {"../../etc/passwd", ".._..sqx"}, // the last dot starts the extension
        {"..\\x", "_..sqx"},
        {"up/down", "up_down.sqx"},
        {"..", "_..sqx"},
        {".", "_.sqx"},
        {"", "_.sqx"},
        {"...", "_...sqx"},
    };
    for (const auto& c : cases) {
        const std::string file = SequenceFileName(c.name, ".sqx");
        EXPECT_EQ(file, c.expected) << c.name;
        EXPECT_EQ(file.find('/'), std::string::npos) << c.name;
        EXPECT_NE(file, "..");
    }
}

TEST(SequenceFileNameTest, NulInsideANameIsReplaced) {
    const std::string name("ab\0cd", 5);
    EXPECT_EQ(SequenceFileName(name, "_Quad.txt"), std::string("ab_cd_Quad.txt"));
}

} // namespace
