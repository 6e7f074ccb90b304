/*
 * Tests OrderForRest, which moves whole injections of optimized lines so that fewer readings fall
 * on an electrode that carried current within the last few injections. It also checks the counts
 * returned, the label and head-line texts, and full runs with RestAfterCurrent set. A seeded
 * random check compares runs with and without the option, to show every injection stays whole and
 * the step and channel labels do not change. LinesOf and TextsOf convert between "A B M N" text
 * and TOptimizedLine.
 */
#include "optimizer/load_sequence.h"
#include "optimizer/optimize_sequence.h"
#include "optimizer/rest_order.h"
#include "optimizer/segmentation.h"
#include "recording_ui.h"
#include "support/file_contents.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

using TLines = std::vector<std::string>;

// Lines given as "A B M N", a trailing "d" marking a dummy.
std::vector<TOptimizedLine> LinesOf(const TLines& lines) {
    // A line without a fifth field leaves mark empty, so its Dummy stays false.
    std::vector<TOptimizedLine> optimized;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        TOptimizedLine entry;
        std::string mark;
        in >> entry.Quad.A >> entry.Quad.B >> entry.Quad.M >> entry.Quad.N >> mark;
        entry.Dummy = mark == "d";
        optimized.push_back(entry);
    }
    return optimized;
}

TLines TextsOf(const std::vector<TOptimizedLine>& lines) {
    TLines texts;
    for (const TOptimizedLine& line : lines)
        texts.push_back(line.Quad.A + " " + line.Quad.B + " " + line.Quad.M + " " + line.Quad.N +
                        (line.Dummy ? " d" : ""));
    return texts;
}

// For example, in the first case 5 6 1 7 measures on 1 right after injection 1 2, which is one
// break with a rest of 1. Moving 8 9 10 11 between them brings the break count to 0.
TEST(OrderForRest, MovesWholeInjectionsAwayFromResting) {
    const struct {
        const char* name;
        TLines lines;
        int channels, rest;
        TLines ordered;
        int before, after;
    } cases[] = {
        {"a clean injection goes between",
         {"1 2 3 4", "5 6 1 7", "8 9 10 11"},
         10,
         1,
         {"1 2 3 4", "8 9 10 11", "5 6 1 7"},
         1,
         0},
        {"injections move with all their lines",
         {"1 2 3 4", "1 2 4 5", "6 7 2 8", "6 7 8 9", "10 11 12 13"},
         10,
         1,
         {"1 2 3 4", "1 2 4 5", "10 11 12 13", "6 7 2 8", "6 7 8 9"},
         1,
         0},
        {"a rest of one leaves the injection after next alone",
         {"1 2 3 4", "5 6 7 8", "9 10 1 11", "12 13 14 15"},
         10,
         1,
         {"1 2 3 4", "5 6 7 8", "9 10 1 11", "12 13 14 15"},
         0,
         0},
        {"a rest of two reaches it",
         {"1 2 3 4", "5 6 7 8", "9 10 1 11", "12 13 14 15"},
         10,
         2,
         {"1 2 3 4", "5 6 7 8", "12 13 14 15", "9 10 1 11"},
         1,
         0},
        // 1 2 4 9 would chain onto 1 2 5 4 and make one injection of two:
        // it goes back to where it joins neither neighbour.
        {"two injections never run into one",
         {"5 6 7 8", "1 2 5 4", "30 31 32 33", "1 2 4 9"},
         10,
         1,
         {"5 6 7 8", "30 31 32 33", "1 2 4 9", "1 2 5 4"},
         1,
         0},
        // The dummy's M is resting too, but it is no reading; no order
        // does better, so the grouping's stays.
        {"dummies are no readings",
         {"1 2 3 4", "5 6 7 1", "5 6 1 9 d", "5 6 9 10"},
         10,
         1,
         {"1 2 3 4", "5 6 7 1", "5 6 1 9 d", "5 6 9 10"},
         1,
         1},
        {"the remote electrode never rests",
         {"R 5 1 2", "R 6 3 R", "R 6 R 4"},
         10,
         2,
         {"R 5 1 2", "R 6 3 R", "R 6 R 4"},
         0,
         0},
        // "05" is an electrode of its own, not 5.
        {"electrodes are told by their text",
         {"5 6 1 2", "7 8 05 3"},
         10,
         1,
         {"5 6 1 2", "7 8 05 3"},
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TOptimizedLine> lines = LinesOf(c.lines);
        // OrderForRest reorders lines in place. CountRestBreaks on the result must agree with the
        // After it reports.
        const TRestCounts counts = OrderForRest(lines, c.channels, c.rest);
        EXPECT_EQ(TextsOf(lines), c.ordered);
        EXPECT_EQ(counts.Rest, c.rest);
        EXPECT_EQ(counts.Before, c.before);
        EXPECT_EQ(counts.After, c.after);
        EXPECT_EQ(CountRestBreaks(lines, c.channels, c.rest), c.after);
    }
}

// Injections alternating between two pairs, each pair measuring on the
// other: no order meets a rest of 3. Putting like injections together
// leaves only the first three of the second kind, and the count says so.
TEST(OrderForRest, GetsAsCloseAsItCan) {
    // Even indices give "2 5 1 6", so the two kinds alternate, starting with the first kind.
    TLines lines;
    for (int i = 0; i < 12; ++i)
        lines.push_back(i % 2 ? "1 3 2 4" : "2 5 1 6");
    std::vector<TOptimizedLine> optimized = LinesOf(lines);
    const TRestCounts counts = OrderForRest(optimized, 2, 3);
    EXPECT_EQ(counts.Before, 11);
    EXPECT_EQ(counts.After, 3);
    // Six of the first kind, then resize appends six of the second.
    TLines expected(6, "2 5 1 6");
    expected.resize(12, "1 3 2 4");
    EXPECT_EQ(TextsOf(optimized), expected);
}

// Counts are given as Rest, Before and After. A count of 1 takes the singular. The head line must
// hold no '#', no "NbQuadripole" and not all of X, Y and Z.
TEST(RestTexts, SayTheCountsWithoutWhatReadersTakeForATitle) {
    const struct {
        TRestCounts counts;
        const char* label;
        const char* head;
    } cases[] = {
        {{5, 412, 3},
         "3 readings (412 before)",
         "Rest after current 5: 3 readings on an electrode that carried current within the "
         "last 5 injections (412 before)"},
        {{1, 2, 1},
         "1 reading (2 before)",
         "Rest after current 1: 1 reading on an electrode that carried current within the last "
         "1 injection (2 before)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RestLabel(c.counts), c.label);
        const std::string head = RestHeadLine(c.counts);
        EXPECT_EQ(head, c.head);
        EXPECT_EQ(head.find('#'), std::string::npos);
        EXPECT_EQ(head.find("NbQuadripole"), std::string::npos);
        EXPECT_FALSE(head.find('X') != std::string::npos && head.find('Y') != std::string::npos &&
                     head.find('Z') != std::string::npos);
    }
}

using TRandom = std::mt19937;

// Both bounds are included, as uniform_int_distribution draws from the closed range.
int Pick(TRandom& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Few electrodes and runs of chaining lines, so that injections with the
// same current electrodes are many and could chain onto each other.
std::string RandomSequence(TRandom& random, bool poleMeasure) {
    const int electrodes = Pick(random, 5, 16);
    std::string text = "#\tA\tB\tM\tN\r\n";
    const int count = Pick(random, 1, 120);
    int a = 1, b = 2, m = 3;
    for (int i = 1; i <= count; ++i) {
        if (Pick(random, 0, 3) == 0) {
            a = Pick(random, 1, electrodes);
            b = Pick(random, 1, electrodes);
            m = Pick(random, 1, electrodes);
        }
        const int n = Pick(random, 1, electrodes);
        text += std::to_string(i) + "\t" + std::to_string(a) + "\t" + std::to_string(b) + "\t" +
                std::to_string(m) + "\t" + (poleMeasure ? "R" : std::to_string(n)) + "\r\n";
        m = n;
    }
    return text;
}

struct TRun {
    TOptimizerState state;
    TRecordingUi ui;
};

// Every run here must finish, or the round stops at the failed assertion.
void Optimize(TRun& run, const std::filesystem::path& input, const TOptimizerOptions& options) {
    ASSERT_TRUE(LoadSequence(run.state, input, options, run.ui));
    ASSERT_EQ(OptimizeSequence(run.state, options, run.ui).End, TRunEnd::Finished);
}

// The wiring rows without their numbers, sorted: the injections as a set.
TLines Injections(const TOptimizerState& state, std::size_t header) {
    TLines rows;
    for (std::size_t i = header; i < state.LineRows.size(); ++i)
        rows.push_back(state.LineRows[i].substr(state.LineRows[i].find('\t')));
    std::ranges::sort(rows);
    return rows;
}

// Whatever the order found, cutting the lines again by the chaining rule
// gives back the very injections of the grouping, the wiring rows follow
// them numbered from 1, and the counts are those of the lines written.
TEST(OrderForRest, KeepsEveryInjectionWhole) {
    const TTempFolder folder;
    // The fixed seed makes every round the same on each run. Every fifth round uses a pole
    // measure.
    TRandom random(17);
    int reordered = 0;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        WriteText(folder / "seq.txt", RandomSequence(random, round % 5 == 0));
        const TOptimizerOptions plain{.Channels = Pick(random, 2, 10),
                                      .AllowDummies = Pick(random, 0, 1) == 1};
        TOptimizerOptions rested = plain;
        rested.RestAfterCurrent = Pick(random, 1, 6);
        TRun without, with;
        Optimize(without, folder / "seq.txt", plain);
        Optimize(with, folder / "seq.txt", rested);

        ASSERT_TRUE(with.state.RestCounts);
        const TRestCounts counts = *with.state.RestCounts;
        const int channels = with.state.ChannelCount;
        // Before must equal the breaks of the run without the option, and After those of the lines
        // actually written.
        EXPECT_EQ(counts.Before,
                  CountRestBreaks(without.state.OptimizedLines, channels, rested.RestAfterCurrent));
        EXPECT_EQ(counts.After,
                  CountRestBreaks(with.state.OptimizedLines, channels, rested.RestAfterCurrent));
        EXPECT_LE(counts.After, counts.Before);
        EXPECT_EQ(CutInjections(with.state.OptimizedLines, channels).size(),
                  CutInjections(without.state.OptimizedLines, channels).size());
        // Header: the head line, then the column title.
        EXPECT_EQ(Injections(with.state, 2), Injections(without.state, 1));
        // Row i after the two header rows carries the number i - 1.
        for (std::size_t i = 2; i < with.state.LineRows.size(); ++i)
            EXPECT_TRUE(with.state.LineRows[i].starts_with(std::to_string(i - 1) + "\t"));
        EXPECT_EQ(with.state.OptimizedStepCountLbl, without.state.OptimizedStepCountLbl);
        EXPECT_EQ(with.state.OptimizedChanUsedLbl, without.state.OptimizedChanUsedLbl);
        if (counts.After < counts.Before) ++reordered;
    }
    // More than 20 of the 120 rounds must really improve, so leaving every order alone cannot
    // pass.
    EXPECT_GT(reordered, 20);
}

// 6 7 2 8 measures on 2 right after injection 1 2. With a rest of 1 that is one break, which
// putting injection 10 11 between them removes.
const TLines Input = {
    "NbQuadripole\t5", "#\tA\tB\tM\tN",     "1\t1\t2\t3\t4",     "2\t1\t2\t4\t5",
    "3\t6\t7\t2\t8",   "4\t10\t11\t12\t13", "5\t10\t11\t13\t14",
};

std::string Crlf(const TLines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

TEST(RestAfterCurrent, HeadsBothFilesAndFollowsTheNewOrder) {
    const TTempFolder folder;
    WriteText(folder / "seq.txt", Crlf(Input));
    TRun run;
    // Four channels and a rest of one injection.
    Optimize(run, folder / "seq.txt", {.Channels = 4, .RestAfterCurrent = 1});
    const std::string head = "Rest after current 1: 0 readings on an electrode that carried "
                             "current within the last 1 injection (1 before)";
    EXPECT_EQ(ReadText(folder / "Kor-seq.txt"),
              Crlf({head, "NbQuadripole 5", "#\tA\tB\tM\tN", "1\t1\t2\t3\t4 ", "2\t1\t2\t4\t5 ",
                    "3\t10\t11\t12\t13 ", "4\t10\t11\t13\t14 ", "5\t6\t7\t2\t8 "}));
    EXPECT_EQ(ReadText(folder / "LineKor-seq.txt"),
              Crlf({head, "NbQuadripole 5", "#\tA\tB\tM1\tM2\tM3\tM4\tM5\tM6\tM7\tM8\tM9\tM10\tM11",
                    "1\t1\t2\t3\t4\t5", "2\t10\t11\t12\t13\t14", "3\t6\t7\t2\t8"}));
    EXPECT_EQ(run.state.OptimizedRestLbl, "0 readings (1 before)");
}

// Off, the files are those of a run that never heard of the option; on,
// with no reading to spare, only the head line is added.
TEST(RestAfterCurrent, ChangesNothingElse) {
    const TTempFolder folder;
    TLines input = Input;
    // Measuring on 9 instead of 2 removes the only break, so with the option on there is nothing
    // to reorder.
    input[4] = "3\t6\t7\t9\t8";
    WriteText(folder / "seq.txt", Crlf(input));
    TRun plain;
    Optimize(plain, folder / "seq.txt", {.Channels = 4});
    // Off, the label reads "off" and no counts are kept.
    EXPECT_EQ(plain.state.OptimizedRestLbl, "off");
    EXPECT_FALSE(plain.state.RestCounts);
    const std::string output = ReadText(folder / "Kor-seq.txt");
    const std::string wiring = ReadText(folder / "LineKor-seq.txt");

    TRun rested;
    Optimize(rested, folder / "seq.txt", {.Channels = 4, .RestAfterCurrent = 2});
    const std::string head = "Rest after current 2: 0 readings on an electrode that carried "
                             "current within the last 2 injections (0 before)\r\n";
    // On, each file is the plain file with the head line added above it.
    EXPECT_EQ(ReadText(folder / "Kor-seq.txt"), head + output);
    EXPECT_EQ(ReadText(folder / "LineKor-seq.txt"), head + wiring);
}

} // namespace
