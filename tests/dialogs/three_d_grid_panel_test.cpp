#include "dialogs/three_d_grid_panel.h"
#include "model/three_d_texts.h"
#include "support/three_d_survey.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>

namespace {

void ExpectShape(const TGridShape& shown, const TGridShape& expected) {
    EXPECT_EQ(shown.Lines, expected.Lines);
    EXPECT_EQ(shown.NodesPerLine, expected.NodesPerLine);
    EXPECT_EQ(shown.LineSpacing, expected.LineSpacing);
    EXPECT_EQ(shown.Layout, expected.Layout);
}

// A line's cable set is offered as four lines sharing its nodes, a apart,
// with the readings a grid of four lines gets by default.
TEST(ThreeDGridPanel, ALineIsOfferedAsFourLinesOfItsNodes) {
    auto s = GridParameters({4, 24});
    s->GridLineX = s->GridLineY = 0;
    s->Spacing[0] = 2.5f;
    TGridSettings offered = GridSettingsOf(*s);
    ExpectShape(offered.Shape, {4, 24, 2.5f, TGridLayout::Parallel});
    EXPECT_TRUE(offered.Readings.Across);
    EXPECT_EQ(offered.Readings.BetweenLines, 1);
    EXPECT_EQ(offered.Readings.MaxK, 0);

    // no a yet, and a cable set too short for four lines of two nodes
    s->Spacing[0] = 0;
    TCable shortCable("Short");
    shortCable.Append(MakeSegment("S", 1, 6, 1));
    s->ChooseCableSet(shortCable);
    offered = GridSettingsOf(*s);
    ExpectShape(offered.Shape, TGridShape{});
}

struct TReadBackCase {
    const char* Name;
    TGridShape Shape;
    TGridReadings Readings;
};

// What Create would make again: the shape from the electrodes, the readings
// from the table.
TEST(ThreeDGridPanel, AGridShowsWhatItWasMadeWith) {
    const TReadBackCase cases[] = {
        {"parallel", {4, 24, 2, TGridLayout::Parallel}, {true, 1, 0}},
        {"snake, no readings across", {3, 32, 1.5f, TGridLayout::Snake}, {false, 2, 0}},
        {"a Max |K| of its own", {4, 24, 2, TGridLayout::Parallel}, {true, 3, 400}},
    };
    for (const TReadBackCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto grid = MadeGrid(c.Shape, c.Readings);
        const TGridSettings shown = GridSettingsOf(*grid);
        ExpectShape(shown.Shape, c.Shape);
        EXPECT_EQ(shown.Readings.Across, c.Readings.Across);
        EXPECT_EQ(shown.Readings.BetweenLines, c.Readings.BetweenLines);
        // made again with what is shown, the grid is the same record
        auto again = GridParameters(c.Shape);
        ASSERT_EQ(GenerateGrid(*again, shown.Shape, shown.Readings).Problem, "");
        EXPECT_EQ(again->NbQuadripole, grid->NbQuadripole);
        EXPECT_EQ(0, std::memcmp(again.get(), grid.get(), sizeof(TSequence)));
    }
}

// A record that claims lines its electrodes do not have keeps its counts,
// brought into the panel's range.
TEST(ThreeDGridPanel, ARecordThatIsNoGridKeepsItsCounts) {
    auto s = GridParameters({3, 2});
    TGridSettings shown = GridSettingsOf(*s);
    ExpectShape(shown.Shape, {3, 2, 2, TGridLayout::Parallel});
    EXPECT_FALSE(shown.Readings.Across);
    s->GridLineX = -1;
    s->GridLineY = 500;
    shown = GridSettingsOf(*s);
    EXPECT_EQ(shown.Shape.Lines, kMinGridLines);
    EXPECT_EQ(shown.Shape.NodesPerLine, kMaxGridLines);
    EXPECT_LE(shown.Readings.BetweenLines, shown.Shape.Lines - 1);
}

struct TMaxKCase {
    const char* Text;
    double Current;
    std::optional<double> Read;
};

TEST(ThreeDGridPanel, MaxKTextsReadBackAsTheyWereShown) {
    auto s = GridParameters({4, 24}); // a = 2: default 1440 pi
    EXPECT_EQ(MaxKText(*s, 0), "4523.893");
    EXPECT_EQ(MaxKText(*s, 1000.5), "1000.5");
    const TMaxKCase cases[] = {
        {"4523.893", 0, 0.0},             // the default shown: still the default
        {"4523.893", 4523.893, 4523.893}, // the value typed before
        {"1234.56789", 0, 1234.56789},
        {"1000.5", 1000.5, 1000.5},
        {"4523.893", 1000.5, 0.0}, // the default typed again
        {"0", 0, std::nullopt},
        {"-5", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"lots", 0, std::nullopt},
    };
    for (const TMaxKCase& c : cases)
        EXPECT_EQ(ReadMaxK(*s, c.Text, c.Current), c.Read) << c.Text << " from " << c.Current;
    // the default follows a
    s->Spacing[0] = 1;
    EXPECT_EQ(MaxKText(*s, 0), "2261.947");
}

struct TLinesChangeCase {
    TGridReadings Before;
    int OldLines, NewLines;
    bool Across;
    int BetweenLines;
};

TEST(ThreeDGridPanel, ReadingsFollowTheCountOfLines) {
    const TLinesChangeCase cases[] = {
        {{true, 1, 0}, 4, 3, false, 1}, // the default across follows
        {{false, 1, 0}, 3, 5, true, 1},
        {{false, 1, 0}, 4, 3, false, 1}, // switched off by hand: stays off
        {{true, 1, 0}, 3, 2, true, 1},   // switched on by hand: stays on
        {{true, 4, 0}, 5, 3, false, 2},  // R stays below the count of lines
        {{true, 2, 0}, 4, 6, true, 2},
    };
    for (const TLinesChangeCase& c : cases) {
        const TGridReadings after = ReadingsForLines(c.Before, c.OldLines, c.NewLines);
        EXPECT_EQ(after.Across, c.Across) << c.OldLines << " -> " << c.NewLines;
        EXPECT_EQ(after.BetweenLines, c.BetweenLines) << c.OldLines << " -> " << c.NewLines;
    }
}

} // namespace
