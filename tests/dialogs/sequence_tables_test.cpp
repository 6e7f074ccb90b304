/*
 * Tests the text tables that the sequence dialogs show: one row per quadripole with its electrode
 * numbers and K factor, and one row per laid-out electrode of the chosen cable set. Sequences
 * either come from line_fixture::MakeLine followed by GenerateQuadripoles or are filled in by
 * hand. Each test then compares the table's headings and cell strings with the record it was built
 * from.
 */
#include "dialogs/sequence_tables.h"
#include "model/generation.h"
#include "model/line_fixture.h"
#include "support/segments.h"

#include <gtest/gtest.h>

namespace {

using Row = std::vector<std::string>;

// Four electrodes `spacing` apart on a 4-node cable set, dipole-dipole
// level 1: one quadripole, K = -6 pi a.
std::unique_ptr<TSequence> FourElectrodeLine(float spacing = 5.0f) {
    auto s = line_fixture::MakeLine({.segments = {{1, 4, spacing}}, .spacing = {spacing, 0, 0}});
    GenerateQuadripoles(*s, false);
    return s;
}

TEST(QuadripoleTable, HasOneRowPerQuadripoleWithItsPositionAndK) {
    const auto s = FourElectrodeLine();
    ASSERT_EQ(s->NbQuadripole, 1);
    const TTextTable table = QuadripoleTable(*s);
    EXPECT_EQ(table.Headings, (Row{"", "# Ca", "# Cb", "# Pm", "# Pn", "K factor"}));
    ASSERT_EQ(table.Rows.size(), 1u);
    const Row& row = table.Rows[0];
    const TQuadripole& q = s->Quadripoles[0];
    EXPECT_EQ(Row(row.begin(), row.begin() + 5), (Row{"1", std::to_string(q.A), std::to_string(q.B),
                                                      std::to_string(q.M), std::to_string(q.N)}));
    // -6 pi a with a = 5 is -30 pi, about -94.24778, but the table shows -94.24777.
    EXPECT_EQ(row[5], "-94.24777"); // float inverse distances: not quite -30 pi
}

// K of float coordinates holds the digits of a float, whatever the long
// arithmetic behind it carries.
TEST(QuadripoleTable, KFactorShowsTheDigitsOfItsCoordinates) {
    // K scales with a: -6 pi x 0.9 is about -16.9646 and -6 pi about -18.84956.
    for (const auto& [spacing, k] :
         {std::pair{0.9f, "-16.9646"}, {1.0f, "-18.84956"}, {2.5f, "-47.12389"}}) {
        const auto s = FourElectrodeLine(spacing);
        ASSERT_EQ(s->NbQuadripole, 1);
        EXPECT_EQ(QuadripoleTable(*s).Rows[0][5], k) << spacing;
    }
}

TEST(QuadripoleTable, RowsFollowTheTableOrderAndStopAtItsCount) {
    // Mask 0b11 takes levels 1 and 2 on 12 nodes, which gives more than three quadripoles.
    auto s = line_fixture::MakeLine({.segments = {{1, 12, 5.0f}}, .levels = {0b11u, 0, 0}});
    GenerateQuadripoles(*s, false);
    ASSERT_GT(s->NbQuadripole, 3);
    // A slot past NbQuadripole gets made-up values, so a table that read past the count would show
    // an extra row.
    s->Quadripoles[s->NbQuadripole] = {9, 9, 9, 9, 0, 1, -1}; // beyond the count
    const TTextTable table = QuadripoleTable(*s);
    ASSERT_EQ(table.Rows.size(), static_cast<std::size_t>(s->NbQuadripole));
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        // Row labels count from 1, while the quadripole index counts from 0.
        EXPECT_EQ(table.Rows[r][0], std::to_string(r + 1));
        EXPECT_EQ(table.Rows[r][1], std::to_string(s->Quadripoles[r].A));
    }
}

TEST(QuadripoleTable, OfAnEmptySequenceHasOnlyItsHeadings) {
    const TSequence s;
    // No quadripoles gives no rows, but the six headings are still there.
    EXPECT_TRUE(QuadripoleTable(s).Rows.empty());
    EXPECT_EQ(QuadripoleTable(s).Headings.size(), 6u);
}

TEST(ElectrodeTable, ListsActiveAndSkippedElectrodesOfTheCableSetByNumber) {
    TCable cable("Two");
    cable.Append(MakeSegment("West", 1, 3, 5));
    cable.Append(MakeSegment("East", 10, 11, 5));
    TSequence s;
    s.ChooseCableSet(cable);
    const auto place = [&](int n, int16_t kind, float x, float y, float z) {
        // Sets an electrode's kind and coordinates, with its number equal to its slot.
        s.Electrodes[n] = {kind, static_cast<int16_t>(n), x, y, z};
    };
    place(11, ekActive, 7, 0, -1.255f);
    place(1, ekActive, 0, 0, 0);
    place(2, ekSkipped, 2.5f, 0.125f, 0);
    place(3, ekOnCable, 0, 0, 0);  // not laid out: not listed
    place(20, ekActive, 99, 0, 0); // in no segment
    // The remote electrode in slot 0 is in no segment and is not listed.
    s.Electrodes[0] = {ekRemote, 0, kRemoteCoordinate, kRemoteCoordinate, 0};

    const TTextTable table = ElectrodeTable(s);
    EXPECT_EQ(table.Headings, (Row{"", "X (m)", "Y (m)", "Z (m)", "Segment"}));
    // Rows come in electrode-number order, not the order they were placed in, and skipped
    // electrodes are listed too. Coordinates show two decimals, so 0.125 shows as 0.13, and
    // -1.255f, stored slightly nearer zero than -1.255, shows as -1.25.
    EXPECT_EQ(table.Rows, (std::vector<Row>{
                              {"1", "0.00", "0.00", "0.00", "West"},
                              {"2", "2.50", "0.13", "0.00", "West"},
                              {"11", "7.00", "0.00", "-1.25", "East"},
                          }));
}

TEST(ElectrodeTable, OfAnImportedSequenceOutsideEverySegmentIsEmpty) {
    TSequence s; // the cable set of a fresh record has no used segment
    for (int n = 1; n <= 4; ++n)
        s.Electrodes[n] = {ekActive, static_cast<int16_t>(n), float(n), 0, 0};
    // Active electrodes that no used segment covers produce no rows.
    EXPECT_TRUE(ElectrodeTable(s).Rows.empty());
}

} // namespace
