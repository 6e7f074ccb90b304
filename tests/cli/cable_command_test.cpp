/*
 * Checks the cable command through RunOrdanixCli with in-memory streams. It writes a cable-set
 * file from segments given in full or by name from a segment library, and refuses bad arguments. A
 * written file must match what WriteCableFile produces for the same set. info must list it, and
 * generate must give the same output from the file as from the segments themselves. Bad arguments
 * exit with kExitUsage, one line on stderr, nothing on stdout and no .cbl file; an unwritable path
 * exits with kExitFailure.
 */
#include "cable/cable_files.h"
#include "cli.h"
#include "cli/sequence_files.h"
#include "support/file_contents.h"
#include "support/segments.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CableCommand : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    int Run(const std::vector<std::string>& args) {
        // Both streams are emptied before each run, so out_ and err_ hold only the last command's
        // output.
        out_.str("");
        err_.str("");
        return RunOrdanixCli(args, out_, err_);
    }

    TTempFolder folder_;
    std::ostringstream out_, err_;
};

// The file is the image the core writes for the same cable set, which
// generate then reads as it reads the segments themselves.
TEST_F(CableCommand, WritesTheCableSetThatInfoShowsAndGenerateUses) {
    // A segment is NAME:FIRST-LAST:SPACING, and a trailing "rev" makes it reversible.
    ASSERT_EQ(
        Run({"cable", Path("Line.cbl"), "--segment", "S1:1-24:5", "--segment", "S2:25-48:5:rev"}),
        kExitOk)
        << err_.str();
    EXPECT_EQ(out_.str(),
              "Written: " + Path("Line.cbl") + " (cable set Line: 2 segments, 48 nodes)\n");
    ASSERT_TRUE(WriteCableFile(Path("expected.cbl"), TwoSegmentCable(5, true)));
    // Comparing the whole text of both files checks every byte, not just the fields read back.
    EXPECT_EQ(ReadText(Path("Line.cbl")), ReadText(Path("expected.cbl")));

    ASSERT_EQ(Run({"info", Path("Line.cbl")}), kExitOk) << err_.str();
    EXPECT_EQ(out_.str(), "Line\n"
                          "  S1: nodes 1-24, spacing 5\n"
                          "  S2: nodes 25-48, spacing 5, reversible\n");

    // "--out -" sends the generated sequence to stdout, so the two runs can be compared as
    // strings.
    const std::vector<std::string> array = {"--array",  "dd",  "--spacing", "5",
                                            "--levels", "1-3", "--out",     "-"};
    std::vector<std::string> fromFile = {"generate", "--cable", Path("Line.cbl")};
    std::vector<std::string> fromSegments = {"generate", "--segment", "S1:1-24:5", "--segment",
                                             "S2:25-48:5:rev"};
    fromFile.insert(fromFile.end(), array.begin(), array.end());
    fromSegments.insert(fromSegments.end(), array.begin(), array.end());
    // The run from segments goes first, because out_ is reset by the next Run.
    ASSERT_EQ(Run(fromSegments), kExitOk) << err_.str();
    const std::string expected = out_.str();
    ASSERT_EQ(Run(fromFile), kExitOk) << err_.str();
    EXPECT_EQ(out_.str(), expected);
}

TEST_F(CableCommand, LibrarySegmentsAreTakenByNameBesideSegmentsGivenInFull) {
    ASSERT_TRUE(
        WriteSegmentLibrary(Path("Segments.org"), {TSegment(), MakeSegment("Short", 1, 12, 2),
                                                   MakeSegment("Long", 13, 60, 5)}));
    // Library names and full segments can be mixed, and the cable keeps them in command-line
    // order: Long, Tail, Short.
    ASSERT_EQ(Run({"cable", Path("Mixed.cbl"), "--library", Path("Segments.org"), "--segment",
                   "Long", "--segment", "Tail:61-64:10", "--segment", "Short", "--quiet"}),
              kExitOk)
        << err_.str();
    EXPECT_EQ(out_.str(), "");
    TCable cable;
    ASSERT_TRUE(ReadCableFile(Path("Mixed.cbl"), cable));
    EXPECT_EQ(cable.Name(), "Mixed");
    ASSERT_EQ(cable.UsedSegmentCount(), 3);
    EXPECT_EQ(cable.Segments[0].Name(), "Long");
    EXPECT_EQ(cable.Segments[0].NodeSpacing, 5);
    EXPECT_EQ(cable.Segments[1].Name(), "Tail");
    EXPECT_EQ(cable.Segments[2].Name(), "Short");
    EXPECT_EQ(cable.Segments[2].LastNode, 12);
}

TEST_F(CableCommand, BadArgumentIsNamedInOneLineAndNothingIsWritten) {
    ASSERT_TRUE(WriteSegmentLibrary(Path("Segments.org"), {MakeSegment("Far", 1990, 2100, 5)}));
    // A few bytes of text stand for a library file that cannot be read.
    WriteText(Path("broken.org"), "not 44 bytes");
    // 32 characters is one more than the 31 the refusal names.
    const std::string longName(32, 'n');
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        std::string Named;
    } cases[] = {
        {"no segment", {"@c.cbl"}, "--segment"},
        {"not a .cbl file", {"@c.txt", "--segment", "S1:1-24:5"}, ".cbl"},
        {"name too long", {"@" + longName + ".cbl", "--segment", "S1:1-24:5"}, "31 characters"},
        {"two files", {"@c.cbl", "@d.cbl", "--segment", "S1:1-24:5"}, "one FILE.cbl"},
        {"overlap", {"@c.cbl", "--segment", "S1:1-24:5", "--segment", "S2:20-30:5"}, "S2"},
        {"node above 1999", {"@c.cbl", "--segment", "S1:1-2500:1"}, "2500"},
        {"name without library", {"@c.cbl", "--segment", "Far"}, "NAME:FIRST-LAST"},
        {"unknown library name",
         {"@c.cbl", "--library", "@Segments.org", "--segment", "Near"},
         "Near"},
        {"library node above 1999",
         {"@c.cbl", "--library", "@Segments.org", "--segment", "Far"},
         "1999"},
        {"unreadable library",
         {"@c.cbl", "--library", "@broken.org", "--segment", "S1:1-24:5"},
         "broken.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> args{"cable"};
        for (const std::string& arg : c.Args)
            args.push_back(arg.starts_with("@") ? Path(arg.substr(1)) : arg);
        EXPECT_EQ(Run(args), kExitUsage);
        const std::string err = err_.str();
        // Exactly one newline means the refusal is a single line, with no usage text after it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.Named), std::string::npos) << err;
        EXPECT_EQ(out_.str(), "");
        // The whole folder is scanned, so a .cbl file under any name counts as written.
        for (const auto& entry : fs::directory_iterator(folder_.Path()))
            EXPECT_NE(entry.path().extension(), ".cbl") << entry.path();
    }
}

TEST_F(CableCommand, FileThatCannotBeWrittenExitsWithOne) {
    // The folder "missing" does not exist, so the write fails once the arguments have been
    // accepted, which gives exit 1 and not the usage code.
    EXPECT_EQ(Run({"cable", Path("missing/c.cbl"), "--segment", "S1:1-24:5"}), kExitFailure);
    EXPECT_NE(err_.str().find("c.cbl"), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
}

} // namespace
