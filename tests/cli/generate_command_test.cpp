/*
 * Tests the CLI's generate command, which builds an electrode and quadripole sequence from cable
 * segments or a cable file and writes it as a CR LF text table, an .sqx image, or both. The
 * GenerateCommand fixture gives each test its own empty temporary folder. Its Run method calls the
 * CLI in process, capturing stdout and stderr in string streams that are cleared before each call.
 * Argument lists are built from the shared kLine base by Generate and Line, and text output is
 * split by CrLfLines and SectionLines. Tests check exit codes and messages, then read saved .sqx
 * files back to compare fields; roll-along and move-along tests need GenerateFirst to write
 * first.sqx before the second run.
 */
#include "cable/cable_files.h"
#include "cli.h"
#include "cli/sequence_files.h"
#include "files/sequence_file.h"
#include "model/sequence.h"
#include "model/texts.h"
#include "support/file_contents.h"
#include "support/program_run.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Nodes 1-48, 5 apart, as two cables of 24; dipole-dipole, a = 5, levels 1-3:
// electrodes at X 0 ... 235 and 45 + 44 + 43 quadripoles.
const std::vector<std::string> kLine = {"--segment", "S1:1-24:5", "--segment", "S2:25-48:5",
                                        "--array",   "dd",        "--spacing", "5",
                                        "--levels",  "1-3"};

// Builds "generate", then base, then extra, in that order. A test passes its own base to drop
// kLine entirely, as the gap and spacing-warning tests do.
std::vector<std::string> Generate(std::vector<std::string> extra,
                                  const std::vector<std::string>& base = kLine) {
    std::vector<std::string> args{"generate"};
    args.insert(args.end(), base.begin(), base.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Lines of a text that must end every line with CR LF; a bare CR or LF fails.
std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // Each line must be closed by a CR LF pair. If text remains after the last pair, a failure
        // is recorded and that tail is dropped. Empty text returns no lines and records no
        // failure.
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "text does not end with CR LF";
            break;
        }
        std::string line = text.substr(start, end - start);
        // A CR or LF left inside a line means a bare line end, so "a\nb\r\n" yields one line
        // "a\nb" and a failure. The line is still kept so later checks can run.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "bare line end in: " << line;
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

// Positions (in hundredths) of the first electrodes of one level's columns.
std::set<long> Columns(const TSequence& s, int level) {
    std::set<long> columns;
    for (int i = 0; i < s.NbQuadripole; ++i)
        if (s.Quadripoles[i].Level == level)
            columns.insert(std::lround(s.Electrodes[s.Quadripoles[i].A].X * 100));
    return columns;
}

// Fixture shared by the plain and parameterized tests; every test works only inside dir_.
class GenerateCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Parameterized test names contain '/', as in "NamesItAndWritesNothing/unknown_array". The
        // slash is replaced so the name stays a single folder name.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        // The process id in the folder name keeps parallel runs of the test binary from sharing a
        // folder.
        dir_ = fs::path(::testing::TempDir()) /
               ("ordanix_generate_" + std::to_string(::getpid()) + "_" + name);
        // Clears anything left by an earlier run with the same name, so the fs::exists checks
        // start from an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Clearing both streams makes out_ and err_ hold only the latest call's output; the return
    // value is the exit code.
    int Run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return RunOrdanixCli(args, out_, err_);
    }

    // The first sequence of a line, saved as first.sqx.
    void GenerateFirst() {
        // Writes both first.txt and first.sqx, since generate needs at least one destination. The
        // later roll-along and move-along runs read first.sqx.
        ASSERT_EQ(Run(Generate({"--sqx", Path("first.sqx"), "--out", Path("first.txt")})), kExitOk)
            << err_.str();
    }

    // A single stderr line means exactly one '\n' and that it comes last. The line must contain
    // the argument, and stdout must stay empty.
    void ExpectOneErrorLineNaming(const std::string& argument) const {
        const std::string err = err_.str();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(err.ends_with("\n")) << err;
        EXPECT_NE(err.find(argument), std::string::npos) << err;
        EXPECT_EQ(out_.str(), "");
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

// ---------------------------------------------------------------------------
// Help

TEST_F(GenerateCommand, HelpTextsDocumentEveryOption) {
    // The top-level help must at least mention the generate command.
    ASSERT_EQ(Run({"--help"}), kExitOk);
    EXPECT_NE(out_.str().find("generate"), std::string::npos);

    // Help for generate goes to stdout, with nothing on stderr.
    ASSERT_EQ(Run({"generate", "--help"}), kExitOk);
    EXPECT_EQ(err_.str(), "");
    // Each option is searched with a trailing space, so "--line" is not satisfied by
    // "--line-spacing".
    for (const char* option :
         {"--segment",    "--cable",     "--array",   "--spacing",   "--levels", "--first",
          "--count",      "--xyz",       "--name",    "--separator", "--time",   "--stacks",
          "--qmax",       "--ip",        "--vmn",     "--area",      "--line",   "--roll-along",
          "--move-along", "--x",         "--out",     "--sqx",       "--grid",   "--line-spacing",
          "--snake",      "--no-across", "--between", "--max-k"})
        EXPECT_NE(out_.str().find(std::string(option) + " "), std::string::npos) << option;
    // the unit of the levels, and the window's count of the same levels
    EXPECT_NE(out_.str().find("counts its levels in electrode spacings a"), std::string::npos);
    // Checks a wrapped help entry, including the continuation indent after the line break.
    EXPECT_NE(out_.str().find("2, 3, 4 of D3 = 3a are --levels\n                        "
                              ".../6,9,12"),
              std::string::npos)
        << out_.str();
}

TEST_F(GenerateCommand, UnknownCommandIsRefused) {
    // A misspelled command is a usage error, and the message must name the text as typed.
    EXPECT_EQ(Run({"generat"}), kExitUsage);
    ExpectOneErrorLineNaming("generat");
}

// ---------------------------------------------------------------------------
// Bad arguments: one line on stderr naming the argument, exit 2, no file.

struct TBadArgumentCase {
    // Test-name suffix; it must be unique and valid as a gtest parameter name.
    const char* Name;
    std::vector<std::string> Args; // "@name" is a file in the test's folder
    // Text the single error line must contain, usually the option at fault.
    const char* Named;
};

// Combines the fixture with a parameter, so each bad-argument case gets its own fresh folder.
class GenerateBadArgument : public GenerateCommand,
                            public ::testing::WithParamInterface<TBadArgumentCase> {};

TEST_P(GenerateBadArgument, NamesItAndWritesNothing) {
    const TBadArgumentCase& c = GetParam();
    std::vector<std::string> args{"generate"};
    // '@' arguments are resolved into the test's folder. No case writes those files first, so an
    // '@' path names a file that does not exist.
    for (const std::string& arg : c.Args)
        args.push_back(arg[0] == '@' ? Path(arg.substr(1)) : arg);
    // Both outputs are given valid destinations, so the checks below show that the refusal, not a
    // missing destination, kept both files from being written.
    args.insert(args.end(), {"--out", Path("out.txt"), "--sqx", Path("out.sqx")});

    EXPECT_EQ(Run(args), kExitUsage);
    ExpectOneErrorLineNaming(c.Named);
    EXPECT_FALSE(fs::exists(Path("out.txt")));
    EXPECT_FALSE(fs::exists(Path("out.sqx")));
}

std::vector<std::string> Line(std::vector<std::string> replaced) {
    // kLine with --array, --spacing or --levels replaced, others appended
    std::vector<std::string> args = kLine;
    // Walks option/value pairs; an unpaired last element is ignored.
    for (size_t i = 0; i + 1 < replaced.size(); i += 2) {
        auto it = std::find(args.begin(), args.end(), replaced[i]);
        // The first match of an option already in kLine has its value replaced in place. --segment
        // is always appended, so a case could add segments. Other options become a new pair at the
        // end. Line({"--spacing","0"}) turns kLine's "5" into "0"; Line({"--first","46"}) appends
        // "--first","46".
        if (it != args.end() && replaced[i] != "--segment")
            *(it + 1) = replaced[i + 1];
        else
            args.insert(args.end(), {replaced[i], replaced[i + 1]});
    }
    return args;
}

// Each case shows which option the program must blame. For example, spacing 5,12 fails because 12
// is not a multiple of 5. Spacing 5,35 fails because 35 exceeds 6a = 30. A third length of 10
// fails because it is below 3a = 15. Slash-separated levels such as "1/1" give one level list per
// length.
INSTANTIATE_TEST_SUITE_P(
    Arguments, GenerateBadArgument,
    ::testing::Values(
        TBadArgumentCase{"unknown_array", Line({"--array", "dp"}), "--array"},
        TBadArgumentCase{"spacing_zero", Line({"--spacing", "0"}), "--spacing"},
        TBadArgumentCase{"second_length_not_a_multiple", Line({"--spacing", "5,12"}), "--spacing"},
        TBadArgumentCase{"second_length_above_6a", Line({"--spacing", "5,35"}), "--spacing"},
        TBadArgumentCase{"third_length_below_3a",
                         Line({"--spacing", "5,10,10", "--levels", "1/1/1"}), "--spacing"},
        TBadArgumentCase{"wenner_with_a_second_length",
                         Line({"--array", "wenner", "--spacing", "5,10", "--levels", "1/1"}),
                         "--spacing"},
        TBadArgumentCase{"level_zero", Line({"--levels", "0"}), "--levels"},
        TBadArgumentCase{"level_33", Line({"--levels", "1-33"}), "--levels"},
        TBadArgumentCase{"levels_for_one_length_of_two",
                         Line({"--spacing", "5,10", "--levels", "1-3"}), "--levels"},
        TBadArgumentCase{
            "node_above_the_electrode_table",
            {"--segment", "S1:1-2500:1", "--array", "dd", "--spacing", "1", "--levels", "1"},
            "--segment"},
        TBadArgumentCase{"first_leaves_no_room", Line({"--first", "46"}), "--first"},
        TBadArgumentCase{"count_beyond_cable", Line({"--count", "60"}), "--count"},
        TBadArgumentCase{"overlapping_segments",
                         {"--segment", "S1:1-24:5", "--segment", "S2:20-40:5", "--array", "dd",
                          "--spacing", "5", "--levels", "1"},
                         "--segment"},
        TBadArgumentCase{
            "unreadable_cable",
            {"--cable", "@missing.cbl", "--array", "dd", "--spacing", "5", "--levels", "1"},
            "--cable"},
        TBadArgumentCase{"x_without_move_along", Line({"--x", "100"}), "--x"},
        TBadArgumentCase{"move_along_without_x", Line({"--move-along", "@first.sqx"}),
                         "--move-along"},
        TBadArgumentCase{"missing_previous_sequence", Line({"--roll-along", "@missing.sqx"}),
                         "--roll-along"},
        TBadArgumentCase{"xyz_on_a_continued_line",
                         Line({"--roll-along", "@first.sqx", "--xyz", "1,2,3"}), "--xyz"},
        TBadArgumentCase{"xyz_not_numbers", Line({"--xyz", "1,a,3"}), "--xyz"},
        TBadArgumentCase{"time_not_offered", Line({"--time", "300"}), "--time"},
        TBadArgumentCase{"unknown_separator", Line({"--separator", "semicolon"}), "--separator"},
        TBadArgumentCase{"grid_not_lines_x_nodes", Line({"--grid", "4"}), "--grid"},
        TBadArgumentCase{"grid_of_one_line", Line({"--grid", "1x24"}), "--grid"},
        TBadArgumentCase{"grid_beyond_the_cable", Line({"--grid", "3x24"}), "--grid"},
        TBadArgumentCase{"line_spacing_zero", Line({"--grid", "2x24", "--line-spacing", "0"}),
                         "--line-spacing"},
        TBadArgumentCase{"line_spacing_without_grid", Line({"--line-spacing", "2"}),
                         "--line-spacing"},
        TBadArgumentCase{"between_beyond_the_lines", Line({"--grid", "2x24", "--between", "2"}),
                         "--between"},
        TBadArgumentCase{"between_not_dipole_dipole",
                         Line({"--array", "pd", "--grid", "2x24", "--between", "1"}), "--between"},
        TBadArgumentCase{"max_k_zero", Line({"--grid", "2x24", "--max-k", "0"}), "--max-k"},
        TBadArgumentCase{"grid_rolled_along",
                         Line({"--grid", "2x24", "--roll-along", "@first.sqx"}), "--grid"},
        TBadArgumentCase{"grid_with_a_count", Line({"--grid", "2x24", "--count", "10"}),
                         "--count"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GenerateCommand, GridSavesItsLayoutAndSaysWhatItMade) {
    // Four lines of 12 nodes each, 2.5 m apart, laid as a snake, with readings between lines up to
    // two lines apart.
    ASSERT_EQ(Run(Generate({"--grid", "4x12", "--line-spacing", "2.5", "--snake", "--between", "2",
                            "--sqx", Path("grid.sqx")})),
              kExitOk)
        << err_.str();
    // 12 nodes 5 m apart, levels 1-3: 9 + 8 + 7 per line; a column of 4 makes
    // one; a current dipole pairs with 3 to 5 potential dipoles per later line.
    EXPECT_NE(err_.str().find("note: 96 readings along the lines, 12 across them, "),
              std::string::npos)
        << err_.str();
    auto s = std::make_unique<TSequence>();
    ASSERT_TRUE(ReadSequenceFile(Path("grid.sqx"), *s));
    // GridLineX holds the line count and GridLineY the nodes per line, as given by "4x12".
    EXPECT_EQ(s->GridLineX, 4);
    EXPECT_EQ(s->GridLineY, 12);
    EXPECT_EQ(s->Electrodes[13].X, 55.0f); // line 2 runs back
    EXPECT_EQ(s->Electrodes[13].Y, 2.5f);

    // info reads the grid layout and reading counts back from the saved file alone.
    ASSERT_EQ(Run({"info", Path("grid.sqx")}), kExitOk) << err_.str();
    EXPECT_NE(out_.str().find("  grid:        4 lines x 12, 2.5 m apart, snake\n"),
              std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("  readings:    96 readings along the lines, 12 across them, "),
              std::string::npos)
        << out_.str();
}

TEST_F(GenerateCommand, RollAlongFirstOutsideOfferedRangeIsRefused) {
    GenerateFirst();
    // The first sequence stops at electrode 43: 40 to 44 are offered.
    EXPECT_EQ(Run(Generate(
                  {"--roll-along", Path("first.sqx"), "--first", "39", "--sqx", Path("next.sqx")})),
              kExitUsage);
    ExpectOneErrorLineNaming("--first");
    // The refusal must also leave no next.sqx behind.
    EXPECT_FALSE(fs::exists(Path("next.sqx")));
}

TEST_F(GenerateCommand, RollAlongOnANeverGeneratedSequenceIsRefused) {
    // A default-constructed sequence saved unchanged holds no generated line, so rolling along
    // from it must be refused, naming --roll-along.
    auto blank = std::make_unique<TSequence>();
    ASSERT_TRUE(WriteSequenceFile(Path("blank.sqx"), *blank).IsOk());
    EXPECT_EQ(Run(Generate({"--roll-along", Path("blank.sqx"), "--sqx", Path("next.sqx")})),
              kExitUsage);
    ExpectOneErrorLineNaming("--roll-along");
    EXPECT_FALSE(fs::exists(Path("next.sqx")));
}

// ---------------------------------------------------------------------------
// Good runs

// The spreadsheet layout: the 21-line description block, then the
// electrode and quadripole sections, which are returned.
std::vector<std::string> SectionLines(const std::string& text, const std::string& separator = ",") {
    std::vector<std::string> lines = CrLfLines(text);
    // The description block is 21 lines. Index 0 is the version line and index 20 starts with
    // NbQuadripole; rfind at position 0 is a prefix test.
    constexpr size_t kDescriptionLines = 21;
    // Returning nothing on a short text makes callers' size assertions fail instead of indexing
    // past the end.
    if (lines.size() < kDescriptionLines) {
        ADD_FAILURE() << "no description block";
        return {};
    }
    EXPECT_EQ(lines[0], "Version" + separator + "1");
    EXPECT_EQ(lines[20].rfind("NbQuadripole" + separator, 0), 0u) << lines[20];
    // Only the electrode and quadripole sections are returned; each section starts with its own
    // header line.
    return {lines.begin() + kDescriptionLines, lines.end()};
}

TEST_F(GenerateCommand, WritesElectrodesThenQuadripolesAndTheImage) {
    ASSERT_EQ(Run(Generate({"--out", Path("line.txt"), "--sqx", Path("line.sqx")})), kExitOk)
        << err_.str();
    EXPECT_EQ(err_.str(), "");
    // Without --quiet, one "Written:" line per file goes to stdout, the .sqx before the text file.
    EXPECT_EQ(out_.str(), "Written: " + Path("line.sqx") +
                              " (NoName: 48 electrodes, 132 quadripoles)\n"
                              "Written: " +
                              Path("line.txt") + " (NoName: 48 electrodes, 132 quadripoles)\n");

    const std::vector<std::string> lines = SectionLines(ReadText(Path("line.txt")));
    // One header plus 48 electrodes, one header plus 132 quadripoles (45 + 44 + 43), 182 lines in
    // all.
    ASSERT_EQ(lines.size(), 1u + 48 + 1 + 132);
    EXPECT_EQ(lines[0], "#,X,Y,Z");
    EXPECT_EQ(lines[1], "1,0.00,0.00,0.00");
    // Electrode 48 sits at (48 - 1) x 5 = 235.
    EXPECT_EQ(lines[48], "48,235.00,0.00,0.00");
    EXPECT_EQ(lines[49], "#,A,B,M,N");
    // A quadripole row holds its number, then A padded with a space, then B, M and N, with two
    // trailing spaces. For A = 1, B = 2, level 1 puts M,N at 3,4, level 2 at 4,5 and level 3 at
    // 5,6. Only then does A move to 2, so rows run by A, then by level.
    EXPECT_EQ(lines[50], "1, 1,2,3,4  ");
    EXPECT_EQ(lines[51], "2, 1,2,4,5  ");
    EXPECT_EQ(lines[52], "3, 1,2,5,6  ");
    EXPECT_EQ(lines[53], "4, 2,3,4,5  ");
    EXPECT_EQ(lines.back(), "132, 45,46,47,48  ");

    // Pins the exact size of the image file, so any change to its layout shows up here.
    EXPECT_EQ(fs::file_size(Path("line.sqx")), 225608u);
    auto s = ReadSqx(Path("line.sqx"));
    EXPECT_EQ(s->ArrayType, atDipoleDipole);
    EXPECT_EQ(s->Spacing[0], 5);
    // Levels 1-3 are stored as bits 0 to 2 of the mask.
    EXPECT_EQ(s->LevelMask[0], 0b111u);
    EXPECT_EQ(s->FirstElectrode, 1);
    EXPECT_EQ(s->NbElectrode, 48);
    EXPECT_EQ(s->Cable.Segments[1].Name(), "S2");
    ASSERT_EQ(s->NbQuadripole, 132);
    // Each text row must equal QuadripoleLabel of the saved quadripole, so the text and the image
    // agree row by row.
    for (int i = 0; i < s->NbQuadripole; ++i)
        EXPECT_EQ(lines[50 + i],
                  std::to_string(i + 1) + "," + QuadripoleLabel(s->Quadripoles[i], ","));
}

TEST_F(GenerateCommand, CableFileGivesTheSameSequenceAsItsSegments) {
    // "--out -" sends the text to stdout, which this test uses as the reference.
    ASSERT_EQ(Run(Generate({"--out", "-"})), kExitOk) << err_.str();
    const std::string fromSegments = out_.str();

    // The cable file must yield the same text as the two --segment options of kLine.
    ASSERT_TRUE(WriteCableFile(Path("line.cbl"), TwoSegmentCable(5)).IsOk());
    ASSERT_EQ(Run({"generate", "--cable", Path("line.cbl"), "--array", "dd", "--spacing", "5",
                   "--levels", "1-3", "--out", "-"}),
              kExitOk)
        << err_.str();
    EXPECT_EQ(out_.str(), fromSegments);
}

// A cable set file may hold nodes up to 4000; those above 1999 have no
// electrode, so they are neither listed nor counted.
TEST_F(GenerateCommand, CableNodesPastTheElectrodeTableAreNotCounted) {
    TCable cable("Long");
    // One segment of 2100 nodes, 1 apart, running past node 1999.
    cable.Append(MakeSegment("S1", 1, 2100, 1));
    ASSERT_TRUE(WriteCableFile(Path("long.cbl"), cable).IsOk());
    // --quiet drops the "Written:" lines but not warnings, which still reach stderr.
    ASSERT_EQ(Run({"generate", "--cable", Path("long.cbl"), "--array", "dd", "--spacing", "1",
                   "--levels", "1", "--sqx", Path("long.sqx"), "--out", "-", "--quiet"}),
              kExitOk)
        << err_.str();
    EXPECT_TRUE(err_.str().starts_with("warning: segment S1 has nodes above 1999")) << err_.str();
    const std::vector<std::string> lines = CrLfLines(out_.str());
    ASSERT_GT(lines.size(), 21u);
    // Index 19 of the description block holds the electrode count, capped at 1999.
    EXPECT_EQ(lines[19], "NbElectrode,1999");
    // Electrode rows end with Y and Z of 0.00, while quadripole rows end with spaces. Counting
    // such rows therefore counts the electrodes listed.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.ends_with(",0.00,0.00"); }),
              1999);

    // The cable set's name and segment count are kept in the image.
    ASSERT_EQ(Run({"info", Path("long.sqx")}), kExitOk) << err_.str();
    EXPECT_NE(out_.str().find("cable set:   Long (1 segment)\n"), std::string::npos) << out_.str();
}

TEST_F(GenerateCommand, SeparatorSplitsEveryLine) {
    const struct {
        const char* Name;
        const char* Separator;
    } cases[] = {{"comma", ","}, {"space", " "}, {"tab", "\t"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(Run(Generate({"--separator", c.Name, "--out", "-"})), kExitOk) << err_.str();
        const std::string s = c.Separator;
        const std::vector<std::string> lines = SectionLines(out_.str(), s);
        // The same 182 lines as in the default run; only the separator changes.
        ASSERT_EQ(lines.size(), 182u);
        EXPECT_EQ(lines[0], "#" + s + "X" + s + "Y" + s + "Z");
        EXPECT_EQ(lines[2], "2" + s + "5.00" + s + "0.00" + s + "0.00");
        EXPECT_EQ(lines[49], "#" + s + "A" + s + "B" + s + "M" + s + "N");
        // The pad space before A stays after the separator, whatever the separator is.
        EXPECT_EQ(lines[50], "1" + s + " 1" + s + "2" + s + "3" + s + "4  ");
    }
}

TEST_F(GenerateCommand, SettingsAndPlacementReachTheRecord) {
    ASSERT_EQ(
        Run(Generate(
            {"--name", "North line",     "--time",  "500",     "--stacks", "5,3",     "--qmax",
             "7",      "--ip",           "--vmn",   "9",       "--area",   "1.5",     "--line",
             "-2",     "--xyz",          "10,20,3", "--first", "5",        "--count", "10",
             "--sqx",  Path("line.sqx"), "--out",   "-"})),
        kExitOk)
        << err_.str();
    auto s = ReadSqx(Path("line.sqx"));
    EXPECT_EQ(s->Title(), "North line");
    EXPECT_EQ(s->Time, 500);
    // --stacks 5,3 gives a maximum of 3, below the minimum of 5, so the maximum is raised to 5.
    EXPECT_EQ(s->StackMin, 5);
    EXPECT_EQ(s->StackMax, 5); // never below the minimum
    EXPECT_EQ(s->QMax, 7);
    // The bare --ip flag is saved as mode 1.
    EXPECT_EQ(s->Mode, 1);
    EXPECT_EQ(s->VmnRange, 9);
    EXPECT_EQ(s->Area, 1.5f);
    EXPECT_EQ(s->Line, -2.0f);

    EXPECT_EQ(s->FirstElectrode, 5);
    // --first 5 with --count 10 uses electrodes 5 to 5 + 10 - 1 = 14.
    EXPECT_EQ(s->LastElectrode, 14);
    // --xyz places the first used electrode, number 5, at (10, 20, 3).
    const TElectrode& first = s->Electrodes[5];
    EXPECT_EQ(first.X, 10);
    EXPECT_EQ(first.Y, 20);
    EXPECT_EQ(first.Z, 3);
    // Every electrode outside 5..14 is marked skipped, not left out of the table.
    for (int n = 1; n <= 48; ++n)
        EXPECT_EQ(s->Electrodes[n].Kind, n >= 5 && n <= 14 ? ekActive : ekSkipped) << n;

    const std::vector<std::string> lines = SectionLines(out_.str());
    ASSERT_GE(lines.size(), 51u);
    // Electrode 5's text row carries the --xyz position.
    EXPECT_EQ(lines[5], "5,10.00,20.00,3.00");
    // The first quadripole starts at the first used electrode, 5.
    EXPECT_EQ(lines[50], "1, 5,6,7,8  ");
}

TEST_F(GenerateCommand, OutAndSqxNamingOneFileAreRefused) {
    fs::create_directories(Path("sub"));
    // kept.txt is written first, so the last case targets a file that already exists.
    ASSERT_EQ(Run(Generate({"--out", Path("kept.txt")})), kExitOk);
    const std::string kept = ReadText(Path("kept.txt"));
    const struct {
        const char* Name;
        std::string Out, Sqx;
    } cases[] = {
        {"same text", Path("line"), Path("line")},
        {"other spelling", Path("sub/../line"), Path("./line")},
        {"an existing file", Path("kept.txt"), dir_.string() + "//kept.txt"},
    };
    // Each case names one file in different spellings: identical text, a path through "..", and a
    // doubled slash.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Run(Generate({"--out", c.Out, "--sqx", c.Sqx})), kExitUsage);
        ExpectOneErrorLineNaming("--sqx");
        EXPECT_FALSE(fs::exists(Path("line")));
        // The existing file is unchanged, so the refusal happens before anything is written.
        EXPECT_EQ(ReadText(Path("kept.txt")), kept);
    }
}

// The text goes where --out says, standard output only for "-"; then the
// lines saying what was written go to stderr.
TEST_F(GenerateCommand, WritesTheTextOnlyWhereOutSaysAndReportsEachFileUnlessQuiet) {
    const std::string image = " (NoName: 48 electrodes, 132 quadripoles)\n";
    const struct {
        const char* Name;
        std::vector<std::string> Extra;
        bool TextOnStdout;
        std::string Reported;
    } cases[] = {
        {"image only", {"--sqx", Path("a.sqx")}, false, "Written: " + Path("a.sqx") + image},
        {"image only, quiet", {"--sqx", Path("b.sqx"), "--quiet"}, false, ""},
        {"both files, quiet",
         {"--sqx", Path("c.sqx"), "--out", Path("c.txt"), "--quiet"},
         false,
         ""},
        {"text on stdout", {"--out", "-"}, true, ""},
        {"text on stdout and image",
         {"--out", "-", "--sqx", Path("d.sqx")},
         true,
         "Written: " + Path("d.sqx") + image},
        {"text on stdout and image, quiet",
         {"--sqx", Path("e.sqx"), "--out", "-", "--quiet"},
         true,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(Run(Generate(c.Extra)), kExitOk) << err_.str();
        // When the text goes to stdout, the "Written:" reports move to stderr. Otherwise they go
        // to stdout and stderr stays empty.
        if (c.TextOnStdout) {
            EXPECT_TRUE(out_.str().starts_with("Version,1\r\n"));
            EXPECT_EQ(err_.str(), c.Reported);
        } else {
            EXPECT_EQ(out_.str(), c.Reported);
            EXPECT_EQ(err_.str(), "");
        }
    }
    // A relative check in the process's working directory: "-" must never be taken as a file name.
    EXPECT_FALSE(fs::exists("-"));
}

TEST_F(GenerateCommand, NeedsSomewhereToWriteTheSequence) {
    // Neither --out nor --sqx is given, so the run is refused and the message names both options.
    EXPECT_EQ(Run(Generate({})), kExitUsage);
    ExpectOneErrorLineNaming("--out FILE.txt (--out - for standard output), --sqx FILE.sqx");
}

TEST_F(GenerateCommand, SpacingOffTheNodesIsWarnedAboutWithWhereElectrodesFall) {
    const struct {
        const char* Spacing;
        const char* Warning; // nullptr: none
    } cases[] = {
        {"5", nullptr},
        {"10", nullptr},
        {"7", "a = 7 is not a whole multiple of the node spacing 5 of segment S1: the electrodes "
              "used are every 2nd node, 10 apart on the ground, while the file places them 7 "
              "apart\n"},
        {"2.5", "every node, 5 apart on the ground, while the file places them 2.5 apart\n"},
        {"11", "every 3rd node, 15 apart"},
        {"0.9", "a = 0.9 is not a whole multiple of the node spacing 5 of segment S1: the "
                "electrodes used are every node, 5 apart on the ground, while the file places "
                "them 0.9 apart\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Spacing);
        // The base omits --levels so the case can set level 1. With node spacing 5, the expected
        // warnings match a node step of a / 5 rounded up, at least 1. So 7 gives 1.4 and every 2nd
        // node, 10 apart; 11 gives 2.2 and every 3rd node, 15 apart; 2.5 and 0.9 give every node.
        ASSERT_EQ(
            Run(Generate({"--spacing", c.Spacing, "--levels", "1", "--out", "-", "--quiet"},
                         {"--segment", "S1:1-24:5", "--segment", "S2:25-48:5", "--array", "dd"})),
            kExitOk)
            << err_.str();
        const std::string err = err_.str();
        // Whole multiples of 5 give no warning at all.
        if (!c.Warning) {
            EXPECT_EQ(err, "");
            continue;
        }
        // one warning, though both segments have the spacing
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(err.starts_with("warning: a = ")) << err;
        EXPECT_NE(err.find(c.Warning), std::string::npos) << err;
    }
}

// The other lengths are made as the dialog's length lists make them: the
// multiple times a as read, so 3 x 0.9 is stored as 2.7, not as 2.6999998.
TEST_F(GenerateCommand, OtherLengthsAreTheMultipleOfAAsRead) {
    const struct {
        const char* Spacing;
        const char* Levels;
        float D2, D3;
    } cases[] = {
        {"0.9,2.7", "1/1", 2.7f, 0},
        {"0.3,1.5,2.7", "1/1/1", 1.5f, 2.7f},
        {"3.1,18.6,27.9", "1/1/1", 18.6f, 27.9f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Spacing);
        ASSERT_EQ(Run(Generate({"--spacing", c.Spacing, "--levels", c.Levels, "--sqx",
                                Path("line.sqx"), "--out", Path("line.txt"), "--quiet"})),
                  kExitOk)
            << err_.str();
        auto s = ReadSqx(Path("line.sqx"));
        // The cases check 3 x 0.9 = 2.7; 5 x 0.3 = 1.5 and 9 x 0.3 = 2.7; 6 x 3.1 = 18.6 and 9 x
        // 3.1 = 27.9. Exact float equality holds only if each value is made from its text. With
        // two lengths, D3 stays 0.
        EXPECT_EQ(s->Spacing[1], c.D2);
        EXPECT_EQ(s->Spacing[2], c.D3);
    }
}

TEST_F(GenerateCommand, FirstInAGapMovesUpToTheNextNodeAsTheDialogDoes) {
    // Node 27 falls in the numbering gap 25-30 between the two segments.
    ASSERT_EQ(Run({"generate", "--segment", "S1:1-24:5", "--segment", "S2:31-54:5", "--array", "dd",
                   "--spacing", "5", "--levels", "1", "--first", "27", "--sqx", Path("a.sqx")}),
              kExitOk)
        << err_.str();
    // The first electrode moves up to 31, the next node that exists, and a note on stderr names
    // the --first given.
    EXPECT_EQ(ReadSqx(Path("a.sqx"))->FirstElectrode, 31);
    EXPECT_NE(err_.str().find("note: --first 27"), std::string::npos) << err_.str();
}

// The previous line (nodes 1-27, level 1) stops at electrode 24, X 115. The
// new cable numbers 1-24 and 31-54: 21 to 31 are offered, 31 being the node
// after 24 at X 120 just across the joint, where 25 to 30 move up to.
TEST_F(GenerateCommand, RollAlongPastAGapInTheNumbering) {
    // The previous line is saved as an image only, with level 1 over nodes 1-27.
    ASSERT_EQ(Run({"generate", "--segment", "S1:1-27:5", "--array", "dd", "--spacing", "5",
                   "--levels", "1", "--sqx", Path("first.sqx")}),
              kExitOk)
        << err_.str();
    const std::vector<std::string> gapped = {
        "--segment", "S1:1-24:5", "--segment", "S2:31-54:5", "--array",      "dd",
        "--spacing", "5",         "--levels",  "1",          "--roll-along", Path("first.sqx")};
    // 25 lies in the gap and 31 is the node itself; both must give first electrode 31.
    for (const char* first : {"25", "31"}) {
        SCOPED_TRACE(std::string("--first ") + first);
        ASSERT_EQ(Run(Generate({"--first", first, "--sqx", Path("next.sqx")}, gapped)), kExitOk)
            << err_.str();
        auto next = ReadSqx(Path("next.sqx"));
        EXPECT_EQ(next->FirstElectrode, 31);
        // 120 is 115 + 5, one step past the previous line's last electrode.
        EXPECT_EQ(next->Electrodes[31].X, 120);
        // lowered by the distance on the ground, not by 24 - 31 numbers
        EXPECT_EQ(next->RollLimitX[0], 120);
        // The first level-1 column starts at 12000 hundredths, that is, X 120.
        EXPECT_EQ(*Columns(*next, 1).begin(), 12000);
    }
    // 32 is just above the offered range, so the run is refused and the message gives the range.
    EXPECT_EQ(Run(Generate({"--first", "32", "--sqx", Path("bad.sqx")}, gapped)), kExitUsage);
    ExpectOneErrorLineNaming("from 21 to 31");
    EXPECT_FALSE(fs::exists(Path("bad.sqx")));
}

TEST_F(GenerateCommand, VersionIsTheAboutBoxText) {
    ASSERT_EQ(Run({"--version"}), kExitOk);
    // The version line must be the name, " V" and three two-digit groups separated by dots.
    EXPECT_TRUE(std::regex_match(out_.str(), std::regex("ordanix-cli V\\d\\d\\.\\d\\d\\.\\d\\d\n")))
        << out_.str();
}

// ---------------------------------------------------------------------------
// Continuing a line from a saved sequence

struct TRollAlongCase {
    const char* First; // nullptr: the proposed first electrode
    int FirstElectrode;
    int Shared; // columns of each level measured by both sequences
};

// Each roll-along case runs in a fresh folder with its own first.sqx.
class GenerateRollAlong : public GenerateCommand,
                          public ::testing::WithParamInterface<TRollAlongCase> {};

// The first sequence's deepest columns end at electrode 43 (X 210). The
// second one lays the same cables from the chosen electrode on, the first
// cable carried to the far end.
TEST_P(GenerateRollAlong, ContinuesTheLineWithoutGap) {
    const TRollAlongCase& c = GetParam();
    GenerateFirst();
    std::vector<std::string> extra{"--roll-along", Path("first.sqx"), "--sqx", Path("next.sqx")};
    if (c.First) extra.insert(extra.end(), {"--first", c.First});
    ASSERT_EQ(Run(Generate(extra)), kExitOk) << err_.str();

    auto first = ReadSqx(Path("first.sqx"));
    auto next = ReadSqx(Path("next.sqx"));
    EXPECT_EQ(next->FirstElectrode, c.FirstElectrode);
    // The chosen first electrode keeps its position from the first sequence, 210 + (first - 43) x
    // 5. So 41 sits at 200 and 44 at 215.
    EXPECT_EQ(next->Electrodes[c.FirstElectrode].X, 210.0f + float(c.FirstElectrode - 43) * 5);
    // Cable position 1 is carried past electrode 48 of the first run, at 235, to 240.
    EXPECT_EQ(next->Electrodes[1].X, 240);
    // The roll limit equals the chosen first electrode's X: 200 for 41, 210 for 43, 215 for 44.
    EXPECT_EQ(next->RollLimitX[0], 210.0f - float(43 - c.FirstElectrode) * 5);

    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::set<long> before = Columns(*first, level), after = Columns(*next, level);
        ASSERT_FALSE(after.empty());
        std::vector<long> both;
        std::set_intersection(before.begin(), before.end(), after.begin(), after.end(),
                              std::back_inserter(both));
        EXPECT_EQ(int(both.size()), c.Shared);
        // No gap: the new columns start at most one step after the old ones end.
        EXPECT_LE(*after.begin(), *before.rbegin() + 500);
        // The new sequence must reach beyond where the first one ended at every level.
        EXPECT_GT(*after.rbegin(), *before.rbegin());
    }
}

// Starting earlier shares more columns: 44 shares none, 43 (the proposed start) shares one per
// level, and 41 shares three.
INSTANTIATE_TEST_SUITE_P(FirstElectrodes, GenerateRollAlong,
                         ::testing::Values(TRollAlongCase{nullptr, 43, 1},
                                           TRollAlongCase{"41", 41, 3},
                                           TRollAlongCase{"44", 44, 0}),
                         [](const auto& info) {
                             return std::to_string(info.param.FirstElectrode);
                         });

TEST_F(GenerateCommand, MoveAlongPlacesTheCableAtX) {
    GenerateFirst();
    const struct {
        const char* X;
        int Quadripoles;
    } cases[] = {
        {"240", 132}, // right after the first sequence: nothing measured twice
        // all levels at 200 and 205, levels 1-2 at 210 and level 1 at 215 dropped
        {"200", 123},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--x ") + c.X);
        ASSERT_EQ(Run(Generate(
                      {"--move-along", Path("first.sqx"), "--x", c.X, "--sqx", Path("next.sqx")})),
                  kExitOk)
            << err_.str();
        auto next = ReadSqx(Path("next.sqx"));
        // Move-along keeps electrode 1 as the first electrode and shifts the whole cable to --x.
        EXPECT_EQ(next->FirstElectrode, 1);
        EXPECT_EQ(next->Electrodes[1].X, std::stof(c.X));
        // The roll limit stays at the first sequence's deepest-column end, 210, whatever --x is.
        EXPECT_EQ(next->RollLimitX[0], 210);
        // For --x 200, 6 + 2 + 1 = 9 columns already measured are dropped, so 132 - 9 = 123.
        EXPECT_EQ(next->NbQuadripole, c.Quadripoles);
    }
}

// ---------------------------------------------------------------------------
// The program as a process

TEST_F(GenerateCommand, ProcessExitsWithTwoAndWritesNothingOnABadArgument) {
    // Runs the built program as a separate process from the test folder, so exit status and
    // streams are the real ones.
    const TProgramRun run =
        RunProgram(ORDANIX_CLI_PATH,
                   {"generate", "--segment", "S1:1-48:5", "--array", "xx", "--spacing", "5",
                    "--levels", "1", "--out", Path("line.txt")},
                   dir_);
    // The real exit status must be the usage code, with one stderr line naming the bad --array
    // value.
    EXPECT_EQ(run.Status, kExitUsage);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_NE(run.Err.find("--array"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(Path("line.txt")));
}

TEST_F(GenerateCommand, ProcessWritesTheTextToStandardOutput) {
    // The in-process run gives the expected text, which the separate process must match exactly on
    // its stdout.
    ASSERT_EQ(Run(Generate({"--out", "-"})), kExitOk);
    const TProgramRun run = RunProgram(ORDANIX_CLI_PATH, Generate({"--out", "-"}), dir_);
    EXPECT_EQ(run.Status, kExitOk);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, out_.str());
}

} // namespace
