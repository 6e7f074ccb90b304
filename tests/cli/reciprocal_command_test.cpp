/*
 * Tests of the reciprocal command and of generate's --reciprocal option, run through RunOrdanixCli
 * with output captured. Run turns every argument starting with '@' into a path in the test's
 * temporary folder before the command sees it. Results are read back with ReadSqx or by opening a
 * saved set, then compared against MakeReciprocal and ReciprocalOf from the planning code. Refused
 * calls must leave one stderr line, no stdout and no written file.
 */
#include "cli.h"
#include "cli/sequence_files.h"
#include "files/sequence_set.h"
#include "planning/reciprocal.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// std::getline splits at '\n' only. Binary mode means a '\r' before each newline would stay at the
// end of its line.
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// north.sqx "North", dipole-dipole on nodes 1-48, levels 1-3: 132 quadripoles;
// west.sqx "West", pole-dipole on nodes 1-24, levels 1-3; and the set "two"
// holding both.
class ReciprocalCommand : public ::testing::Test {
protected:
    // The set "two" is saved through the core's SaveSetAs, not through the command line. Each
    // sequence is added under its own title.
    void SetUp() override {
        ASSERT_EQ(Run({"generate", "--segment", "S1:1-48:5", "--array", "dd", "--spacing", "5",
                       "--levels", "1-3", "--name", "North", "--sqx", Path("north.sqx")}),
                  kExitOk)
            << err_.str();
        ASSERT_EQ(Run({"generate", "--segment", "S1:1-24:5", "--array", "pd", "--spacing", "5",
                       "--levels", "1-3", "--name", "West", "--sqx", Path("west.sqx")}),
                  kExitOk)
            << err_.str();
        TSequenceSet set;
        for (const char* file : {"north.sqx", "west.sqx"}) {
            std::unique_ptr<TSequence> s = ReadSqx(Path(file));
            const std::string title = s->Title();
            ASSERT_TRUE(set.Add(std::move(s), title));
        }
        TScriptedMessages messages;
        ASSERT_EQ(SaveSetAs(set, Path("two"), messages), TSaveAsOutcome::Saved);
    }

    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }

    // The '@' expansion happens here, so the tests in this fixture can write "@north.sqx" in place
    // of a full path.
    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        std::vector<std::string> expanded;
        for (const std::string& arg : args)
            expanded.push_back(arg.starts_with("@") ? Path(arg.substr(1)) : arg);
        return RunOrdanixCli(expanded, out_, err_);
    }

    // Quadripole counts by name of a saved set.
    std::map<std::string, int> SetContents(const std::string& folder) const {
        TSequenceSet set;
        TScriptedMessages messages;
        EXPECT_TRUE(OpenSet(set, Path(folder), messages).IsOk());
        std::map<std::string, int> contents;
        // The result is a map keyed by title, so each name in the set appears once with its
        // quadripole count.
        for (int i = 0; i < set.Count(); ++i)
            contents[set.At(i).Title()] = set.At(i).NbQuadripole;
        return contents;
    }

    TTempFolder folder_;
    std::ostringstream out_, err_;
};

// Each case adds arguments after "reciprocal". The empty case shows that --from is checked first.
TEST_F(ReciprocalCommand, RefusesABadArgumentInOneLineAndWritesNothing) {
    const struct {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{}, "--from is required"},
        {{"--from", "@north.sqx"}, "give either --sqx OUT.sqx or --to DIR"},
        {{"--from", "@north.sqx", "--sqx", "@out.sqx", "--to", "@set"}, "give either"},
        {{"--from", "@north.sqx", "--sqx", "@out.sqx", "extra"}, "unexpected argument 'extra'"},
        {{"--from", "@north.sqx", "--sqx", "@out.sqx", "--levels", "1"},
         "unknown option '--levels'"},
        {{"--from", "@missing.sqx", "--sqx", "@out.sqx"}, "missing.sqx: no such file or folder"},
        {{"--from", "@two", "--sqx", "@out.sqx"},
         "holds 2 sequences: choose one with --sequence NAME"},
        {{"--from", "@two", "--sequence", "South", "--to", "@set"},
         "--sequence South: no sequence of that name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        std::vector<std::string> args{"reciprocal"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Run(args), kExitUsage);
        const std::string err = err_.str();
        // Every refusal names the command in its prefix, fits on one line and writes neither
        // out.sqx nor the set folder.
        EXPECT_TRUE(err.starts_with("ordanix-cli reciprocal: ")) << err;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(out_.str(), "");
        EXPECT_FALSE(fs::exists(Path("out.sqx")));
        EXPECT_FALSE(fs::exists(Path("set")));
    }
}

TEST_F(ReciprocalCommand, WritesTheReciprocalImageAndSaysWhenItReplacesOne) {
    // The same command runs twice into r.sqx. Both runs succeed; only the second adds the note
    // that the file is replaced.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "again" : "first");
        // "north" finds "North" in the set, since the written title is North_R.
        ASSERT_EQ(Run({"reciprocal", "--from", "@two", "--sequence", "north", "--sqx", "@r.sqx"}),
                  kExitOk)
            << err_.str();
        EXPECT_EQ(out_.str(),
                  "Written: " + Path("r.sqx") + " (North_R: 48 electrodes, 132 quadripoles)\n");
        EXPECT_EQ(err_.str(),
                  again ? "note: " + Path("r.sqx") + " already exists; it is replaced\n" : "");
    }
    const auto expected = MakeReciprocal(*ReadSqx(Path("north.sqx")));
    // The whole TSequence is compared as raw bytes, so the written image must match
    // MakeReciprocal's result byte for byte.
    EXPECT_EQ(std::memcmp(ReadSqx(Path("r.sqx")).get(), expected.get(), sizeof(TSequence)), 0);
}

TEST_F(ReciprocalCommand, ToTheSetTwiceAddsNameRThenNameRTilde) {
    const std::string added =
        "Added: North_R (reciprocal of North: 48 electrodes, 132 quadripoles)\n";
    const std::string tilde = "Added: North_R~ (reciprocal of North: 48 electrodes, 132 "
                              "quadripoles; \"~\" added, as the set holds North_R)\n";
    // Two identical runs into the same set: the first adds North_R, the second must add North_R~
    // and say why.
    for (const std::string& line : {added, tilde}) {
        ASSERT_EQ(Run({"reciprocal", "--from", "@north.sqx", "--to", "@two"}), kExitOk)
            << err_.str();
        EXPECT_TRUE(out_.str().starts_with(line)) << out_.str();
    }
    // West counts 63 quadripoles here. The two reciprocals keep North's 132.
    EXPECT_EQ(SetContents("two"),
              (std::map<std::string, int>{
                  {"North", 132}, {"West", 63}, {"North_R", 132}, {"North_R~", 132}}));
    // A set folder that does not exist yet is made, as import does.
    ASSERT_EQ(Run({"reciprocal", "--from", "@two", "--sequence", "West", "--to", "@new"}), kExitOk)
        << err_.str();
    EXPECT_EQ(SetContents("new"), (std::map<std::string, int>{{"West_R", 63}}));
}

// Only a pole-dipole reciprocal gets the note. The dipole-dipole reciprocal of North leaves stderr
// empty.
TEST_F(ReciprocalCommand, TellsThatAPoleDipoleReciprocalSuitsTheSingleChannelFamilyOnly) {
    ASSERT_EQ(Run({"reciprocal", "--from", "@west.sqx", "--sqx", "@west_r.sqx"}), kExitOk);
    EXPECT_EQ(err_.str(), "note: West_R measures the potential on the remote electrode: a "
                          "single-channel instrument takes it, a multi-channel one does not (its "
                          "pole-dipole sequences inject through the remote electrode)\n");
    ASSERT_EQ(Run({"reciprocal", "--from", "@north.sqx", "--sqx", "@north_r.sqx"}), kExitOk);
    EXPECT_EQ(err_.str(), "");
}

// Exporting the set writes the normal and the reciprocal readings, and each
// reciprocal row is the normal row's m n a b over the same electrode list.
TEST_F(ReciprocalCommand, UnifiedExportOfTheSetPairsNormalAndReciprocalRows) {
    // West_R joins the set that holds West, so the export writes both files side by side.
    ASSERT_EQ(Run({"reciprocal", "--from", "@two", "--sequence", "West", "--to", "@two"}), kExitOk);
    ASSERT_EQ(Run({"export", "--format", "unified", "--from", "@two", "--to", "@out"}), kExitOk)
        << err_.str();
    const std::vector<std::string> normal = Lines(Path("out/West.ohm"));
    const std::vector<std::string> reciprocal = Lines(Path("out/West_R.ohm"));
    ASSERT_TRUE(fs::exists(Path("out/North.ohm")));
    ASSERT_EQ(reciprocal.size(), normal.size());
    // The first line holds the electrode count. For West's 24 electrodes, firstRow is 28, with
    // "63" at index 26 and the column title at index 27.
    const std::size_t firstRow = std::stoul(normal[0]) + 4;
    ASSERT_EQ(normal[firstRow - 1], "# a b m n");
    ASSERT_EQ(normal[firstRow - 2], "63");
    // Every line before the readings is identical, so both files describe the same electrodes.
    for (std::size_t i = 0; i < firstRow; ++i)
        EXPECT_EQ(reciprocal[i], normal[i]) << "line " << i;
    for (std::size_t i = firstRow; i < firstRow + 63; ++i) {
        std::istringstream row(normal[i]);
        std::string a, b, m, n;
        row >> a >> b >> m >> n;
        // Reading a, b, m, n from the normal row and expecting "m n a b" means the reciprocal
        // swaps the current pair with the potential pair.
        EXPECT_EQ(reciprocal[i], m + " " + n + " " + a + " " + b) << "line " << i;
    }
}

// ---------------------------------------------------------------------------
// generate --reciprocal

TEST_F(ReciprocalCommand, GenerateAddsTheReciprocalsOrMakesThemAlone) {
    // The reference is the fixture's north.sqx, generated with the same segment, spacing and
    // levels as each run below.
    const auto normal = ReadSqx(Path("north.sqx"));
    for (const std::string mode : {"add", "only"}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(Run({"generate", "--segment", "S1:1-48:5", "--array", "dd", "--spacing", "5",
                       "--levels", "1-3", "--name", "North", "--reciprocal", mode, "--sqx",
                       "@" + mode + ".sqx", "--out", "@" + mode + ".txt"}),
                  kExitOk)
            << err_.str();
        const auto s = ReadSqx(Path(mode + ".sqx"));
        EXPECT_EQ(s->Title(), "North");
        // With "add", the 132 normal quadripoles come first and the reciprocals follow them. With
        // "only", offset is 0, so the memcmp of the normal part compares no bytes.
        const int offset = mode == "add" ? 132 : 0;
        ASSERT_EQ(s->NbQuadripole, offset + 132);
        EXPECT_EQ(std::memcmp(s->Quadripoles, normal->Quadripoles, offset * sizeof(TQuadripole)),
                  0);
        for (int i = 0; i < 132; ++i) {
            const TQuadripole expected = ReciprocalOf(normal->Quadripoles[i]);
            // Each reciprocal is checked at the same position as its normal quadripole, so the
            // order is kept.
            ASSERT_EQ(std::memcmp(&s->Quadripoles[offset + i], &expected, sizeof expected), 0) << i;
        }
    }
}

TEST_F(ReciprocalCommand, GenerateRefusesWhatItCannotAdd) {
    const struct {
        std::vector<std::string> extra;
        std::string named;
    } cases[] = {
        {{"--reciprocal", "both"}, "--reciprocal both: must be add or only"},
        // 8352 quadripoles: twice as many would not fit the table
        {{"--spacing", "5,10", "--levels", "1-32/1-32", "--reciprocal", "add"},
         "--reciprocal add: NoName has 8352 quadripoles; with their reciprocals it would have "
         "16704, more than the 16000 a sequence holds; use --reciprocal only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // These are the common arguments. The "both" case has only two extra arguments, so it also
        // needs a spacing and levels, which the next step adds.
        std::vector<std::string> args{"generate", "--segment", "S1:1-150:5", "--array", "dd",
                                      "--sqx",    "@big.sqx",  "--out",      "@big.txt"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        // Only the bad-mode case has two extra arguments; the size case brings its own spacing and
        // levels.
        if (c.extra.size() == 2) args.insert(args.end(), {"--spacing", "5", "--levels", "1"});
        EXPECT_EQ(Run(args), kExitUsage);
        EXPECT_NE(err_.str().find(c.named), std::string::npos) << err_.str();
        // A refused generate creates neither the image nor the text file.
        EXPECT_FALSE(fs::exists(Path("big.sqx")));
        EXPECT_FALSE(fs::exists(Path("big.txt")));
    }
}

TEST_F(ReciprocalCommand, HelpTextsNameTheCommandAndTheOption) {
    ASSERT_EQ(Run({"--help"}), kExitOk);
    // The command list must include reciprocal as an indented entry followed by spaces.
    EXPECT_NE(out_.str().find("\n  reciprocal  "), std::string::npos) << out_.str();
    ASSERT_EQ(Run({"reciprocal", "--help"}), kExitOk);
    EXPECT_TRUE(out_.str().starts_with("Usage: ordanix-cli reciprocal --from PATH")) << out_.str();
    ASSERT_EQ(Run({"generate", "--help"}), kExitOk);
    EXPECT_NE(out_.str().find("--reciprocal add"), std::string::npos);
    EXPECT_NE(out_.str().find("--reciprocal only"), std::string::npos);
}

} // namespace
