/*
 * Tests names on import and export. A set's sequence names can collide once made into file names,
 * or would lead out of a folder, and export must keep each sequence's files apart inside the
 * target. SetUp generates three 48-node sequences titled "L1.a", "L1.b" and "../../evil", and
 * ImportAll brings them into one set folder. A last test builds a roll-along pair and checks that
 * the legacy format refuses the pair but takes each sequence on its own.
 */
#include "cli.h"
#include "files/legacy_sequence.h"
#include "support/file_contents.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Only the folder's own entries are listed, with no recursion.
std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A set holding "L1.a" and "L1.b", whose file names would both be L1, and
// "../../evil", whose name leads out of any folder; each dipole-dipole on
// nodes 1-48 with 132 quadripoles.
class ExportNames : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"L1.a", "L1.b", "../../evil"}) {
            // Files are named 0.sqx, 1.sqx and 2.sqx from the count so far, so only the --name
            // titles carry the awkward names.
            const std::string sqx = Path(std::to_string(sqx_.size()) + ".sqx");
            ASSERT_EQ(Run({"generate", "--segment", "S1:1-48:5", "--array", "dd", "--spacing", "5",
                           "--levels", "1-3", "--name", name, "--sqx", sqx, "--quiet"}),
                      kExitOk)
                << err_.str();
            // The path is kept in order, so sqx_[0] holds L1.a.
            sqx_.push_back(sqx);
        }
    }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return RunOrdanixCli(args, out_, err_);
    }

    // Every generated file goes into the one set, with any extra options after --set.
    int ImportAll(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> args{"import"};
        args.insert(args.end(), sqx_.begin(), sqx_.end());
        args.insert(args.end(), {"--set", Path("set")});
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args);
    }

    TTempFolder folder_;
    std::vector<std::string> sqx_;
    std::ostringstream out_, err_;
};

TEST_F(ExportNames, ImportReportsEachSequenceAddedAndEveryTildeRename) {
    // A second copy of L1.a, so the set already holds its name.
    sqx_.push_back(sqx_.front()); // L1.a again
    ASSERT_EQ(ImportAll(), kExitOk) << err_.str();
    const std::string counts = ": 48 electrodes, 132 quadripoles";
    // One "Added" line for each sequence; the repeated one gets "~" with the reason, then one
    // "Saved" line.
    EXPECT_EQ(out_.str(), "Added: L1.a (from " + sqx_[0] + counts + ")\n" + "Added: L1.b (from " +
                              sqx_[1] + counts + ")\n" + "Added: ../../evil (from " + sqx_[2] +
                              counts + ")\n" + "Added: L1.a~ (from " + sqx_[0] + counts +
                              "; \"~\" added, as the set holds L1.a)\n" + "Saved: " + Path("set") +
                              " (4 sequences)\n");
    // Names lose what follows the dot, and slashes become underscores. L1.b collides with L1 and
    // takes "~", and L1.a~ becomes L1~~.
    EXPECT_EQ(FileNames(Path("set")), (std::set<std::string>{"Comment.Txt", "L1.sqx", "L1~.sqx",
                                                             "_.._.._evil.sqx", "L1~~.sqx"}));
    // Importing again with --quiet still succeeds and prints nothing.
    EXPECT_EQ(ImportAll({"--quiet"}), kExitOk) << err_.str();
    EXPECT_EQ(out_.str(), "");
}

// Every file lands in the target folder under the set's own file name, none
// hidden, none replacing another sequence's.
TEST_F(ExportNames, EachSequenceKeepsItsOwnFilesInsideTheTarget) {
    ASSERT_EQ(ImportAll({"--quiet"}), kExitOk) << err_.str();
    const struct {
        const char* Format;
        std::set<std::string> Files;
    } cases[] = {
        {"spreadsheet", {"L1.txt", "L1~.txt", "_.._.._evil.txt"}},
        {"dexlan",
         {"L1_Quad.txt", "L1_Coor.txt", "L1.cfg", "L1~_Quad.txt", "L1~_Coor.txt", "L1~.cfg",
          "_.._.._evil_Quad.txt", "_.._.._evil_Coor.txt", "_.._.._evil.cfg"}},
        {"unified", {"L1.ohm", "L1~.ohm", "_.._.._evil.ohm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        const fs::path target = Path(c.Format);
        ASSERT_EQ(
            Run({"export", "--format", c.Format, "--from", Path("set"), "--to", target.string()}),
            kExitOk)
            << err_.str();
        EXPECT_EQ(FileNames(target), c.Files);
        // No file anywhere under the temporary folder starts with a dot, at any depth.
        for (const auto& entry : fs::recursive_directory_iterator(folder_.Path()))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
        // one report line per file, the renamed one saying why
        const std::string out = out_.str();
        // One report line for each file written: dexlan writes 3 per sequence, so 9 lines.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), long(c.Files.size())) << out;
        // The L1.b file is the one renamed, and its line says so.
        EXPECT_NE(out.find("(L1.b: 48 electrodes, 132 quadripoles; \"~\" added"), std::string::npos)
            << out;
    }
    // The renamed file still carries its sequence's own name, L1.b, in its contents.
    EXPECT_NE(ReadText(Path("spreadsheet/L1~.txt")).find("Name,L1.b\r\n"), std::string::npos);
}

TEST_F(ExportNames, FileThatCannotBeWrittenExitsWithOne) {
    ASSERT_EQ(ImportAll({"--quiet"}), kExitOk) << err_.str();
    fs::create_directories(Path("out/L1~.txt/keep")); // a folder cannot be replaced by a file
    EXPECT_EQ(
        Run({"export", "--format", "spreadsheet", "--from", Path("set"), "--to", Path("out")}),
        kExitFailure);
    EXPECT_NE(err_.str().find("L1~.txt"), std::string::npos) << err_.str();
}

// Two sequences of a roll-along series use one electrode number at two
// places, which a legacy file cannot hold: the refusal says how to export
// each on its own, and that way works.
TEST(LegacyExport, RollAlongSeriesIsRefusedWithHowToExportEachOnItsOwn) {
    TTempFolder folder;
    std::ostringstream out, err;
    // Empties both streams before each run, like the fixture's Run.
    const auto run = [&](std::vector<std::string> args) {
        out.str("");
        err.str("");
        return RunOrdanixCli(args, out, err);
    };
    const std::vector<std::string> line = {"generate",   "--segment", "S1:1-24:5", "--segment",
                                           "S2:25-48:5", "--array",   "dd",        "--spacing",
                                           "5",          "--levels",  "1-3",       "--quiet"};
    std::vector<std::string> first = line, next = line;
    first.insert(first.end(), {"--name", "Line1", "--sqx", (folder / "1.sqx").string()});
    // The second line rolls along from the first.
    next.insert(next.end(), {"--name", "Line2", "--roll-along", (folder / "1.sqx").string(),
                             "--sqx", (folder / "2.sqx").string()});
    ASSERT_EQ(run(first), kExitOk) << err.str();
    ASSERT_EQ(run(next), kExitOk) << err.str();
    ASSERT_EQ(run({"import", (folder / "1.sqx").string(), (folder / "2.sqx").string(), "--set",
                   (folder / "set").string(), "--quiet"}),
              kExitOk)
        << err.str();
    // A header-sized block with a marker at its start; writing it first makes any overwrite show.
    std::string header(kLegacyHeaderSize, '\0');
    // Twelve characters, as the replaced length says.
    header.replace(0, 12, "_DOC_Ordanix");
    for (const char* copy : {"both.seq", "Line1.seq", "Line2.seq"})
        WriteText(folder / copy, header);

    // Exporting the whole roll-along set to one legacy file is a usage error.
    EXPECT_EQ(run({"export", "--format", "seq", "--from", (folder / "set").string(), "--to",
                   (folder / "both.seq").string()}),
              kExitUsage);
    const std::string refusal = err.str();
    // The refusal is one line.
    EXPECT_EQ(std::count(refusal.begin(), refusal.end(), '\n'), 1) << refusal;
    EXPECT_NE(refusal.find("--sequence NAME --to"), std::string::npos) << refusal;
    // The refused export left the file exactly as it was.
    EXPECT_EQ(ReadText(folder / "both.seq"), header);

    const struct {
        const char* Name;
        const char* Quadripoles; // the second skips what the first measured
    } sequences[] = {{"Line1", "132"}, {"Line2", "75"}};
    for (const auto& s : sequences) {
        SCOPED_TRACE(s.Name);
        const fs::path copy = folder / (std::string(s.Name) + ".seq");
        // Naming one sequence with --sequence makes the legacy export succeed.
        ASSERT_EQ(run({"export", "--format", "seq", "--from", (folder / "set").string(),
                       "--sequence", s.Name, "--to", copy.string()}),
                  kExitOk)
            << err.str();
        // The report counts one sequence and that sequence's own quadripoles.
        EXPECT_EQ(out.str(), "Written: " + copy.string() + " (1 sequence, " + s.Quadripoles +
                                 " quadripoles)\n");
    }
}

} // namespace
