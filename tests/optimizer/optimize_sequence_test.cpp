/*
 * Runs whole optimizations: load the sequence, run OptimizeSequence, then check the Kor- and
 * LineKor- files written beside the input. The tests also check the captions, the gauge and the
 * statistics labels. They cover what a stop, an unoptimizable input or a failed write leaves on
 * disk. The Optimize helper clears the load's captions, so each test sees only those of the
 * optimization.
 */
#include "optimizer/load_sequence.h"
#include "optimizer/optimize_sequence.h"
#include "optimizer/output_files.h"
#include "recording_ui.h"
#include "support/file_contents.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using TLines = std::vector<std::string>;

// Every line, the last included, ends with \r\n, to match the files the program writes.
std::string Crlf(const TLines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

struct TRun {
    TOptimizerState state;
    TRecordingUi ui;
    TRunResult result;
};

// ASSERT_TRUE in a void helper returns only from the helper: the test goes on after a failed load,
// with the failure recorded.
void Optimize(TRun& run, const std::filesystem::path& input, const TOptimizerOptions& options) {
    ASSERT_TRUE(LoadSequence(run.state, input, options, run.ui));
    run.ui.captions.clear();
    run.result = OptimizeSequence(run.state, options, run.ui);
}

// Three lines with an extra K column; the first two share A and B but do not chain directly.
const TLines DipoleInput = {
    "Line 7",
    "NbQuadripole\t120",
    "#\tA\tB\tM\tN\tK",
    "1\t1\t2\t3\t4\t12",
    "2\t1\t2\t6\t7\t13",
    "3\t9\t5\t6\t7\t14",
};

TEST(OptimizeSequence, WritesBothFiles) {
    const TTempFolder folder;
    WriteText(folder / "seq.txt", Crlf(DipoleInput));
    TRun run;
    Optimize(run, folder / "seq.txt", {});
    EXPECT_EQ(run.result.End, TRunEnd::Finished);
    // The second line, 1 2 4 6, has no trailing space and bridges the chain from 4 to 6.
    // NbQuadripole is rewritten to the 4 lines written, the K values are dropped, and 9 5 comes
    // out as 5 9.
    EXPECT_EQ(ReadText(folder / "Kor-seq.txt"),
              Crlf({"Line 7", "NbQuadripole 4", "#\tA\tB\tM\tN\tK", "1\t1\t2\t3\t4 ",
                    "2\t1\t2\t4\t6", "3\t1\t2\t6\t7 ", "4\t5\t9\t6\t7 "}));
    // One wiring row per injection, listing its measuring electrodes in chain order: 3 4 6 7 for
    // injection 1 2.
    EXPECT_EQ(
        ReadText(folder / "LineKor-seq.txt"),
        Crlf({"Line 7", "NbQuadripole 4", "#\tA\tB\tM1\tM2\tM3\tM4\tM5\tM6\tM7\tM8\tM9\tM10\tM11",
              "1\t1\t2\t3\t4\t6\t7", "2\t5\t9\t6\t7"}));
    EXPECT_EQ(run.ui.captions,
              (TLines{"Braidor - Optimizing...", "Braidor - Building statistics...",
                      "Braidor - Writing files...", "Braidor - Finished !"}));
    EXPECT_EQ(run.ui.gaugeMax, 3);
    EXPECT_EQ(run.ui.gauge, (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(run.state.OptimizedQuadMaxLbl, "4");
    EXPECT_EQ(run.state.OptimizedStepCountLbl, "2");
    EXPECT_EQ(run.state.OptimizedChanUsedLbl, "3");
    // Two steps give a ratio of 1.5, that is, three per step.
    EXPECT_EQ(run.state.OptimizedQuadByStepRatioLbl, "1.5");
    EXPECT_TRUE(run.ui.messages.shown.empty());
}

// The lines are put in order before grouping: 1 2 3 4, 1 2 4 5, 5 6 7 8. Stop is disabled while
// sorting and enabled afterwards.
TEST(OptimizeSequence, SortsBeforeGroupingWhenAllowed) {
    const TTempFolder folder;
    WriteText(folder / "seq.txt", Crlf({"#\tA\tB\tM\tN", "1 5 6 7 8", "2 1 2 4 5", "3 1 2 3 4"}));
    TRun run;
    Optimize(run, folder / "seq.txt", {.AllowSorting = true});
    EXPECT_EQ(ReadText(folder / "Kor-seq.txt"),
              Crlf({"#\tA\tB\tM\tN", "1\t1\t2\t3\t4 ", "2\t1\t2\t4\t5 ", "3\t5\t6\t7\t8 "}));
    EXPECT_EQ(run.ui.captions.front(), "Braidor - Sorting list...");
    EXPECT_EQ(run.ui.stopEnabled, (std::vector<bool>{false, true}));
}

// Three readings of one injection on a remote electrode with 6 channels. The wiring row puts R
// after every two numbered electrodes, and the message is both shown and stored.
TEST(OptimizeSequence, PoleRunTellsTheWiring) {
    const TTempFolder folder;
    WriteText(folder / "seq.txt",
              Crlf({"#\tA\tB\tM\tN", "1 1 10 3 R", "2 1 10 4 R", "3 1 10 5 R"}));
    TRun run;
    Optimize(run, folder / "seq.txt", {.Channels = 6});
    EXPECT_EQ(run.ui.messages.Texts(), TLines{"Reliez les bornes 2 et 5 à l'infini"});
    EXPECT_EQ(run.state.WiringMessage, "Reliez les bornes 2 et 5 à l'infini");
    EXPECT_EQ(
        ReadText(folder / "LineKor-seq.txt"),
        Crlf({"#\tA\tB\tM1\tM2\tM3\tM4\tM5\tM6\tM7\tM8\tM9\tM10\tM11", "1\t10\t1\t3\tR\t4\t5\tR"}));
    EXPECT_EQ(run.state.OptimizedQuadByStepRatioLbl, "3");
}

// Mixed measurement or injection kinds end as NotOptimizable with one message. A stop set before
// the run ends as Stopped with no message. Neither case leaves an output file.
TEST(OptimizeSequence, WritesNothingWhenItCannotFinish) {
    const struct {
        const char* name;
        TLines input;
        bool stop;
        TRunEnd end;
        TLines messages;
        const char* caption;
    } cases[] = {
        {"mixed measurements",
         {"#\tA\tB\tM\tN", "1 1 2 3 4", "2 1 2 3 R"},
         false,
         TRunEnd::NotOptimizable,
         {"File Already Optimized, or not optimizable"},
         "Braidor - Finished !"},
        {"mixed injections",
         {"#\tA\tB\tM\tN", "1 1 2 3 4", "2 I 2 3 4"},
         false,
         TRunEnd::NotOptimizable,
         {"File Already Optimized, or not optimizable"},
         "Braidor - Finished !"},
        {"stopped",
         {"#\tA\tB\tM\tN", "1 1 2 3 4"},
         true,
         TRunEnd::Stopped,
         {},
         "Braidor - Stopped by user"},
    };
    for (const auto& c : cases) {
        const TTempFolder folder;
        WriteText(folder / "seq.txt", Crlf(c.input));
        TRun run;
        run.ui.stop = c.stop;
        Optimize(run, folder / "seq.txt", {});
        EXPECT_EQ(run.result.End, c.end) << c.name;
        EXPECT_EQ(run.ui.messages.Texts(), c.messages) << c.name;
        EXPECT_EQ(run.ui.captions.back(), c.caption) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder / "Kor-seq.txt")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder / "LineKor-seq.txt")) << c.name;
    }
}

// Stop (or closing the window) may come while any caption of the run
// shows, the last ones before the files included.
TEST(OptimizeSequence, AStopAtAnyStageEndsTheRunWithoutAFile) {
    // stopDuring is set only after LoadSequence, so the load's own "Building statistics..."
    // caption does not trigger the stop.
    for (const char* stage : {"Braidor - Sorting list...", "Braidor - Optimizing...",
                              "Braidor - Building statistics...", "Braidor - Writing files..."}) {
        SCOPED_TRACE(stage);
        const TTempFolder folder;
        WriteText(folder / "seq.txt", Crlf(DipoleInput));
        const TOptimizerOptions options{.AllowSorting = true};
        TRun run;
        ASSERT_TRUE(LoadSequence(run.state, folder / "seq.txt", options, run.ui));
        run.ui.stopDuring = stage; // the read has a "Building statistics..." of its own
        run.result = OptimizeSequence(run.state, options, run.ui);
        EXPECT_EQ(run.result.End, TRunEnd::Stopped);
        EXPECT_EQ(run.ui.captions.back(), "Braidor - Stopped by user");
        EXPECT_TRUE(run.ui.messages.shown.empty());
        EXPECT_FALSE(std::filesystem::exists(folder / "Kor-seq.txt"));
        EXPECT_FALSE(std::filesystem::exists(folder / "LineKor-seq.txt"));
    }
}

// Counts every entry in the folder, files and folders alike.
std::size_t FileCount(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

// A folder in the way of an output makes its rename fail after both files
// were written whole. When the sequence file cannot take its place, the old
// wiring file stays too; the pair on disk never mixes two runs that way.
TEST(OptimizeSequence, FailedWriteIsReportedAndLeavesNoTemporaries) {
    const struct {
        const char* blocked;
        const char* otherFile;
        std::string otherContents;
    } cases[] = {
        {"Kor-seq.txt", "LineKor-seq.txt", "old"},
        {"LineKor-seq.txt", "Kor-seq.txt", Crlf({"#\tA\tB\tM\tN", "1\t1\t2\t3\t4 "})},
    };
    for (const auto& c : cases) {
        const TTempFolder folder;
        WriteText(folder / "seq.txt", Crlf({"#\tA\tB\tM\tN", "1 1 2 3 4"}));
        WriteText(folder / c.otherFile, "old");
        std::filesystem::create_directories(folder / c.blocked / "in the way");
        TRun run;
        Optimize(run, folder / "seq.txt", {});
        EXPECT_EQ(run.result.End, TRunEnd::WriteFailed) << c.blocked;
        // The error names the blocked file and is shown as exactly one "error" box with the same
        // text.
        EXPECT_NE(run.result.Error.find(c.blocked), std::string::npos) << run.result.Error;
        ASSERT_EQ(run.ui.messages.shown.size(), 1u) << c.blocked;
        EXPECT_EQ(run.ui.messages.shown[0].Kind, "error") << c.blocked;
        EXPECT_EQ(run.ui.messages.shown[0].Text, run.result.Error) << c.blocked;
        EXPECT_EQ(run.ui.captions.back(), "Braidor - Finished !") << c.blocked;
        EXPECT_EQ(ReadText(folder / c.otherFile), c.otherContents) << c.blocked;
        EXPECT_EQ(FileCount(folder / ""), 3u) << c.blocked;
    }
}

// The prefix goes on the file name only; folders, spaces included, stay as given.
TEST(OutputPaths, SitBesideTheInput) {
    EXPECT_EQ(OutputPathFor("/data/line 1/seq1.txt"), "/data/line 1/Kor-seq1.txt");
    EXPECT_EQ(LinePathFor("/data/line 1/seq1.txt"), "/data/line 1/LineKor-seq1.txt");
    EXPECT_EQ(OutputPathFor("seq1.txt"), "Kor-seq1.txt");
}

} // namespace
