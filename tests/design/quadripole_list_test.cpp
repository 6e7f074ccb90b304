/*
 * Tests the text form of quadripole lists. Written lines number electrodes from 1 and end with
 * CRLF. Reading maps the numbers back to 0-based indices checked against an electrode count, skips
 * comments and blank lines, and takes commas, tabs and runs of spaces as separators. Failures come
 * back as a TFileStatus whose message names the file, the line and the problem. Each test works in
 * its own TTempFolder.
 */
#include "design/quadripole_list.h"
#include "support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode writes the text byte for byte, so a "\r\n" in a test's input reaches the reader
    // as written.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(QuadripoleList, ReadsBackWhatItWritesNumberedFromOne) {
    TTempFolder folder;
    const std::vector<TDesignQuadripole> design = {{0, 1, 2, 3}, {0, 3, 1, 2}, {4, 7, 5, 6}};
    // Each index is shifted up by one, so {4, 7, 5, 6} is written as "5 8 6 7".
    EXPECT_EQ(QuadripoleListText(design), "1 2 3 4\r\n1 4 2 3\r\n5 8 6 7\r\n");
    ASSERT_TRUE(WriteQuadripoleList(folder.Path() / "d.txt", design).IsOk());
    std::vector<TDesignQuadripole> read;
    // 8 is the electrode count, so the reader accepts numbers 1 to 8 only.
    ASSERT_TRUE(ReadQuadripoleList(folder.Path() / "d.txt", 8, read).IsOk());
    EXPECT_EQ(read, design);
}

TEST(QuadripoleList, SkipsCommentsAndBlankLinesAndTakesAnySeparator) {
    TTempFolder folder;
    WriteText(folder.Path() / "d.txt", "# A B M N\n\n1,2,3,4\n 5\t6  7 8 \r\n");
    std::vector<TDesignQuadripole> read;
    ASSERT_TRUE(ReadQuadripoleList(folder.Path() / "d.txt", 8, read).IsOk());
    EXPECT_EQ(read, (std::vector<TDesignQuadripole>{{0, 1, 2, 3}, {4, 5, 6, 7}}));
}

TEST(QuadripoleList, NamesTheLineAndTheProblem) {
    const struct {
        std::string text;
        int line;
        std::string problem;
    } cases[] = {
        {"1 2 3 4\n1 2 3\n", 2, "expected four electrode numbers A B M N"},
        {"1 2 3 4 5\n", 1, "expected four electrode numbers"},
        {"# c\n1 2 3 9\n", 2, "'9' is not an electrode number from 1 to 8"},
        {"0 2 3 4\n", 1, "'0' is not an electrode number"},
        {"1 2 3 x\n", 1, "'x' is not an electrode number"},
        {"1 2 3 4.5\n", 1, "'4.5' is not an electrode number"},
        {"1 2 2 4\n", 1, "an electrode is named twice"},
    };
    TTempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(folder.Path() / "d.txt", c.text);
        std::vector<TDesignQuadripole> read;
        const TFileStatus status = ReadQuadripoleList(folder.Path() / "d.txt", 8, read);
        ASSERT_FALSE(status.IsOk());
        EXPECT_EQ(status.Line(), c.line);
        // The message need only contain the expected text, so the reader may add detail after it.
        EXPECT_NE(status.Error().find("d.txt, line " + std::to_string(c.line) + ": " + c.problem),
                  std::string::npos)
            << status.Error();
    }
}

TEST(QuadripoleList, RefusesAFileWithoutQuadripoleOrMissing) {
    TTempFolder folder;
    WriteText(folder.Path() / "empty.txt", "# nothing\n\n");
    std::vector<TDesignQuadripole> read;
    const TFileStatus empty = ReadQuadripoleList(folder.Path() / "empty.txt", 8, read);
    // A file holding only comments and blank lines is refused, with a message naming the file but
    // no line.
    EXPECT_NE(empty.Error().find("empty.txt: no quadripole in the file"), std::string::npos);
    EXPECT_FALSE(ReadQuadripoleList(folder.Path() / "missing.txt", 8, read).IsOk());
}

} // namespace
