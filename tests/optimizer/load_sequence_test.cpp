/*
 * Tests LoadSequence by writing text to a temporary seq.txt and loading it with a recording UI.
 * The tests check which lines are kept, the kind flags set, the header copied to both outputs, the
 * captions shown and the "Input file error" failures. TLoaded bundles the state, the UI and the
 * result, so one object can be loaded twice. TFlags lets the four flags be compared at once.
 */
#include "optimizer/load_sequence.h"
#include "recording_ui.h"
#include "support/file_contents.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using TLines = std::vector<std::string>;

struct TLoaded {
    bool ok = false;
    TOptimizerState state;
    TRecordingUi ui;
};

// The same seq.txt is overwritten on every call, so one folder serves all cases and reloads.
void Load(TLoaded& loaded, const TTempFolder& folder, const std::string& text,
          TOptimizerOptions options = {}) {
    const auto path = folder / "seq.txt";
    WriteText(path, text);
    loaded.ok = LoadSequence(loaded.state, path, options, loaded.ui);
}

struct TFlags {
    bool injectionPole, injectionDipole, measurePole, measureDipole;
    bool operator==(const TFlags&) const = default;
};

TFlags FlagsOf(const TOptimizerState& state) {
    return {state.InjectionPole, state.InjectionDipole, state.MeasurePole, state.MeasureDipole};
}

// Each case's line sits between the column header and the valid dipole line "9 5 6 7 8", so the
// load always succeeds. The flags expected are those the case's line sets, even when the line is
// dropped. For example, "1 I 2 3 x" is dropped yet still sets the pole injection flag.
TEST(LoadSequence, KeepsValidLinesAndSetsKindFlags) {
    const struct {
        std::string line;
        bool kept;
        TFlags flags;
    } cases[] = {
        {"1\t1\t2\t3\t4", true, {false, true, false, true}},
        {"1 1 I 5 10 11", true, {true, false, false, true}},
        {"1 1 i 5 10 11", false, {false, false, false, false}},
        {"1 1 2 3 4 R", true, {false, true, true, true}},
        {"1 1 2 3 R", true, {false, true, true, false}},
        {"1 1 2 3 4 12.5", false, {false, true, false, true}},
        {"1 1 2 3 9999999", false, {false, false, false, false}},
        {"1 I 2 3 x", false, {true, false, false, false}},
        {"1 1 2 3", false, {false, false, false, false}},
        {"x 1 2 3 4", true, {false, true, false, true}},
        {"1,1,2,3,4", true, {false, true, false, true}},
    };
    const TTempFolder folder;
    for (const auto& c : cases) {
        TLoaded loaded;
        Load(loaded, folder, "#\tA\tB\tM\tN\r\n" + c.line + "\r\n9 5 6 7 8\r\n");
        ASSERT_TRUE(loaded.ok) << c.line;
        const TLines expected = c.kept ? TLines{c.line, "9 5 6 7 8"} : TLines{"9 5 6 7 8"};
        EXPECT_EQ(loaded.state.QuadLines, expected) << c.line;
        TFlags flags = c.flags;
        // The trailing "9 5 6 7 8" line always turns both dipole flags on, whatever the case's own
        // line did.
        flags.injectionDipole = flags.measureDipole = true; // from the last line
        EXPECT_EQ(FlagsOf(loaded.state), flags) << c.line;
    }
}

// A lone \r, a lone \n and \r\n all split lines. Everything up to and including the column header
// is copied. Dropped lines after it and the "#\tX\tY\tZ" block after the data are not copied. One
// kept line gives a quad max of "1".
TEST(LoadSequence, CopiesTheHeaderBlockToBothOutputs) {
    const TTempFolder folder;
    TLoaded loaded;
    Load(loaded, folder,
         "Description\nNbQuadripole\t120\r#\tX\tY\tZ\r\n1\t0\t0\t0\r\n"
         "#\tA\tB\tM\tN\r\nbad\r\nworse\r\n1\t1\t2\t3\t4\n#\tX\tY\tZ\n1\t0\t0\t0");
    ASSERT_TRUE(loaded.ok);
    const TLines header = {"Description", "NbQuadripole\t120", "#\tX\tY\tZ", "1\t0\t0\t0",
                           "#\tA\tB\tM\tN"};
    EXPECT_EQ(loaded.state.OutputLines, header);
    EXPECT_EQ(loaded.state.LineRows, header);
    EXPECT_EQ(loaded.state.QuadLines, TLines{"1\t1\t2\t3\t4"});
    EXPECT_EQ(loaded.state.OriginalQuadMaxLbl, "1");
    EXPECT_EQ(loaded.state.OriginalInjectionLbl, "Dipole Only");
    EXPECT_EQ(loaded.state.OriginalMeasureLbl, "Dipole Only");
    EXPECT_EQ(loaded.state.InputPath, folder / "seq.txt");
    // The captions end with the plain title, and the busy cursor is off afterwards.
    EXPECT_EQ(loaded.ui.captions,
              (TLines{"Braidor - Opening file...", "Braidor - Building statistics...", "Braidor"}));
    EXPECT_TRUE(loaded.ui.messages.shown.empty());
    EXPECT_FALSE(loaded.ui.busy);
}

// Each input fails with one "Input file error" box, the plain title restored, the quad max label
// at "0" and the cursor not busy.
TEST(LoadSequence, FailsWithInputFileError) {
    const struct {
        const char* name;
        std::string text;
        std::string quadMax;
    } cases[] = {
        {"no column header", "1 1 2 3 4\r\n", "0"},
        {"no valid line", "#\tA\tB\tM\tN\r\n1 1 2 3\r\n", "0"},
        {"empty file", "", "0"},
    };
    const TTempFolder folder;
    for (const auto& c : cases) {
        TLoaded loaded;
        Load(loaded, folder, c.text);
        EXPECT_FALSE(loaded.ok) << c.name;
        EXPECT_EQ(loaded.ui.messages.Texts(), TLines{"Input file error"}) << c.name;
        EXPECT_EQ(loaded.ui.captions.back(), "Braidor") << c.name;
        EXPECT_EQ(loaded.state.OriginalQuadMaxLbl, c.quadMax) << c.name;
        EXPECT_FALSE(loaded.ui.busy) << c.name;
    }
}

// A missing file skips the "Opening file..." caption but still builds statistics, which clears the
// leftover line and sets the injection label to "None".
TEST(LoadSequence, MissingFilePassesThroughStatisticsAndFails) {
    const TTempFolder folder;
    TOptimizerState state;
    state.QuadLines = {"left over"};
    TRecordingUi ui;
    EXPECT_FALSE(LoadSequence(state, folder / "absent.txt", {}, ui));
    EXPECT_EQ(ui.captions, (TLines{"Braidor - Building statistics...", "Braidor"}));
    EXPECT_EQ(ui.messages.Texts(), TLines{"Input file error"});
    EXPECT_TRUE(state.QuadLines.empty());
    EXPECT_EQ(state.OriginalInjectionLbl, "None");
}

// A folder in the file's place fails right after opening, so the statistics never run and the
// earlier injection label stays.
TEST(LoadSequence, UnreadableFileFailsBeforeTheStatistics) {
    const TTempFolder folder;
    std::filesystem::create_directories(folder / "folder.txt");
    TOptimizerState state;
    state.OriginalInjectionLbl = "Dipole Only";
    TRecordingUi ui;
    EXPECT_FALSE(LoadSequence(state, folder / "folder.txt", {}, ui));
    EXPECT_EQ(ui.captions, (TLines{"Braidor - Opening file...", "Braidor"}));
    EXPECT_EQ(ui.messages.Texts(), TLines{"Input file error"});
    EXPECT_EQ(state.OriginalQuadMaxLbl, "0");
    EXPECT_EQ(state.OriginalInjectionLbl, "Dipole Only");
    EXPECT_FALSE(ui.busy);
}

// The second load must drop the pole flags and header of the first one. Asking for 25 channels
// leaves ChannelCount at 10.
TEST(LoadSequence, ReloadStartsFromAFreshState) {
    const TTempFolder folder;
    TLoaded loaded;
    Load(loaded, folder, "#\tA\tB\tM\tN\r\n1 I 2 3 R\r\n");
    Load(loaded, folder, "#\tA\tB\tM\tN\r\n1 1 2 3 4\r\n", {.Channels = 25});
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(FlagsOf(loaded.state), (TFlags{false, true, false, true}));
    EXPECT_EQ(loaded.state.OutputLines, TLines{"#\tA\tB\tM\tN"});
    EXPECT_EQ(loaded.state.ChannelCount, 10);
}

// Each of the four flag combinations has its own label, with "None" when neither flag is set.
TEST(KindText, NamesEveryCombination) {
    EXPECT_EQ(KindText(true, false), "Pole Only");
    EXPECT_EQ(KindText(false, true), "Dipole Only");
    EXPECT_EQ(KindText(true, true), "Pole & Dipole");
    EXPECT_EQ(KindText(false, false), "None");
}

} // namespace
