/*
 * Tests ElidePath with a width predicate that counts characters. Leading folders give way to "..."
 * one at a time from the front, and the file name is always kept whole, even when it alone is too
 * wide.
 */
#include "optimizer/path_display.h"

#include <gtest/gtest.h>

namespace {

// A text fits when it has at most `width` characters.
auto Width(size_t width) {
    return [width](const std::string& text) { return text.size() <= width; };
}

// At width 32 the first folder becomes "..."; at 13 the leading slash goes too; at 9 only the name
// is left.
TEST(ElidePathTest, LeadingFoldersGiveWayFirstAndTheNameStaysWhole) {
    const std::string path = "/home/ana/surveys/north/line1.txt";
    const struct {
        size_t width;
        const char* shown;
    } cases[] = {
        {100, "/home/ana/surveys/north/line1.txt"},
        {33, "/home/ana/surveys/north/line1.txt"},
        {32, "/.../ana/surveys/north/line1.txt"},
        {28, "/.../surveys/north/line1.txt"},
        {20, "/.../north/line1.txt"},
        {14, "/.../line1.txt"},
        {13, ".../line1.txt"},
        {9, "line1.txt"},
        {3, "line1.txt"}, // never cut inside the name
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElidePath(path, Width(c.width)), c.shown) << c.width;
}

TEST(ElidePathTest, RelativePathsAndBareNames) {
    EXPECT_EQ(ElidePath("data/a/b.txt", Width(10)), ".../b.txt");
    EXPECT_EQ(ElidePath("data/a/b.txt", Width(5)), "b.txt");
    EXPECT_EQ(ElidePath("b.txt", Width(1)), "b.txt");
    // An empty path comes back empty.
    EXPECT_EQ(ElidePath("", Width(0)), "");
}

} // namespace
