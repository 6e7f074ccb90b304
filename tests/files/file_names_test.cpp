/*
 * Checks that SequenceFileName turns any sequence name into one file name inside its folder, and
 * that DistinctFileStems keeps names that would share a file apart.
 */
#include "files/file_names.h"

#include <gtest/gtest.h>

namespace {

// Only a dot after the last slash or backslash, and not that part's first character, starts an
// extension; separators become underscores and a leading dot gets "_" before it, so "a.b.c" keeps
// "a.b" and ".profile.v2" becomes "_.profile".
TEST(SequenceFileNameTest, ReplacesTheExtensionAndKeepsEveryNameInsideItsFolder) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Line1", "Line1.sqx"},
        {"Line1.old", "Line1.sqx"},
        {"Line1.", "Line1.sqx"},
        {"a.b.c", "a.b.sqx"},
        // a dot before the last "/" starts no extension: "evil" stays
        {"../../evil", "_.._.._evil.sqx"},
        {"../../etc/passwd.x", "_.._.._etc_passwd.sqx"},
        {"..\\x", "_.._x.sqx"},
        {"up/down", "up_down.sqx"},
        {"up.v2/down", "up.v2_down.sqx"},
        // a dot that starts the name or its last part is no extension
        {".profile", "_.profile.sqx"},
        {"dir/.hidden", "dir_.hidden.sqx"},
        {".profile.v2", "_.profile.sqx"},
        {"..", "_..sqx"},
        {".", "_..sqx"},
        {"", "_.sqx"},
        {"...", "_...sqx"},
    };
    for (const auto& c : cases) {
        const std::string file = SequenceFileName(c.name, ".sqx");
        EXPECT_EQ(file, c.expected) << c.name;
        EXPECT_EQ(file.find('/'), std::string::npos) << c.name;
        EXPECT_NE(file.front(), '.') << c.name;
    }
}

// Stems are compared regardless of letter case, and in input order a clash takes one more ~ until
// free: an earlier "L1~" pushes the second "L1" to "L1~~".
TEST(DistinctFileStemsTest, NamesSharingAFileAreKeptApartInOrder) {
    const struct {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::string> stems;
    } cases[] = {
        {"distinct", {"L1", "L2.a"}, {"L1", "L2"}},
        {"same stem", {"L1.a", "L1.b", "L1"}, {"L1", "L1~", "L1~~"}},
        {"letter case", {"line", "LINE.x"}, {"line", "LINE~"}},
        {"made equal by the file name", {"a/b", "a_b"}, {"a_b", "a_b~"}},
        {"a name already ending in ~", {"L1~", "L1.a", "L1.b"}, {"L1~", "L1", "L1~~"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DistinctFileStems(c.names), c.stems) << c.what;
}

TEST(SequenceFileNameTest, NulInsideANameIsReplaced) {
    const std::string name("ab\0cd", 5);
    EXPECT_EQ(SequenceFileName(name, "_Quad.txt"), std::string("ab_cd_Quad.txt"));
}

} // namespace
