/*
 * Checks how SegmentInjections cuts an optimized line list into injection rows and fills the
 * statistics labels, and how FormatGain rounds a lines-per-injection ratio. StateOf builds the
 * state from short text lines, so each case gives only its lines, channel count and expected rows.
 * SegmentInjections then rewrites LineRows after the header row, sets the count labels and shows
 * one caption on the recording UI.
 */
#include "optimizer/segmentation.h"
#include "recording_ui.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using TLines = std::vector<std::string>;

// Lines given as "A B M N", a trailing "d" marking a dummy.
TOptimizerState StateOf(const TLines& lines, int channels, int originalCount) {
    TOptimizerState state;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        TOptimizedLine optimized;
        std::string mark;
        in >> optimized.Quad.A >> optimized.Quad.B >> optimized.Quad.M >> optimized.Quad.N >> mark;
        // A line without a fifth word leaves mark empty, so only an explicit d marks a dummy.
        optimized.Dummy = mark == "d";
        state.OptimizedLines.push_back(optimized);
    }
    state.ChannelCount = channels;
    state.OriginalQuadCount = originalCount;
    // LineRows starts with the header alone, and the expected rows below keep it at their front.
    state.LineRows = {"#\tA\tB\tM\tN"};
    return state;
}

TEST(SegmentInjections, CutsRowsAndCountsThem) {
    // Rows are the injection index, A, B, then the chained potential electrodes. channelsUsed is
    // the largest number of lines in one row: the broken chain's rows hold 1 and 2 lines, giving
    // 2.
    const struct {
        const char* name;
        TLines lines;
        int channels;
        TLines rows;
        const char* channelsUsed;
    } cases[] = {
        {"one injection", {"1 2 3 4", "1 2 4 5", "1 2 5 6"}, 10, {"1\t1\t2\t3\t4\t5\t6"}, "3"},
        {"last injection exactly full",
         {"1 2 3 4", "1 2 4 5", "1 2 5 6", "1 2 6 7"},
         2,
         {"1\t1\t2\t3\t4\t5", "2\t1\t2\t5\t6\t7"},
         "2"},
        {"reversed current electrodes never join",
         {"1 2 3 4", "2 1 4 5"},
         10,
         {"1\t1\t2\t3\t4", "2\t2\t1\t4\t5"},
         "1"},
        {"broken chain",
         {"1 2 3 4", "1 2 5 6", "1 2 6 7"},
         10,
         {"1\t1\t2\t3\t4", "2\t1\t2\t5\t6\t7"},
         "2"},
        {"potential electrode used as M ends the injection",
         {"1 2 3 4", "1 2 4 3"},
         10,
         {"1\t1\t2\t3\t4", "2\t1\t2\t4\t3"},
         "1"},
        {"remote electrode comes back",
         {"10 1 3 R", "10 1 R 4", "10 1 4 5 d", "10 1 5 R"},
         5,
         {"1\t10\t1\t3\tR\t4\t5\tR"},
         "4"},
        {"dummies count as channels",
         {"1 2 3 4", "1 2 4 6 d", "1 2 6 7"},
         10,
         {"1\t1\t2\t3\t4\t6\t7"},
         "3"},
    };
    for (const auto& c : cases) {
        TOptimizerState state = StateOf(c.lines, c.channels, 3);
        TRecordingUi ui;
        SegmentInjections(state, {}, ui);
        TLines expected = {"#\tA\tB\tM\tN"};
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(state.LineRows, expected) << c.name;
        EXPECT_EQ(state.OptimizedStepCountLbl, std::to_string(c.rows.size())) << c.name;
        EXPECT_EQ(state.OptimizedQuadMaxLbl, std::to_string(c.lines.size())) << c.name;
        EXPECT_EQ(state.OptimizedChanUsedLbl, c.channelsUsed) << c.name;
        EXPECT_EQ(ui.captions, TLines{"Braidor - Building statistics..."}) << c.name;
    }
}

TEST(SegmentInjections, TenChainedLinesFillTheInjection) {
    TLines lines;
    for (int m = 1; m <= 11; ++m)
        lines.push_back("1 2 " + std::to_string(m) + " " + std::to_string(m + 1));
    // Eleven lines chained from 1-2 to 11-12 on 10 channels: the first row takes ten, so the
    // second row holds the last line alone. 11 lines over 2 rows gives 5.5, written with the comma
    // separator.
    TOptimizerState state = StateOf(lines, 10, 11);
    TRecordingUi ui;
    SegmentInjections(state, {.DecimalSeparator = ","}, ui);
    ASSERT_EQ(state.LineRows.size(), 3u);
    EXPECT_EQ(state.LineRows[2], "2\t1\t2\t11\t12");
    EXPECT_EQ(state.OptimizedChanUsedLbl, "10");
    EXPECT_EQ(state.OptimizedQuadByStepRatioLbl, "5,5");
}

TEST(FormatGain, RoundsToTwoSignificantDigits) {
    const struct {
        int lines, injections;
        const char* separator;
        const char* text;
    } cases[] = {
        {344, 100, ".", "3.4"}, {9, 4, ".", "2.3"},   {10, 1, ".", "10"},  {2, 1, ".", "2"},
        {7, 3, ".", "2.3"},     {199, 20, ".", "10"}, {1, 3, ".", "0.33"}, {5, 2, ",", "2,5"},
        {21, 2, ".", "11"},     {3, 3, ".", "1"},
    };
    // For example, 9/4 = 2.25 gives 2.3, 199/20 = 9.95 rounds up to 10, and 3/3 gives 1 with no
    // trailing zeros.
    for (const auto& c : cases)
        EXPECT_EQ(FormatGain(c.lines, c.injections, c.separator), c.text)
            << c.lines << "/" << c.injections;
}

} // namespace
