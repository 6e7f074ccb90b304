/*
 * Tests GroupInjections on dipole and pole sequences and the quad formatting and comparison
 * helpers. StateOf builds a state as loading would leave it, and Group runs grouping and requires
 * every input line to be consumed with no message shown. Results are compared through
 * OptimizedLineText, where input lines end in a space and the dummy lines grouping inserts do not.
 */
#include "optimizer/grouping.h"
#include "optimizer/quad_format.h"
#include "recording_ui.h"

#include <gtest/gtest.h>

namespace {

using TLines = std::vector<std::string>;

// Input lines are given as "A B M N"; the index field is made up.
TOptimizerState StateOf(const TLines& quads, int channels, bool poleMeasures = false) {
    TOptimizerState state;
    for (std::size_t i = 0; i < quads.size(); ++i)
        state.QuadLines.push_back(std::to_string(i + 1) + " " + quads[i]);
    state.InjectionDipole = true;
    (poleMeasures ? state.MeasurePole : state.MeasureDipole) = true;
    state.ChannelCount = channels;
    // The gauge maximum is the number of input lines.
    state.GaugeMax = static_cast<int>(quads.size());
    return state;
}

TLines TextsOf(const TOptimizerState& state) {
    TLines texts;
    for (const TOptimizedLine& line : state.OptimizedLines)
        texts.push_back(OptimizedLineText(line));
    return texts;
}

TLines Group(const TLines& quads, int channels, bool allowDummies = true) {
    TOptimizerState state = StateOf(quads, channels);
    TRecordingUi ui;
    EXPECT_TRUE(GroupInjections(state, {.AllowDummies = allowDummies}, ui));
    EXPECT_TRUE(state.QuadLines.empty());
    EXPECT_TRUE(ui.messages.shown.empty());
    return TextsOf(state);
}

// "chain": within an injection, the next line is the first remaining one whose M equals the
// previous N. A line may be turned to fit, e.g. 5 6 becomes 6 5 so 7 5 can follow as 5 7. A gap
// such as 4 to 6 is bridged by a dummy 4 6 when allowed. A line returning to an electrode already
// used is moved to the end. A full injection, three lines on three channels, ends its run even
// when the next line chains.
TEST(DipoleGrouping, ChainsTurnsAndBridges) {
    const struct {
        const char* name;
        TLines quads;
        int channels;
        bool dummies;
        TLines expected;
    } cases[] = {
        {"chain in order",
         {"1 2 3 4", "1 2 4 5", "1 2 5 6"},
         10,
         true,
         {"1\t2\t3\t4 ", "1\t2\t4\t5 ", "1\t2\t5\t6 "}},
        {"first match from the top wins",
         {"1 2 3 4", "7 8 1 2", "1 2 5 6", "1 2 4 5"},
         10,
         false,
         {"1\t2\t3\t4 ", "1\t2\t4\t5 ", "1\t2\t5\t6 ", "7\t8\t1\t2 "}},
        {"first line turned, second swapped",
         {"1 2 5 6", "1 2 7 5"},
         10,
         true,
         {"1\t2\t6\t5 ", "1\t2\t5\t7 "}},
        {"dummy bridges a gap",
         {"1 2 3 4", "1 2 6 7"},
         10,
         true,
         {"1\t2\t3\t4 ", "1\t2\t4\t6", "1\t2\t6\t7 "}},
        {"no dummy when not allowed",
         {"1 2 3 4", "1 2 6 7"},
         10,
         false,
         {"1\t2\t3\t4 ", "1\t2\t6\t7 "}},
        {"dummy target sorted by value",
         {"1 2 3 4", "1 2 9 6"},
         10,
         true,
         {"1\t2\t3\t4 ", "1\t2\t4\t6", "1\t2\t6\t9 "}},
        {"two channels never take a dummy",
         {"1 2 3 4", "1 2 6 7", "1 2 4 5", "1 2 5 6"},
         2,
         true,
         {"1\t2\t3\t4 ", "1\t2\t4\t5 ", "1\t2\t7\t6 ", "1\t2\t6\t5 "}},
        {"current electrodes by value, remote first",
         {"9 3 4 5", "5 I 1 2", "R 5 7 8"},
         10,
         false,
         {"3\t9\t4\t5 ", "I\t5\t1\t2 ", "R\t5\t7\t8 "}},
        {"crosswise current electrodes share the injection",
         {"1 2 3 4", "2 1 4 5"},
         10,
         false,
         {"1\t2\t3\t4 ", "1\t2\t4\t5 "}},
        {"reused electrode neither placed nor dummy target",
         {"1 2 3 4", "1 2 4 5", "1 2 5 3", "1 2 8 9"},
         10,
         true,
         {"1\t2\t3\t4 ", "1\t2\t4\t5 ", "1\t2\t5\t8", "1\t2\t8\t9 ", "1\t2\t5\t3 "}},
        {"full injection starts the next one",
         {"1 2 1 2", "1 2 2 3", "1 2 3 4", "1 2 4 5"},
         3,
         true,
         {"1\t2\t1\t2 ", "1\t2\t2\t3 ", "1\t2\t3\t4 ", "1\t2\t4\t5 "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Group(c.quads, c.channels, c.dummies), c.expected) << c.name;
}

// Three channels are used here rather than ten, the only change from a case that would bridge.
TEST(DipoleGrouping, DummyNeedsTwoFreeChannels) {
    // After two lines of three channels only one is left: no bridge.
    TOptimizerState state = StateOf({"1 2 3 4", "1 2 4 5", "1 2 8 9"}, 3);
    TRecordingUi ui;
    ASSERT_TRUE(GroupInjections(state, {}, ui));
    EXPECT_EQ(TextsOf(state), (TLines{"1\t2\t3\t4 ", "1\t2\t4\t5 ", "1\t2\t8\t9 "}));
}

// The stop comes at the second pump, so GroupInjections returns false. The first injection's lines
// are kept and the unprocessed line stays in QuadLines.
TEST(DipoleGrouping, StopsAtTheStartOfAnInjection) {
    TOptimizerState state = StateOf({"1 2 3 4", "5 6 7 8", "1 2 4 5"}, 10);
    TRecordingUi ui;
    ui.stopAtPump = 2;
    EXPECT_FALSE(GroupInjections(state, {}, ui));
    EXPECT_EQ(TextsOf(state), (TLines{"1\t2\t3\t4 ", "1\t2\t4\t5 "}));
    EXPECT_EQ(state.QuadLines, TLines{"2 5 6 7 8"});
    EXPECT_EQ(ui.gauge, (std::vector<int>{1, 3}));
}

struct TPoleRun {
    TLines lines;
    int channelCount;
    TLines messages;
};

// spin is passed as the channel count, and the returned count is the one grouping settled on.
TPoleRun GroupPoleLines(const TLines& quads, int spin, bool allowDummies) {
    TOptimizerState state = StateOf(quads, spin, true);
    TRecordingUi ui;
    EXPECT_TRUE(GroupInjections(state, {.AllowDummies = allowDummies}, ui));
    EXPECT_TRUE(state.QuadLines.empty());
    return {TextsOf(state), state.ChannelCount, ui.messages.Texts()};
}

// The remote electrode alternates between M and N so it lands on every third terminal, with a
// dummy 4 5 bridging the gap. The message asks for terminals 2 and 5 to be connected to the
// remote.
TEST(PoleGrouping, PutsTheRemoteElectrodeOnEveryThirdTerminal) {
    const TPoleRun run = GroupPoleLines({"1 10 3 R", "1 10 4 R", "1 10 5 R"}, 5, true);
    EXPECT_EQ(run.lines, (TLines{"10\t1\t3\tR ", "10\t1\tR\t4 ", "10\t1\t4\t5", "10\t1\t5\tR "}));
    EXPECT_EQ(run.messages, TLines{"Reliez les bornes 2 et 5 à l'infini"});
}

// Counts that do not fit the pattern are lowered: 3 to 2, 6 to 5 and 9 to 8. Without dummies the
// count drops to 2. The terminals named run 2, 5, 8, 11, one more for each three channels.
TEST(PoleGrouping, AdjustsTheChannelCountAndNamesTheTerminals) {
    const struct {
        int spin;
        bool dummies;
        int channels;
        const char* message;
    } cases[] = {
        {2, true, 2, "Reliez la borne 2 à l'infini"},
        {3, true, 2, "Reliez la borne 2 à l'infini"},
        {4, true, 4, "Reliez les bornes 2 et 5 à l'infini"},
        {6, true, 5, "Reliez les bornes 2 et 5 à l'infini"},
        {7, true, 7, "Reliez les bornes 2, 5 et 8 à l'infini"},
        {9, true, 8, "Reliez les bornes 2, 5 et 8 à l'infini"},
        {10, true, 10, "Reliez les bornes 2, 5, 8 et 11 à l'infini"},
        {9, false, 2, "Reliez la borne 2 à l'infini"},
    };
    TLines quads;
    for (int m = 3; m < 20; ++m)
        quads.push_back("1 I " + std::to_string(m) + " R");
    for (const auto& c : cases) {
        const TPoleRun run = GroupPoleLines(quads, c.spin, c.dummies);
        EXPECT_EQ(run.channelCount, c.channels) << c.spin;
        EXPECT_EQ(run.messages, TLines{c.message}) << c.spin;
    }
}

TEST(PoleGrouping, SecondPhaseTakesAnyLineOfTheInjection) {
    const TPoleRun run = GroupPoleLines({"I 1 3 R", "I 1 4 R", "I 1 9 R", "I 2 9 R"}, 10, true);
    EXPECT_EQ(run.lines,
              (TLines{"I\t1\t3\tR ", "I\t1\tR\t4 ", "I\t1\t4\t9", "I\t1\t9\tR ", "I\t2\t9\tR "}));
}

// The first field is the index and is dropped. The sorted formatters order A and B by value, 9 and
// 3 becoming 3 9. The flag of FormatPoleQuad moves the remote from M into N.
TEST(QuadFormat, FormattersOrderTheirPairs) {
    const std::vector<std::string> fields = {"1", "9", "3", "7", "5"};
    const auto text = [](const TQuad& q) { return q.A + q.B + q.M + q.N; };
    EXPECT_EQ(text(FormatSortedInjection(fields)), "3975");
    EXPECT_EQ(text(FormatChainedQuad(fields, true)), "3957");
    EXPECT_EQ(text(FormatSortedQuad(fields)), "3957");
    const std::vector<std::string> pole = {"1", "4", "R", "I", "6"};
    EXPECT_EQ(text(FormatPoleQuad(pole, false)), "R4I6");
    EXPECT_EQ(text(FormatPoleQuad(pole, true)), "R46I");
}

// The leading index field is ignored and electrodes compare by value, so 05 equals 5. A remote "I"
// sorts before -5. Only the sign of the result is checked.
TEST(QuadFormat, CompareQuadripolesByValues) {
    const struct {
        const char* first;
        const char* second;
        int sign;
    } cases[] = {
        {"1 1 2 3 4", "9 1 2 3 4", 0},   {"1 1 2 3 4", "1 2 2 3 4", -1},
        {"1 1 3 3 4", "1 1 2 3 4", 1},   {"1 1 2 3 05", "1 1 2 3 5", 0},
        {"1 I 2 3 4", "1 -5 2 3 4", -1}, {"1 1 2 4 4", "1 1 2 3 9", 1},
    };
    for (const auto& c : cases) {
        const int order = CompareQuadripoles(c.first, c.second);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.first << " / " << c.second;
    }
}

} // namespace
