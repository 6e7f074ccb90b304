/*
 * Generates 1500 random sequence files from a fixed seed and runs each one through LoadSequence
 * and OptimizeSequence twice. One run uses GroupInjections and the other GroupInjectionsLiterally,
 * each in its own folder. The test requires the end result, both written files, the state's lines
 * and labels, and everything the recording UI saw to be identical. The first differing trial stops
 * the loop.
 */
#include "literal_grouping.h"
#include "optimizer/load_sequence.h"
#include "optimizer/optimize_sequence.h"
#include "recording_ui.h"
#include "support/file_contents.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using TRandom = std::mt19937;

// Both bounds are inclusive.
int Pick(TRandom& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Few electrodes, so that injections share lines, chains cross and
// electrodes get reused; "05" is an electrode of its own beside "5".
std::string Electrode(TRandom& random, int count) {
    const int number = Pick(random, 1, count);
    // About one electrode in sixteen gets a leading zero.
    return (Pick(random, 0, 15) == 0 ? "0" : "") + std::to_string(number);
}

std::string Remote(TRandom& random) {
    const char* remotes[] = {"I", "R", "INF"};
    return remotes[Pick(random, 0, 2)];
}

const char* Junk(TRandom& random) {
    const char* junk[] = {"", "1 2 3", "9 1 2 3 4 12.5", "#\tX\tY\tZ", "x 1 2 3 i"};
    return junk[Pick(random, 0, 4)];
}

std::string Quadripole(TRandom& random, int index, int electrodes, bool poleInjection,
                       bool poleMeasure) {
    std::string a = Electrode(random, electrodes), b = Electrode(random, electrodes);
    // A pole injection replaces A or B, with even odds, by one of the remote spellings.
    if (poleInjection) (Pick(random, 0, 1) ? a : b) = Remote(random);
    std::string m = Electrode(random, electrodes);
    std::string n = poleMeasure ? Remote(random) : Electrode(random, electrodes);
    // A pole measure puts the remote in N and, half the time, swaps it into M.
    if (poleMeasure && Pick(random, 0, 1)) std::swap(m, n);
    return std::to_string(index) + "\t" + a + "\t" + b + "\t" + m + "\t" + n;
}

// Runs of lines that chain (M then the previous N) as generated sequences
// do, broken up and shuffled now and then.
std::string SequenceFile(TRandom& random) {
    // About a quarter of files use pole injections and a third use pole measures; electrode counts
    // run from 4 to 14.
    const bool poleInjection = Pick(random, 0, 3) == 0;
    const bool poleMeasure = Pick(random, 0, 2) == 0;
    const int electrodes = Pick(random, 4, 14);
    std::vector<std::string> lines;
    const int count = Pick(random, 1, 90);
    for (int i = 1; i <= count; ++i) {
        // A junk line is slipped in before about one quadripole in 21. It is not counted in the
        // NbQuadripole header.
        if (Pick(random, 0, 20) == 0) lines.push_back(Junk(random));
        lines.push_back(Quadripole(random, i, electrodes, poleInjection, poleMeasure));
    }
    // Half of the files have all their lines shuffled, junk included.
    if (Pick(random, 0, 1)) std::shuffle(lines.begin(), lines.end(), random);
    // The file opens with a count line and a column header, and every line ends in CRLF.
    std::string text = "NbQuadripole\t" + std::to_string(count) + "\r\n#\tA\tB\tM\tN\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

struct TOutcome {
    TOptimizerState state;
    TRecordingUi ui;
    TRunResult result;
    std::string output, lines;
};

// stopAtPump must be set before loading so the recording UI can stop either step. The optimizer
// writes "Kor-" and "LineKor-" files beside the input. A failed ASSERT here leaves only this
// helper, and HasFailure in the loop then ends the test.
void RunWith(TOutcome& outcome, const std::filesystem::path& input,
             const TOptimizerOptions& options, std::optional<int> stopAtPump, TGrouping grouping) {
    outcome.ui.stopAtPump = stopAtPump;
    ASSERT_TRUE(LoadSequence(outcome.state, input, options, outcome.ui));
    outcome.result = OptimizeSequence(outcome.state, options, outcome.ui, grouping);
    outcome.output = ReadText(input.parent_path() / ("Kor-" + input.filename().string()));
    outcome.lines = ReadText(input.parent_path() / ("LineKor-" + input.filename().string()));
}

void ExpectSame(const TOutcome& fast, const TOutcome& literal, int trial) {
    EXPECT_EQ(fast.result.End, literal.result.End) << trial;
    EXPECT_EQ(fast.output, literal.output) << trial;
    EXPECT_EQ(fast.lines, literal.lines) << trial;
    EXPECT_EQ(fast.state.QuadLines, literal.state.QuadLines) << trial;
    EXPECT_EQ(fast.state.ChannelCount, literal.state.ChannelCount) << trial;
    EXPECT_EQ(fast.state.OptimizedQuadMaxLbl, literal.state.OptimizedQuadMaxLbl) << trial;
    EXPECT_EQ(fast.state.OptimizedStepCountLbl, literal.state.OptimizedStepCountLbl) << trial;
    EXPECT_EQ(fast.state.OptimizedChanUsedLbl, literal.state.OptimizedChanUsedLbl) << trial;
    EXPECT_EQ(fast.state.OptimizedQuadByStepRatioLbl, literal.state.OptimizedQuadByStepRatioLbl)
        << trial;
    EXPECT_EQ(fast.ui.messages.Texts(), literal.ui.messages.Texts()) << trial;
    EXPECT_EQ(fast.ui.captions, literal.ui.captions) << trial;
    EXPECT_EQ(fast.ui.gauge, literal.ui.gauge) << trial;
}

TEST(GroupingEquivalence, IndexedGroupingMatchesTheLiteralOne) {
    TRandom random(20261216);
    const TTempFolder folder;
    std::filesystem::create_directories(folder / "fast");
    std::filesystem::create_directories(folder / "literal");
    for (int trial = 0; trial < 1500; ++trial) {
        const std::string text = SequenceFile(random);
        // Channel counts run from 2 to 10, dummies are allowed in about three trials of four, and
        // sorting in about one of three.
        const TOptimizerOptions options{.Channels = Pick(random, 2, 10),
                                        .AllowDummies = Pick(random, 0, 3) != 0,
                                        .AllowSorting = Pick(random, 0, 2) == 0};
        // About one trial in ten stops the run at a pump between 4 and 12.
        const std::optional<int> stop =
            Pick(random, 0, 9) == 0 ? std::optional<int>(Pick(random, 4, 12)) : std::nullopt;
        // Both runs get the same text in separate folders, so neither overwrites the other's
        // output files.
        WriteText(folder / "fast" / "seq.txt", text);
        WriteText(folder / "literal" / "seq.txt", text);
        TOutcome fast, literal;
        RunWith(fast, folder / "fast" / "seq.txt", options, stop, GroupInjections);
        RunWith(literal, folder / "literal" / "seq.txt", options, stop, GroupInjectionsLiterally);
        ExpectSame(fast, literal, trial);
        if (HasFailure()) break;
        // The output files are removed so a later trial cannot read a previous trial's results.
        for (const char* side : {"fast", "literal"})
            for (const char* name : {"Kor-seq.txt", "LineKor-seq.txt"})
                std::filesystem::remove(folder / side / name);
    }
}

} // namespace
