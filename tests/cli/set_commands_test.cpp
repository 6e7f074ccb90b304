/*
 * Tests of the info, export and import commands on sequence images, text files, legacy .seq files,
 * cable files and set folders. The SetCommands fixture generates north.sqx, north.txt and
 * west.sqx, and MakeSet saves set folders through the core. The free helpers snapshot a folder so
 * each refused command can be shown to change nothing. Checks cover fragments in order, exactly
 * one error line, and the exit status: kExitOk, kExitUsage for a bad argument, kExitFailure for a
 * folder that cannot be made.
 */
#include "cable/cable_files.h"
#include "cli.h"
#include "cli/sequence_files.h"
#include "files/legacy_sequence.h"
#include "files/sequence_file.h"
#include "files/sequence_set.h"
#include "model/sequence.h"
#include "planning/sequence_field_time.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TFiles = std::map<std::string, std::string>; // file name -> contents

std::string ReadText(const fs::path& path) {
    // Binary mode reads the bytes as stored, '\r' included. A file that cannot be opened reads as
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, const std::string& text) {
    // Binary mode writes "\r\n" exactly as given on every platform, so the CSV-like inputs keep
    // their line ends.
    std::ofstream(path, std::ios::binary) << text;
}

// Every regular file of a folder with its contents: what "left exactly as it
// was" is checked against.
TFiles Snapshot(const fs::path& folder) {
    TFiles files;
    // Only one level of the folder is listed. A subfolder is recorded as "<folder>", so its
    // appearance counts as a change but its contents do not.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? ReadText(entry.path()) : "<folder>";
    return files;
}

// Names of the files added, removed or rewritten between two snapshots.
std::set<std::string> Changed(const TFiles& before, const TFiles& after) {
    std::set<std::string> changed;
    for (const auto& [name, contents] : before)
        if (!after.contains(name) || after.at(name) != contents) changed.insert(name);
    for (const auto& [name, contents] : after)
        if (!before.contains(name)) changed.insert(name);
    return changed;
}

std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& [name, contents] : Snapshot(folder))
        names.insert(name);
    return names;
}

// Quadripole counts by sequence name of a saved set, read by the core.
std::map<std::string, int> SetContents(const fs::path& folder) {
    TSequenceSet set;
    TScriptedMessages messages;
    EXPECT_TRUE(OpenSet(set, folder, messages).IsOk());
    std::map<std::string, int> contents;
    for (int i = 0; i < set.Count(); ++i)
        contents[set.At(i).Title()] = set.At(i).NbQuadripole;
    return contents;
}

// A legacy file as another program leaves it before an export: the bare
// header, no records.
void WriteLegacyTemplate(const fs::path& path) {
    // The header is kLegacyHeaderSize zero bytes, with its first 12 bytes replaced by the
    // 12-character "_DOC_Ordanix".
    std::string header(kLegacyHeaderSize, '\0');
    header.replace(0, 12, "_DOC_Ordanix");
    WriteText(path, header);
}

// Finds each fragment after the previous one.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& fragments) {
    // Each search starts after the end of the previous match, so fragments may not overlap. The
    // helper stops at the first missing fragment, so a failure is reported once.
    size_t at = 0;
    for (const std::string& fragment : fragments) {
        const size_t found = text.find(fragment, at);
        if (found == std::string::npos) {
            ADD_FAILURE() << "\"" << fragment << "\" missing or out of order in:\n" << text;
            return;
        }
        at = found + fragment.size();
    }
}

// Two lines sharing electrodes 1-24 at the same places:
//   north.sqx  "North", dipole-dipole on nodes 1-48, a = 5, levels 1-3: 132
//   west.sqx   "West.v2", pole-dipole on nodes 1-24, a = 5 and D2 = 10: 104,
//              each with the remote electrode as A
// and north.txt, the text file generate writes beside north.sqx.
class SetCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run({"generate", "--segment", "S1:1-24:5", "--segment", "S2:25-48:5", "--array",
                       "dd", "--spacing", "5", "--levels", "1-3", "--name", "North", "--sqx",
                       Path("north.sqx"), "--out", Path("north.txt")}),
                  kExitOk)
            << err_.str();
        ASSERT_EQ(Run({"generate", "--segment", "S1:1-24:5", "--array", "pd", "--spacing", "5,10",
                       "--levels", "1-3/1-2", "--name", "West.v2", "--sqx", Path("west.sqx")}),
                  kExitOk)
            << err_.str();
    }

    // Path("") gives the test folder with a trailing separator, which the whole-folder snapshots
    // and the expected error prefixes rely on.
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // info of north.sqx with these options says these fragments in order.
    void ExpectInfoOfNorth(const std::vector<std::string>& options,
                           const std::vector<std::string>& fragments) {
        std::vector<std::string> args = {"info", Path("north.sqx")};
        args.insert(args.end(), options.begin(), options.end());
        // The last option labels the case; with no options, that is the file path.
        SCOPED_TRACE(args.back());
        ASSERT_EQ(Run(args), kExitOk) << err_.str();
        ExpectInOrder(out_.str(), fragments);
    }

    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return RunOrdanixCli(args, out_, err_);
    }

    // A set folder saved by the core from the given sequence files.
    void MakeSet(const std::string& name, const std::vector<std::string>& sqxFiles) {
        TSequenceSet set;
        for (const std::string& file : sqxFiles) {
            std::unique_ptr<TSequence> s = ReadSqx(Path(file));
            const std::string title = s->Title();
            ASSERT_TRUE(set.Add(std::move(s), title));
        }
        TScriptedMessages messages;
        ASSERT_EQ(SaveSetAs(set, Path(name), messages), TSaveAsOutcome::Saved);
    }

    void ExpectOneErrorLineNaming(const std::string& named) const {
        const std::string err = err_.str();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // The single newline must be the last character, so the message is one line with nothing
        // after it.
        EXPECT_TRUE(err.ends_with("\n")) << err;
        EXPECT_NE(err.find(named), std::string::npos) << "should name " << named << ": " << err;
        EXPECT_EQ(out_.str(), "");
    }

    // "@name" stands for that file of the test's folder.
    std::vector<std::string> Expand(const std::vector<std::string>& args) const {
        std::vector<std::string> expanded;
        for (const std::string& arg : args)
            expanded.push_back(arg.starts_with("@") ? Path(arg.substr(1)) : arg);
        return expanded;
    }

    TTempFolder folder_;
    std::ostringstream out_, err_;
};

TEST_F(SetCommands, HelpListsTheFourCommandsAndEachAnswersItsOwn) {
    ASSERT_EQ(Run({"--help"}), kExitOk);
    const std::string usage = out_.str();
    for (const std::string command : {"generate", "info", "export", "import"}) {
        SCOPED_TRACE(command);
        // Each command must appear as an indented entry of the general usage text and answer its
        // own --help on stdout.
        EXPECT_NE(usage.find("\n  " + command + " "), std::string::npos) << usage;
        ASSERT_EQ(Run({command, "--help"}), kExitOk);
        EXPECT_TRUE(out_.str().starts_with("Usage: ordanix-cli " + command)) << out_.str();
        EXPECT_EQ(err_.str(), "");
    }
}

// ---------------------------------------------------------------------------
// info

TEST_F(SetCommands, InfoDescribesEachKindOfPath) {
    MakeSet("set", {"north.sqx", "west.sqx"});

    // The cable's second segment is reversible, and info must say so for S2.
    ASSERT_TRUE(WriteCableFile(Path("line.cbl"), TwoSegmentCable(2.5f, true)).IsOk());

    // north.seq starts as a bare template, then WriteLegacySequence writes North into it.
    WriteLegacyTemplate(Path("north.seq"));
    ASSERT_TRUE(WriteLegacySequence(*ReadSqx(Path("north.sqx")), Path("north.seq"), false).IsOk());

    const struct {
        const char* Path;
        std::vector<std::string> Fragments; // in this order
        int Sequences;
    } cases[] = {
        {"north.sqx",
         {"North\n", "Dipole dipole\n", "a = 5\n", " 1-3\n", " 48 (first 1, last 48)\n", " 132\n"},
         1},
        // the text import takes its name from the file
        {"north.txt", {"north\n", " 48 (first 1, last 48)\n", " 132\n"}, 1},
        // a legacy file saved without a name is named after the file
        {"north.seq", {"north\n", " 48 (first 1, last 48)\n", " 132\n"}, 1},
        {"set",
         {"North\n", " 132\n", "West.v2\n", "Pole dipole\n", "a = 5, D2 = 10\n",
          " 1-3 / 1-2 (in electrode spacings a)\n", " 24 (first 1, last 24)\n", " 104\n"},
         2},
        {"line.cbl",
         {"Line\n", "S1: nodes 1-24, spacing 2.5\n", "S2: nodes 25-48, spacing 2.5, reversible\n"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        ASSERT_EQ(Run({"info", Path(c.Path)}), kExitOk) << err_.str();
        EXPECT_EQ(err_.str(), "");
        ExpectInOrder(out_.str(), c.Fragments);
        const std::string out = out_.str();
        size_t described = 0;
        // Counting "quadripoles:" counts described sequences: 2 for the set, 1 for each single
        // file, 0 for the cable file.
        for (size_t at = out.find("quadripoles:"); at != std::string::npos;
             at = out.find("quadripoles:", at + 1))
            ++described;
        EXPECT_EQ(described, size_t(c.Sequences)) << out;
    }
}

// generate's --levels count in electrode spacings a for every length; the
// window's lists count a longer length's levels in its own dipole lengths
// ("2, 3, 4" of D3 = 3a are levels 6, 9 and 12): info gives both.
TEST_F(SetCommands, InfoGivesTheLevelsAsGenerateTakesThemAndAsTheWindowListsThem) {
    const struct {
        std::vector<std::string> Lengths; // --spacing, --levels
        std::string Levels;               // info's lines
    } cases[] = {
        {{"5", "1-3"}, "  levels:      1-3\n  electrodes:"},
        {{"5,10,15", "1-6/2-8/6,9,12"},
         "  levels:      1-6 / 2-8 / 6,9,12 (in electrode spacings a)\n"
         "               a 1-6; D2 1-4; D3 2,3,4 in dipole lengths, as the window lists them\n"},
        {{"5,10", "1,3/1-3,5"},
         "  levels:      1,3 / 1-3,5 (in electrode spacings a)\n"
         "               a 1,3; D2 1/2-3/2,5/2 in dipole lengths, as the window lists them\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Lengths[1]);
        ASSERT_EQ(Run({"generate", "--segment", "S1:1-48:5", "--array", "dd", "--spacing",
                       c.Lengths[0], "--levels", c.Lengths[1], "--sqx", Path("levels.sqx")}),
                  kExitOk)
            << err_.str();
        ASSERT_EQ(Run({"info", Path("levels.sqx")}), kExitOk) << err_.str();
        EXPECT_NE(out_.str().find(c.Levels), std::string::npos) << out_.str();
    }
}

TEST_F(SetCommands, InfoRefusesWhatItCannotReadInOneLineNamingIt) {
    WriteText(Path("notes.xyz"), "1,2,3,4\r\n");
    WriteText(Path("loose.txt"), "hello\r\nworld\r\n"); // no section titles
    for (const char* file : {"nothing.sqx", "nowhere/", "notes.xyz", "loose.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Run({"info", Path(file)}), kExitUsage);
        ExpectOneErrorLineNaming(file);
    }
}

// north.sqx: 132 quadripoles, Time 1000 ms, stacks 3-6, resistivity, so a
// cycle of 2 s: 132 × (0.5 + 6) = 858 s and 132 × (0.5 + 12) = 1650 s on one
// channel; the receiver's count is the optimizer's grouping.
TEST_F(SetCommands, InfoGivesTheFieldTimeUnderTheModelAsked) {
    const std::unique_ptr<TSequence> north = ReadSqx(Path("north.sqx"));
    // The grouped count comes from the core's SequenceInjections, so the test does not fix how
    // many injections 10 or 4 channels need.
    const auto grouped = [&north](int channels) {
        return std::to_string(SequenceInjections(*north, channels).Grouped);
    };
    const struct {
        std::vector<std::string> Options;
        std::vector<std::string> Fragments;
    } cases[] = {
        {{},
         {"field time:  14-28 min on 1 channel, ", " on 10 channels\n",
          "injections:  132 injections on 1 channel, " + grouped(10) + " on 10 channels\n",
          "model:       0.5 s per injection + 3-6 stacks x 2 s (1000 ms x 2, Rho)\n"}},
        // 132 × 7 = 924 s and 132 × 13 = 1716 s
        {{"--channels", "4", "--overhead", "1"},
         {"field time:  15-29 min on 1 channel, ", " on 4 channels\n",
          "132 injections on 1 channel, " + grouped(4) + " on 4 channels\n",
          "model:       1 s per injection + 3-6 stacks x 2 s"}},
        // a cycle of 2.5 s: 132 × 8 = 1056 s and 132 × 15.5 = 2046 s
        {{"--resistivity-cycle=2.5", "--ip-cycle", "6"},
         {"field time:  18-34 min on 1 channel", "3-6 stacks x 2.5 s (1000 ms x 2.5, Rho)\n"}},
    };
    for (const auto& c : cases)
        ExpectInfoOfNorth(c.Options, c.Fragments);
    // Grouping must save injections on 10 channels, or the two counts in the first case would be
    // equal.
    EXPECT_LT(SequenceInjections(*north, 10).Grouped, 132);
}

// Only the error's prefix is pinned. For --channels, just the option and value are checked, not
// the stated range.
TEST_F(SetCommands, InfoRefusesAFieldTimeModelOutOfRange) {
    const struct {
        std::vector<std::string> Options;
        const char* Error;
    } cases[] = {
        {{"--channels", "1"}, "--channels 1: "},
        {{"--channels", "11"}, "--channels 11: "},
        {{"--overhead", "-1"},
         "--overhead -1: The overhead per injection (s) must be between 0 and 60, not -1"},
        {{"--overhead", "soon"}, "--overhead soon: 'soon' is not a number"},
        {{"--resistivity-cycle", "0.5"},
         "--resistivity-cycle 0.5: The resistivity cycle factor must be between 1 and 20"},
        {{"--ip-cycle", "25"}, "--ip-cycle 25: The IP cycle factor must be between 1 and 20"},
        {{"--ip-cycle"}, "--ip-cycle"},
        {{"--current", "0"},
         "--current 0: The injected current (mA) must be between 0.1 and 10000"},
        {{"--noise-floor", "x"}, "--noise-floor x: 'x' is not a number"},
        {{"--resistivity", "2e5"},
         "--resistivity 2e5: The typical resistivity (ohm m) must be between 0.1 and 100000, not "
         "200000"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"info", Path("north.sqx")};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        SCOPED_TRACE(c.Error);
        EXPECT_EQ(Run(args), kExitUsage);
        // --ip-cycle with no value is also a usage error, named by the option alone.
        EXPECT_TRUE(err_.str().starts_with(std::string("ordanix-cli info: ") + c.Error))
            << err_.str();
        EXPECT_EQ(out_.str(), "");
    }
}

// north.sqx on 100 ohm m: V = rho I / (pi n (n+1) (n+2) a) with a = 5 m,
// 106 mV at n = 1 (45 readings), 27 mV at n = 2 (44), 11 mV at n = 3 (43).
TEST_F(SetCommands, InfoGivesTheSignalOfTheSiteAsked) {
    const struct {
        std::vector<std::string> Options;
        std::vector<std::string> Fragments;
    } cases[] = {
        {{},
         {"signal:      11-106 mV (median 27 mV) at 100 ohm m and 100 mA\n",
          "weak:        0 readings below the noise floor (0.1 mV), 0 below 10 x it\n"}},
        // half the current: n = 2 and n = 3 fall below 10 x 2 mV
        {{"--current", "50", "--noise-floor", "2"},
         {"signal:      5.3-53 mV (median 13 mV) at 100 ohm m and 50 mA\n",
          "weak:        0 readings below the noise floor (2 mV), 87 below 10 x it\n"}},
        {{"--resistivity", "10", "--noise-floor", "2"},
         {"signal:      1.1-11 mV (median 2.7 mV) at 10 ohm m and 100 mA\n",
          "weak:        43 readings below the noise floor (2 mV), 132 below 10 x it\n"}},
    };
    for (const auto& c : cases)
        ExpectInfoOfNorth(c.Options, c.Fragments);
}

// ---------------------------------------------------------------------------
// export

TEST_F(SetCommands, ExportWritesEachFormatsFilesIntoAFolderItCreates) {
    MakeSet("set", {"north.sqx", "west.sqx"});
    const struct {
        const char* Format;
        std::set<std::string> Files;
    } cases[] = {
        {"spreadsheet", {"North.txt", "West.txt"}},
        {"dexlan",
         {"North_Quad.txt", "North_Coor.txt", "North.cfg", "West_Quad.txt", "West_Coor.txt",
          "West.cfg"}},
        {"unified", {"North.ohm", "West.ohm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format);
        // The target is two levels below a folder that does not exist, so export must create every
        // missing parent.
        const fs::path target = Path(std::string(c.Format) + "/deeper/out");
        ASSERT_EQ(
            Run({"export", "--format", c.Format, "--from", Path("set"), "--to", target.string()}),
            kExitOk)
            << err_.str();
        EXPECT_EQ(err_.str(), "");
        EXPECT_EQ(FileNames(target), c.Files);
    }
    EXPECT_EQ(fs::file_size(Path("dexlan/deeper/out/West.cfg")), 25036u);
    // The unified file opens with North's electrode count, 48.
    EXPECT_TRUE(ReadText(Path("unified/deeper/out/North.ohm")).starts_with("48\n"));
}

TEST_F(SetCommands, SpreadsheetExportIsTheLayoutGenerateWritesWithTheChosenSeparator) {
    for (const char* separator : {"comma", "space", "tab"}) {
        SCOPED_TRACE(separator);
        // generate writes only the text file here. The export of the fixture's north.sqx with the
        // same separator must produce the same bytes.
        ASSERT_EQ(Run({"generate", "--segment", "S1:1-24:5", "--segment", "S2:25-48:5", "--array",
                       "dd", "--spacing", "5", "--levels", "1-3", "--name", "North", "--separator",
                       separator, "--out", Path("generated.txt")}),
                  kExitOk);
        ASSERT_EQ(Run({"export", "--format", "spreadsheet", "--from", Path("north.sqx"), "--to",
                       Path(separator), "--separator", separator}),
                  kExitOk)
            << err_.str();
        EXPECT_EQ(ReadText(Path(separator) + "/North.txt"), ReadText(Path("generated.txt")));
    }
}

TEST_F(SetCommands, ExportSequencePicksOnlyTheNamedOnes) {
    MakeSet("set", {"north.sqx", "west.sqx"});
    // names are matched without regard to letter case, as in the set
    ASSERT_EQ(Run({"export", "--format", "unified", "--from", Path("set"), "--sequence", "west.V2",
                   "--to", Path("out")}),
              kExitOk)
        << err_.str();
    EXPECT_EQ(FileNames(Path("out")), std::set<std::string>{"West.ohm"});
}

TEST_F(SetCommands, ExportRefusesABadArgumentInOneLineAndWritesNothing) {
    MakeSet("set", {"north.sqx", "west.sqx"});
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        const char* Named;
    } cases[] = {
        {"unknown sequence",
         {"--format", "unified", "--from", "@set", "--sequence", "North", "--sequence", "East",
          "--to", "@out"},
         "East"},
        {"unknown format", {"--format", "xls", "--from", "@set", "--to", "@out"}, "--format"},
        {"missing source",
         {"--format", "unified", "--from", "@gone.sqx", "--to", "@out"},
         "gone.sqx"},
        {"unknown separator",
         {"--format", "spreadsheet", "--from", "@set", "--to", "@out", "--separator", "semicolon"},
         "--separator"},
        {"no target", {"--format", "unified", "--from", "@set"}, "--to"},
        {"target is a file",
         {"--format", "unified", "--from", "@set", "--to", "@north.txt"},
         "north.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> args{"export"};
        for (const std::string& arg : Expand(c.Args))
            args.push_back(arg);
        EXPECT_EQ(Run(args), kExitUsage);
        ExpectOneErrorLineNaming(c.Named);
        // A refused export never creates the target folder.
        EXPECT_FALSE(fs::exists(Path("out")));
    }
}

TEST_F(SetCommands, SeqExportFillsTheTemplateWithEveryChosenSequence) {
    MakeSet("set", {"north.sqx", "west.sqx"});
    const struct {
        std::vector<std::string> Chosen;
        int Quadripoles;
        int Electrodes;
    } cases[] = {
        {{}, 132 + 104, 48},
        {{"--sequence", "West.v2"}, 104, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Quadripoles);
        // The template is rewritten each time, so the second case does not read on top of the
        // first one's records.
        WriteLegacyTemplate(Path("line.seq"));
        std::vector<std::string> args{"export",    "--format", "seq",           "--from",
                                      Path("set"), "--to",     Path("line.seq")};
        args.insert(args.end(), c.Chosen.begin(), c.Chosen.end());
        ASSERT_EQ(Run(args), kExitOk) << err_.str();

        auto s = std::make_unique<TSequence>();
        ASSERT_TRUE(ReadLegacySequence(Path("line.seq"), *s).IsOk());
        EXPECT_EQ(s->NbQuadripole, c.Quadripoles);
        EXPECT_EQ(s->NbElectrode, c.Electrodes);
        // West's quadripoles come last, their A the remote electrode
        const TQuadripole& last = s->Quadripoles[s->NbQuadripole - 1];
        EXPECT_EQ(last.A, 0);
    }
}

TEST_F(SetCommands, SeqExportRefusedLeavesTheTargetAsItWas) {
    // electrode 1 at X 3 instead of 0: it cannot share North's records
    ASSERT_EQ(Run({"generate", "--segment", "S1:1-24:5", "--array", "wenner", "--spacing", "5",
                   "--levels", "1-2", "--name", "Shifted", "--xyz", "3,0,0", "--sqx",
                   Path("shifted.sqx")}),
              kExitOk);
    MakeSet("clash", {"north.sqx", "shifted.sqx"});
    WriteLegacyTemplate(Path("line.seq"));
    WriteText(Path("other.seq"), "not a legacy file");
    const struct {
        const char* Name;
        const char* From;
        const char* Target;
    } cases[] = {
        {"no such file", "set", "missing.seq"},
        {"not a legacy file", "set", "other.seq"},
        {"second sequence does not fit the first's electrodes", "clash", "line.seq"},
    };
    MakeSet("set", {"north.sqx", "west.sqx"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Path("") snapshots the test folder's top level, so a new or rewritten file anywhere
        // there shows up.
        const TFiles before = Snapshot(Path(""));
        EXPECT_EQ(
            Run({"export", "--format", "seq", "--from", Path(c.From), "--to", Path(c.Target)}),
            kExitUsage);
        ExpectOneErrorLineNaming(c.Target);
        EXPECT_EQ(Changed(before, Snapshot(Path(""))), std::set<std::string>{});
    }
}

TEST_F(SetCommands, UnifiedExportImportsBackWithTheSameQuadripolesAndCoordinates) {
    // Coordinates that are not round numbers, and a remote electrode.
    ASSERT_EQ(Run({"generate", "--segment", "S1:1-24:2.5", "--array", "pd", "--spacing", "2.5,5",
                   "--levels", "1-3/1-2", "--xyz", "10.1,-3.3,1.7", "--name", "Odd", "--sqx",
                   Path("odd.sqx")}),
              kExitOk)
        << err_.str();
    ASSERT_EQ(Run({"export", "--format", "unified", "--from", Path("odd.sqx"), "--to", Path("u")}),
              kExitOk)
        << err_.str();
    ASSERT_EQ(Run({"import", Path("u/Odd.ohm"), "--set", Path("set")}), kExitOk) << err_.str();

    auto before = ReadSqx(Path("odd.sqx"));
    auto after = ReadSqx(Path("set/Odd.sqx"));
    EXPECT_EQ(after->Title(), "Odd");
    ASSERT_EQ(after->NbQuadripole, before->NbQuadripole);
    ASSERT_GT(before->NbQuadripole, 0);
    // Electrode number 0 is the remote one. It is compared as the origin, not through the
    // electrode table.
    const auto place = [](const TSequence& s, int number) {
        const TElectrode& e = s.Electrodes[number];
        return number == 0 ? std::tuple{0.0f, 0.0f, 0.0f} : std::tuple{e.X, e.Y, e.Z};
    };
    for (int i = 0; i < before->NbQuadripole; ++i) {
        const TQuadripole& b = before->Quadripoles[i];
        const TQuadripole& a = after->Quadripoles[i];
        SCOPED_TRACE("quadripole " + std::to_string(i + 1));
        // Remote and local must match quadripole by quadripole, before the positions are compared.
        EXPECT_EQ(a.A == 0, b.A == 0);
        EXPECT_EQ(place(*after, a.A), place(*before, b.A));
        EXPECT_EQ(place(*after, a.B), place(*before, b.B));
        EXPECT_EQ(place(*after, a.M), place(*before, b.M));
        EXPECT_EQ(place(*after, a.N), place(*before, b.N));
    }
}

// ---------------------------------------------------------------------------
// import

TEST_F(SetCommands, ImportCreatesTheSetFolderAndSavesEverySequence) {
    // north.txt is named after its file, and "north" clashes with "North"
    ASSERT_EQ(Run({"import", Path("north.sqx"), Path("west.sqx"), Path("north.txt"), "--set",
                   Path("sets/new")}),
              kExitOk)
        << err_.str();
    EXPECT_EQ(err_.str(), "");
    // The set folder gets a Comment.Txt beside one image per sequence. "north" is stored as north~
    // because it clashes with "North".
    EXPECT_EQ(FileNames(Path("sets/new")),
              (std::set<std::string>{"Comment.Txt", "North.sqx", "West.sqx", "north~.sqx"}));
    EXPECT_EQ(SetContents(Path("sets/new")),
              (std::map<std::string, int>{{"North", 132}, {"West.v2", 104}, {"north~", 132}}));
}

TEST_F(SetCommands, SecondImportAddsBesideTheSetWithATildeOnANameClash) {
    MakeSet("set", {"north.sqx", "west.sqx"});
    const TFiles before = Snapshot(Path("set"));
    ASSERT_EQ(Run({"import", Path("north.sqx"), "--set", Path("set")}), kExitOk) << err_.str();
    EXPECT_EQ(SetContents(Path("set")),
              (std::map<std::string, int>{{"North", 132}, {"West.v2", 104}, {"North~", 132}}));
    TFiles after = Snapshot(Path("set"));
    // erase returning 1 shows the new image was added. Every file already in the set, Comment.Txt
    // included, must keep its bytes.
    EXPECT_EQ(after.erase("North~.sqx"), 1u);
    EXPECT_EQ(Changed(before, after), std::set<std::string>{});
}

TEST_F(SetCommands, RefusedImportLeavesTheSetFolderAsItWas) {
    WriteText(Path("loose.txt"), "hello\r\nworld\r\n"); // no section titles
    WriteText(Path("typo.txt"), "#,A,B,M,N\r\n1, 1,2,3,4\r\n#,X,Y,Z\r\n1,0.0,0,0\r\n2,1x,0,0\r\n");
    WriteText(Path("notes.xyz"), "#,A,B,M,N\r\n1, 1,2,3,4\r\n");
    WriteText(Path("other.seq"), "not a legacy file");
    const struct {
        const char* Name;
        std::vector<std::string> Files;
        const char* Named;
    } cases[] = {
        {"text without sections", {"@north.sqx", "@loose.txt"}, "loose.txt"},
        {"malformed number", {"@north.sqx", "@typo.txt"}, "typo.txt: line 5"},
        {"unknown extension", {"@north.sqx", "@notes.xyz"}, "notes.xyz"},
        {"missing file", {"@gone.sqx"}, "gone.sqx"},
        {"not a legacy file", {"@other.seq", "@north.sqx"}, "other.seq"},
    };
    MakeSet("set", {"north.sqx", "west.sqx"});
    const TFiles before = Snapshot(Path("set"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each bad input is tried against the existing set and against a folder not yet made.
        // Neither may be touched.
        for (const char* set : {"set", "new"}) {
            SCOPED_TRACE(set);
            std::vector<std::string> args{"import"};
            for (const std::string& file : Expand(c.Files))
                args.push_back(file);
            args.insert(args.end(), {"--set", Path(set)});
            EXPECT_EQ(Run(args), kExitUsage);
            ExpectOneErrorLineNaming(c.Named);
        }
        EXPECT_EQ(Changed(before, Snapshot(Path("set"))), std::set<std::string>{});
        EXPECT_FALSE(fs::exists(Path("new")));
    }
}

// ---------------------------------------------------------------------------
// files that are not what their name says

// The text file generate wrote with the fifth quadripole line replaced.
std::string WithFifthQuadripoleLine(const std::string& text, const std::string& line,
                                    int& lineNumber) {
    std::vector<std::string> lines;
    // The text is split on "\r\n", as generate writes it, with no terminator kept.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    const auto title = std::find(lines.begin(), lines.end(), "#,A,B,M,N");
    lineNumber = static_cast<int>(title - lines.begin()) + 1 + 5;
    lines[lineNumber - 1] = line;
    std::string changed;
    for (const std::string& l : lines)
        changed += l + "\r\n";
    return changed;
}

// Bytes that are no text at all, the same on every run.
std::string NoiseBytes(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& c : bytes) {
        // A fixed seed and linear congruential step give the same bytes each run. Each byte is the
        // low eight bits of the state shifted right by 23.
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

// Only printable ASCII and line ends: nothing of a damaged file reaches the
// terminal raw.
bool IsPlainText(const std::string& text) {
    // Tab and '\r' count as not plain; only '\n' and the printable range from space to '~' pass.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); });
}

TEST_F(SetCommands, ReadersRefuseWhatTheyCannotReadWithExitTwoAndStoreNothing) {
    int typoLine = 0;
    // "x7" makes the M field of the fifth quadripole non-numeric. In the next file, electrode 49
    // lies beyond north.txt's 48 electrodes.
    WriteText(Path("typo.txt"),
              WithFifthQuadripoleLine(ReadText(Path("north.txt")), "5, 1,2,x7,8  ", typoLine));
    int unknownLine = 0;
    WriteText(Path("unknown.txt"),
              WithFifthQuadripoleLine(ReadText(Path("north.txt")), "5, 1,2,3,49  ", unknownLine));
    WriteText(Path("empty.sqx"), "");
    WriteText(Path("text.sqx"), ReadText(Path("north.txt")));
    // The noise image has the size given in the text.sqx error, so it is refused for its contents,
    // not its length.
    WriteText(Path("noise.sqx"), NoiseBytes(225608));
    WriteText(Path("noise.txt"), NoiseBytes(5000));
    const std::string typo = "typo.txt: line " + std::to_string(typoLine) +
                             ": \"x7\" does not read as an electrode number";
    const std::string unknown = "unknown.txt: line " + std::to_string(unknownLine) +
                                ": the quadripole names electrode 49, which the electrode "
                                "section does not hold";
    const struct {
        const char* File;
        std::string Error; // after "ordanix-cli COMMAND: " and the folder
    } cases[] = {
        {"empty.sqx", "empty.sqx: not a sequence image (an empty file)"},
        {"text.sqx", "text.sqx: not a sequence image (" +
                         std::to_string(ReadText(Path("north.txt")).size()) +
                         " bytes instead of 225608 bytes)"},
        {"noise.sqx", "noise.sqx: not a sequence image ("},
        {"noise.txt", "noise.txt: Quadripole file error: "},
        {"typo.txt", typo},
        {"unknown.txt", unknown},
    };
    MakeSet("set", {"north.sqx"});
    const TFiles before = Snapshot(Path("set"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        // The same file is tried by info, by an import into the existing set, and by an import
        // into a new set after a valid file. All three must refuse.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"info", Path(c.File)},
              {"import", Path(c.File), "--set", Path("set")},
              {"import", Path("west.sqx"), Path(c.File), "--set", Path("new")}}) {
            EXPECT_EQ(Run(args), kExitUsage);
            // folder_ / "" ends with a separator, and Error starts with the file name, so the
            // expected message begins with the file's full path.
            const std::string expected =
                "ordanix-cli " + args[0] + ": " + (folder_ / "").string() + c.Error;
            EXPECT_TRUE(err_.str().starts_with(expected)) << err_.str() << "\nnot\n" << expected;
            ExpectOneErrorLineNaming(c.File);
            EXPECT_TRUE(IsPlainText(err_.str())) << err_.str();
        }
        EXPECT_EQ(Changed(before, Snapshot(Path("set"))), std::set<std::string>{});
        EXPECT_FALSE(fs::exists(Path("new")));
    }
}

// The folder a command writes into: a file in its place is a bad argument,
// named with the problem (2); a folder that cannot be made is a failed write
// (1). Either way nothing is written.
TEST_F(SetCommands, TargetFolderThatIsAFileOrCannotBeMadeSaysSoWithItsExitStatus) {
    const struct {
        const char* Option;
        std::vector<std::string> Args; // the target folder follows
    } commands[] = {
        {"--set", {"import", "@north.sqx", "--set"}},
        {"--to", {"reciprocal", "--from", "@north.sqx", "--to"}},
        {"--to", {"export", "--format", "unified", "--from", "@north.sqx", "--to"}},
    };
    const struct {
        const char* Name;
        const char* Target;
        int Status;
        std::string Error; // after "ordanix-cli COMMAND: "
    } targets[] = {
        {"a file in its place", "north.txt", kExitUsage,
         " " + Path("north.txt") + ": is a file; give a folder (made when missing)"},
        {"below a file", "north.txt/set", kExitFailure,
         "cannot create the folder " + Path("north.txt/set") + ": "},
    };
    // The help text ties the exit statuses to their meaning; the cases below expect 2 and 1
    // accordingly.
    ASSERT_EQ(Run({"import", "--help"}), kExitOk);
    EXPECT_NE(out_.str().find("Exit status: 0 done, 1 the set could not be written, 2 a bad "
                              "argument"),
              std::string::npos)
        << out_.str();
    const TFiles before = Snapshot(Path(""));
    for (const auto& command : commands) {
        for (const auto& target : targets) {
            SCOPED_TRACE(command.Args[0] + ", " + target.Name);
            std::vector<std::string> args = Expand(command.Args);
            args.push_back(Path(target.Target));
            EXPECT_EQ(Run(args), target.Status);
            // A usage error begins with the option name, and the target's error text supplies the
            // space after it. A failed folder creation begins "cannot create the folder" with no
            // option.
            const std::string error =
                (target.Status == kExitUsage ? command.Option : "") + target.Error;
            EXPECT_TRUE(err_.str().starts_with("ordanix-cli " + command.Args[0] + ": " + error))
                << err_.str() << "\nnot\n"
                << error;
            ExpectOneErrorLineNaming(target.Target);
            // Every command and target leaves the test folder's top level exactly as it was.
            EXPECT_EQ(Changed(before, Snapshot(Path(""))), std::set<std::string>{});
        }
    }
}

TEST_F(SetCommands, InfoShowsNamesWithControlCharactersEscaped) {
    std::unique_ptr<TSequence> s = ReadSqx(Path("north.sqx"));
    // The title holds an escape byte and a 0xFF byte. info must print them as \x escapes in
    // uppercase hex and keep the printable characters between them.
    s->SetTitle("North\x1B[2J\xFF");
    ASSERT_TRUE(WriteSequenceFile(Path("odd.sqx"), *s).IsOk());
    ASSERT_EQ(Run({"info", Path("odd.sqx")}), kExitOk) << err_.str();
    EXPECT_TRUE(out_.str().starts_with("North\\x1B[2J\\xFF\n")) << out_.str();
}

} // namespace
