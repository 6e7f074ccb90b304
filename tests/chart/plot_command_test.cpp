/*
 * Runs the built command-line program's plot command as a child process with no display and checks
 * the pictures and messages it leaves behind. The fixture writes two sequence files into a
 * temporary folder: L1.sqx, a single line, and G1.sqx, a grid. Each run sends stdout and stderr to
 * files in that folder, so each test reads the last run's output from there. The tests cover a
 * picture per view and format, the axis titles and legend inside the SVG, the grid's plan, line
 * and column views, and refused options or damaged sequences, which end with exit 2 and no
 * picture.
 */
#include "files/sequence_file.h"
#include "model/generation.h"
#include "model/line_fixture.h"
#include "plan_fixtures.h"
#include "support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh fixture, so a test that edits line or grid and writes new files cannot
// affect the others.
class PlotCommand : public ::testing::Test {
protected:
    PlotCommand() {
        // The first spacing gives the "a = 5 m" label and the second gives "Second length = 10 m",
        // which the picture tests look for.
        auto s = line_fixture::MakeLine({.spacing = {5, 10, 0}, .levels = {0b1111, 0b11, 0}});
        s->SetTitle("L1");
        GenerateQuadripoles(*s, false);
        // A copy is kept so that tests can read its reading count and damage a reading before
        // writing a file of their own.
        line = *s;
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a
        // constructor; a failed write shows up here and again in the test that needs the file.
        EXPECT_TRUE(WriteSequenceFile(Path("L1.sqx"), line));
        EXPECT_TRUE(WriteSequenceFile(Path("G1.sqx"), *grid));
    }

    // Every file a test names lives in the temporary folder, so runs never touch the working
    // directory.
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    // Runs the program with no display at all, as a script on a server would.
    int Run(const std::string& arguments) {
        // Unsetting the three variables leaves the program with no display to connect to, so a
        // picture must be drawn entirely offscreen. Paths are wrapped in single quotes so that a
        // temporary folder with spaces still forms a single argument. The redirections overwrite
        // stdout and stderr on every run.
        const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u "
                                                "QT_QPA_PLATFORM '") +
                                    ORDANIX_CLI_PATH + "' plot " + arguments + " >'" +
                                    Path("stdout") + "' 2>'" + Path("stderr") + "'";
        // std::system runs the command through the shell and returns a wait status, not the
        // program's exit code.
        const int status = std::system(command.c_str());
        // A run ended by a signal gives -1, which no test expects, so a crash fails every check on
        // the code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Text(const std::string& name) const {
        // Binary mode keeps the PNG and PDF bytes unchanged; a missing file yields an empty string
        // rather than an error.
        std::ifstream in(Path(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Svg text, or the error the run gave.
    std::string Svg(const std::string& arguments) {
        const int status =
            Run("--from '" + Path("G1.sqx") + "' " + arguments + " --out '" + Path("g1.svg") + "'");
        // On failure the result starts with "exit N" and carries stderr, so a failed find prints
        // the reason rather than an old picture.
        return status == 0 ? Text("g1.svg") : "exit " + std::to_string(status) + Text("stderr");
    }

    TTempFolder folder;
    TSequence line;
    // 4 lines of 6, 2 m apart: per line 5 readings, per column 1.
    std::unique_ptr<TSequence> grid = plan_fixtures::MakeGrid({});
};

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& png) {
    // Reads four bytes as a big-endian integer, the way PNG stores numbers: bytes 00 00 02 80 give
    // 2 * 256 + 128 = 640.
    const auto word = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 256 + static_cast<unsigned char>(png[i]);
        return value;
    };
    // Bytes 1 to 3 of a PNG signature spell "PNG", and the IHDR width and height sit at offsets 16
    // and 20. A short or foreign file gives {0, 0}, so the size check fails instead of reading
    // past the end.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    return {word(16), word(20)};
}

// The output format follows the extension given with --out: PNG is checked by its header size, SVG
// by its XML prologue and PDF by its magic bytes.
TEST_F(PlotCommand, DrawsEachKindOfPictureWithoutADisplay) {
    ASSERT_EQ(Run("--from '" + Path("L1.sqx") + "' --view 2 --size 640x480 --out '" +
                  Path("l1.png") + "'"),
              0)
        << Text("stderr");
    // --size 640x480 must set the exact pixel size of the PNG.
    EXPECT_EQ(PngSize(Text("l1.png")), std::make_pair(640, 480));
    // Without --quiet, the program reports the view drawn and one point per reading.
    EXPECT_NE(Text("stdout").find("Investigation depth view, " + std::to_string(line.NbQuadripole) +
                                  " points"),
              std::string::npos)
        << Text("stdout");
    ASSERT_EQ(Run("--from '" + Path("L1.sqx") + "' --out '" + Path("l1.svg") + "' --quiet"), 0);
    EXPECT_TRUE(Text("l1.svg").starts_with("<?xml"));
    // --quiet leaves stdout empty even though the picture was written.
    EXPECT_EQ(Text("stdout"), "");
    ASSERT_EQ(Run("--from '" + Path("L1.sqx") + "' --sequence L1 --view 4 --out '" +
                  Path("l1.pdf") + "'"),
              0);
    EXPECT_TRUE(Text("l1.pdf").starts_with("%PDF"));
}

// The picture is the window's chart: the same axis titles and colour legend.
TEST_F(PlotCommand, PictureCarriesTheAxisTitlesAndTheColourLegend) {
    // The texts come from the chart model, so each one must appear word for word in the SVG. In
    // the view 5 case, the noise floor of 0.5 mV gives the second line at 10 x 0.5 = 5 mV, and the
    // current shows as 100 mA when --current is not given.
    const struct {
        const char* View;
        std::vector<std::string> Texts;
    } cases[] = {
        {"2",
         {"Distance along the line (m)", "Investigation depth (m)", "a = 5 m",
          "Second length = 10 m"}},
        {"4", {"X (m)", "Y (m)", "Segment Seg"}},
        {"5 --resistivity 50 --noise-floor 0.5",
         {"Expected signal (mV)", "Ground 50 ohm m, current 100 mA", "Noise floor 0.5 mV",
          "10 x noise floor 5 mV", "a = 5 m"}},
    };
    // All cases write the same l1.svg, and each run overwrites the last one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--view ") + c.View);
        ASSERT_EQ(Run("--from '" + Path("L1.sqx") + "' --view " + c.View + " --out '" +
                      Path("l1.svg") + "' --quiet"),
                  0)
            << Text("stderr");
        const std::string svg = Text("l1.svg");
        for (const std::string& text : c.Texts)
            EXPECT_NE(svg.find(text), std::string::npos) << text;
    }
}

TEST_F(PlotCommand, DrawsAGridsPlanViewADepthBandALineAndAColumn) {
    // Each report is the start of the stdout line, found anywhere in stdout. The counts match the
    // grid fixture: a line holds 5 readings and a column holds 1.
    const struct {
        std::string arguments;
        std::string report;
        std::vector<std::string> texts;
    } cases[] = {
        {"--view plan",
         "G1, plan view, " + std::to_string(grid->NbQuadripole) + " points",
         {"X (m)", "Y (m)", "Electrode", "Median depth"}},
        {"--view plan --depth-band 1", "G1, plan view, depth band 1 (", {"Median depth"}},
        {"--line 2",
         "G1, Level view of Line 2 (Y = 2 m), 5 points",
         {"Distance along the line (m)", "Pseudo-depth (m)"}},
        {"--view 3 --column=4",
         "G1, Geometric factor view of Column 4 (X = 3 m), 1 point",
         {"Distance along the column (m)", "Geometric factor |K| (m)"}},
        {"--view 5 --line 2 --current 20",
         "G1, Expected signal (mV) view of Line 2 (Y = 2 m), 5 points",
         {"Distance along the line (m)", "Ground 100 ohm m, current 20 mA"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string svg = Svg(c.arguments);
        // stdout is read after Svg returns, so it belongs to the run just made.
        EXPECT_NE(Text("stdout").find(c.report), std::string::npos) << Text("stdout") << svg;
        for (const std::string& text : c.texts)
            EXPECT_NE(svg.find(text), std::string::npos) << text;
    }
}

// What the options ask of the chart must be there: in the sequence, and in
// what the other options chose.
TEST_F(PlotCommand, RefusesARowOrBandTheSequenceOrTheViewLacks) {
    // Each message is matched as a substring of stderr. Several cases give only the tail, such as
    // "not plan", so that the part that depends on the option can vary.
    const struct {
        std::string from;
        std::string arguments;
        std::string said;
    } cases[] = {
        {"L1.sqx", "--view plan", "L1: the sequence lies on one line: it has no plan view"},
        {"L1.sqx", "--line 1", "L1: the sequence lies on one line: it has no lines or columns"},
        {"G1.sqx", "--line 5", "G1: the sequence has 4 lines of readings, not line 5"},
        {"G1.sqx", "--column 7", "G1: the sequence has 6 columns of readings, not column 7"},
        {"G1.sqx", "--view plan --depth-band 9", "depth bands, not band 9"},
        {"G1.sqx", "--depth-band 1", "--depth-band chooses readings of the plan view"},
        {"G1.sqx", "--view 4 --line 1",
         "--line draws a pseudo-section: give --view 1, 2, 3 or 5, not 4"},
        {"G1.sqx", "--view plan --column 1", "not plan"},
        {"G1.sqx", "--line 1 --column 1", "--line and --column do not go together"},
        {"G1.sqx", "--line 0", "--line 0: must be from 1"},
        {"G1.sqx", "--depth-band two", "--depth-band two: 'two' is not a whole number"},
        {"G1.sqx", "--view flat", "--view flat: must be 1, 2, 3, 4, 5 or plan"},
        {"G1.sqx", "--resistivity 50",
         "--resistivity sets the ground of the signal view: give --view 5 too"},
        {"G1.sqx", "--view plan --current 20", "--current sets the ground of the signal view"},
        {"G1.sqx", "--view 5 --noise-floor 0",
         "--noise-floor 0: The noise floor (mV) must be between 0.001 and 1000"},
        {"G1.sqx", "--view 5 --current lots", "--current lots: 'lots' is not a number"},
    };
    // Every case reuses x.png, so a run that wrongly wrote the picture would also make the file
    // checks of every later case fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(
            Run("--from '" + Path(c.from) + "' " + c.arguments + " --out '" + Path("x.png") + "'"),
            2);
        EXPECT_NE(Text("stderr").find(c.said), std::string::npos) << Text("stderr");
        // The option checks must run before any drawing, so a refused run leaves no file behind,
        // not even an empty one.
        EXPECT_FALSE(fs::exists(Path("x.png")));
    }
}

// Every case must end with exit 2, name the offending option or file in stderr, and create neither
// x.png nor x.bmp.
TEST_F(PlotCommand, RefusesBadArgumentsAndWritesNothing) {
    const std::string from = "--from '" + Path("L1.sqx") + "' ";
    const std::string out = "--out '" + Path("x.png") + "'";
    const struct {
        std::string arguments;
        std::string named;
    } cases[] = {
        {from + "--view 0 " + out, "--view"},
        {from + "--view 6 " + out, "--view"},
        {from + "--view " + out, "--view"},
        {from + "--size 640 " + out, "--size"},
        {from + "--size 50x480 " + out, "--size"},
        {from + "--out '" + Path("x.bmp") + "'", "--out"},
        {from, "--out"},
        {out, "--from"},
        {from + "--sequence L2 " + out, "L2"},
        {"--from '" + Path("none.sqx") + "' " + out, "none.sqx"},
    };
    for (const auto& c : cases) {
        // The argument string is printed on failure, because these cases carry no SCOPED_TRACE.
        EXPECT_EQ(Run(c.arguments), 2) << c.arguments;
        EXPECT_NE(Text("stderr").find(c.named), std::string::npos) << Text("stderr");
        EXPECT_FALSE(fs::exists(Path("x.png")));
        EXPECT_FALSE(fs::exists(Path("x.bmp")));
    }
}

TEST_F(PlotCommand, ASequenceThatCannotBeDrawnIsReportedAndNotPictured) {
    // A level of 0 on reading 3 leaves the line unable to be drawn, and the program names that
    // reading in its refusal.
    line.Quadripoles[3].Level = 0;
    ASSERT_TRUE(WriteSequenceFile(Path("Bad.sqx"), line));
    // A damaged record: an electrode's X is no number.
    grid->Electrodes[7].X = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(WriteSequenceFile(Path("BadGrid.sqx"), *grid));
    // The damaged electrode is reported in both the plan view and view 4, since both place
    // electrodes by X.
    const struct {
        const char* file;
        const char* options;
        const char* said;
    } cases[] = {
        {"Bad.sqx", "", "Error on Quadripole 3"},
        {"BadGrid.sqx", "--view plan", "Error on Electrode 7"},
        {"BadGrid.sqx", "--view 4", "Error on Electrode 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.options);
        // A sequence that cannot be drawn is a usage error (exit 2), not a write failure.
        EXPECT_EQ(
            Run("--from '" + Path(c.file) + "' " + c.options + " --out '" + Path("bad.png") + "'"),
            2);
        EXPECT_NE(Text("stderr").find(c.said), std::string::npos) << Text("stderr");
        EXPECT_FALSE(fs::exists(Path("bad.png")));
    }
}

// The missing folder is never created, so opening the output fails after drawing; that gives exit
// 1, and stderr names the file.
TEST_F(PlotCommand, APictureThatCannotBeWrittenFailsWithOne) {
    EXPECT_EQ(Run("--from '" + Path("L1.sqx") + "' --out '" + Path("missing/l1.png") + "'"), 1);
    EXPECT_NE(Text("stderr").find("l1.png"), std::string::npos) << Text("stderr");
}

} // namespace
