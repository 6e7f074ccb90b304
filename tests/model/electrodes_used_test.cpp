#include "model/electrodes_used.h"
#include "model/generation.h"
#include "model/roll_along.h"
#include "model/sequence.h"
#include "model/three_d_texts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct TSegmentRange {
    const char* Name;
    int First;
    int Last;
    bool Reversible = false;
};

// Every segment 5 apart.
TCable MakeCable(std::initializer_list<TSegmentRange> ranges) {
    TCable cable("Line");
    for (const TSegmentRange& setup : ranges) {
        TSegment segment;
        segment.SetName(setup.Name);
        segment.FirstNode = static_cast<int16_t>(setup.First);
        segment.LastNode = static_cast<int16_t>(setup.Last);
        segment.NodeSpacing = 5;
        segment.Reversible = setup.Reversible ? 1 : 0;
        cable.Append(segment);
    }
    return cable;
}

const TCable kLine48 = MakeCable({{"S1", 1, 24}, {"S2", 25, 48}});

// A sequence on the cable with its nodes freshly chosen: a = 5, the given
// array type and level 1 to levels of the first length.
std::unique_ptr<TSequence> NewSequence(const TCable& cable, int arrayType = atDipoleDipole,
                                       int levels = 1) {
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    s->ArrayType = arrayType;
    s->Spacing[0] = 5;
    s->LevelMask[0] = (1u << levels) - 1;
    return s;
}

// A previous sequence, generated from its first node placed at (x, y, z) with
// count electrodes.
std::unique_ptr<TSequence> Previous(const TCable& cable, int count, float x, float y = 20,
                                    float z = 3, int levels = 1) {
    auto p = NewSequence(cable, atDipoleDipole, levels);
    p->NbElectrode = count;
    p->Electrodes[p->FirstElectrode].X = x;
    p->Electrodes[p->FirstElectrode].Y = y;
    p->Electrodes[p->FirstElectrode].Z = z;
    GenerateQuadripoles(*p, false);
    return p;
}

// Electrodes 1-33 at X 100 ... 260, Y 20, Z 3; the last level-1 column starts
// at 245, electrode 30.
std::unique_ptr<TSequence> PreviousEndingAt30() {
    return Previous(kLine48, 33, 100);
}

bool SameRecord(const TSequence& a, const TSequence& b) {
    return std::memcmp(&a, &b, sizeof(TSequence)) == 0;
}

std::string Overlap(int shared) {
    return std::to_string(shared) + " ovelapping line(s)";
}

// ---------------------------------------------------------------------------
// Showing the dialog

struct TModeCase {
    TElectrodesUsedMode Mode;
    bool CoordinatesShown;
    bool FirstAndOkEnabled;
    bool Edit1Enabled;
    int HelpTopic;
};

TEST(ElectrodesUsedModes, DecideWhatIsShownAndEnabled) {
    const TModeCase cases[] = {
        {emCreate, true, true, false, 1010},
        {emRollAlong, false, false, false, 1011},
        {emMoveAlong, false, false, true, 1011},
    };
    for (const TModeCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.Mode));
        auto given = NewSequence(kLine48);
        TElectrodesUsed dialog(*given, c.Mode);
        dialog.FormShow({"A", "B"});
        EXPECT_EQ(dialog.CoordinatesShown(), c.CoordinatesShown);
        EXPECT_EQ(dialog.SetOfSequenceShown(), !c.CoordinatesShown);
        EXPECT_EQ(dialog.FirstElectrodeEnabled(), c.FirstAndOkEnabled);
        EXPECT_EQ(dialog.OkEnabled(), c.FirstAndOkEnabled);
        EXPECT_EQ(dialog.Edit1Enabled(), c.Edit1Enabled);
        EXPECT_EQ(dialog.HelpTopic(), c.HelpTopic);
        EXPECT_EQ(dialog.RollStart(), TElectrodesUsed::kNoRollStart);
    }
}

TEST(ElectrodesUsedFormShow, FillsTheTextsFromTheRecord) {
    auto given = NewSequence(kLine48);
    given->FirstElectrode = 5;
    given->Electrodes[5].X = 12.5f;
    given->Electrodes[5].Y = -3;
    given->Electrodes[5].Z = 101.25f;
    given->NbElectrode = 20;
    TElectrodesUsed dialog(*given, emCreate);
    dialog.FormShow({"L1", "L2"});

    EXPECT_EQ(dialog.FirstElectrodeText(), "5");
    EXPECT_EQ(dialog.EditXText(), "12.50");
    EXPECT_EQ(dialog.EditYText(), "-3.00");
    EXPECT_EQ(dialog.EditZText(), "101.25");
    EXPECT_EQ(dialog.Edit1Text(), "0");
    EXPECT_EQ(dialog.NumberElectrodeText(), "20");
    EXPECT_EQ(dialog.OverlappingText(), "");
    EXPECT_EQ(dialog.SequenceNames(), (std::vector<std::string>{"L1", "L2"}));
}

struct TRangeCase {
    const char* Name;
    TCable Cable;
    int ArrayType;
    int FirstMin, FirstMax, NumberMax;
};

class ElectrodesUsedRanges : public ::testing::TestWithParam<TRangeCase> {};

TEST_P(ElectrodesUsedRanges, LeaveRoomForOneArrayAfterTheFirstElectrode) {
    const TRangeCase& c = GetParam();
    auto given = NewSequence(c.Cable, c.ArrayType);
    TElectrodesUsed dialog(*given, emCreate);
    dialog.FormShow({});
    EXPECT_EQ(dialog.FirstElectrodeRange().Min, c.FirstMin);
    EXPECT_EQ(dialog.FirstElectrodeRange().Max, c.FirstMax);
    EXPECT_EQ(dialog.NumberElectrodeRange().Min, 4);
    EXPECT_EQ(dialog.NumberElectrodeRange().Max, c.NumberMax);
}

const TCable kGapped = MakeCable({{"S1", 11, 30}, {"S2", 41, 60}});

INSTANTIATE_TEST_SUITE_P(
    Arrays, ElectrodesUsedRanges,
    ::testing::Values(TRangeCase{"dipole_dipole", kLine48, atDipoleDipole, 1, 44, 48},
                      TRangeCase{"pole_dipole", kLine48, atPoleDipole, 1, 45, 48},
                      TRangeCase{"pole_pole", kLine48, atPolePole, 1, 46, 48},
                      TRangeCase{"wenner_schlumberger", kLine48, atWennerSchlumberger, 1, 45, 48},
                      TRangeCase{"wenner", kLine48, atWenner, 1, 45, 48},
                      // the span from the lowest to the highest node, gap included
                      TRangeCase{"gapped_cable", kGapped, atDipoleDipole, 11, 56, 50},
                      // nodes above 1999 have no electrode to count or to start from
                      TRangeCase{"nodes_past_the_table", MakeCable({{"S1", 1, 2100}}),
                                 atDipoleDipole, 1, 1999, 1999},
                      // 22 lies in the gap: the highest first electrode is the node below
                      TRangeCase{"gap_at_the_top", MakeCable({{"S1", 1, 20}, {"S2", 24, 26}}),
                                 atDipoleDipole, 1, 20, 26}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------
// Typing the first electrode

struct TTypedCase {
    const char* Text;
    int First;
    const char* EditX;
};

// Nodes 1-24 and 31-54, laid out from X 100 on Y 20, Z 3: 1-24 at 100 ... 215,
// 31-54 at 220 ... 335. Dipole-dipole offers 1 to 50.
TEST(ElectrodesUsedFirstElectrode, TypedNumberSnapsToANodeWithinRange) {
    const TCable cable = MakeCable({{"S1", 1, 24}, {"S2", 31, 54}});
    const TTypedCase cases[] = {
        {"5", 5, "120.00"},   {"27", 31, "220.00"}, {"25", 31, "220.00"}, {"50", 50, "315.00"},
        {"60", 50, "315.00"}, {"0", 1, "100.00"},   {"abc", 1, "100.00"}, {"", 1, "100.00"},
    };
    for (const TTypedCase& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.Text + "'");
        auto given = NewSequence(cable);
        given->Electrodes[1] = TElectrode{ekOnCable, 1, 100, 20, 3};
        LayOutElectrodes(*given);
        TElectrodesUsed dialog(*given, emCreate);
        dialog.FormShow({});
        dialog.FirstElectrodeTxtChange(c.Text);
        EXPECT_EQ(dialog.WorkingCopy().FirstElectrode, c.First);
        EXPECT_EQ(dialog.FirstElectrodeText(), std::to_string(c.First));
        EXPECT_EQ(dialog.EditXText(), c.EditX);
        EXPECT_EQ(dialog.EditYText(), "20.00");
        EXPECT_EQ(dialog.EditZText(), "3.00");
        EXPECT_EQ(dialog.Edit1Text(), c.EditX);
        EXPECT_EQ(dialog.OverlappingText(), "");
    }
}

TEST(ElectrodesUsedFirstElectrode, IgnoredUntilTheDialogIsShown) {
    auto given = NewSequence(kLine48);
    TElectrodesUsed dialog(*given, emCreate);
    dialog.FirstElectrodeTxtChange("10");
    EXPECT_EQ(dialog.WorkingCopy().FirstElectrode, 1);
    EXPECT_EQ(dialog.FirstElectrodeText(), "");
}

// What the up-down shows is what OK stores, whether the number comes from
// the record or is typed: a number in a gap moves up to the next node, but
// never past the highest first electrode offered.
struct TShownCase {
    const char* Name;
    TCable Cable;
    int ArrayType;
    int Stored;        // the record's first electrode when the dialog opens
    const char* Typed; // nullptr: nothing typed
    int First;
};

TEST(ElectrodesUsedFirstElectrode, ShownIsWhatTheRecordGets) {
    const TCable gapped = MakeCable({{"S1", 1, 24}, {"S2", 31, 54}});
    const TCable topGap = MakeCable({{"S1", 1, 20}, {"S2", 24, 26}}); // dipole-dipole up to 20
    const TCable pastTable = MakeCable({{"S1", 1, 48}, {"Far", 1995, 2100}});
    const TShownCase cases[] = {
        {"stored_above_the_margin", kLine48, atDipoleDipole, 46, nullptr, 44},
        {"stored_above_the_margin_pole_pole", kLine48, atPolePole, 48, nullptr, 46},
        {"stored_in_a_gap", gapped, atDipoleDipole, 27, nullptr, 31},
        {"stored_in_the_gap_at_the_top", topGap, atDipoleDipole, 22, nullptr, 20},
        {"stored_in_the_last_segment", topGap, atDipoleDipole, 25, nullptr, 20},
        {"typed_in_a_gap", gapped, atDipoleDipole, 1, "27", 31},
        {"typed_in_the_gap_at_the_top", topGap, atDipoleDipole, 1, "22", 20},
        {"typed_past_the_margin", topGap, atDipoleDipole, 1, "26", 20},
        {"typed_past_the_margin_pole_pole", MakeCable({{"S1", 1, 20}, {"S2", 22, 23}}), atPolePole,
         1, "21", 20},
        {"typed_past_the_electrode_table", pastTable, atDipoleDipole, 10, "2000", 1999},
        {"typed_below_the_table_end", pastTable, atDipoleDipole, 10, "1997", 1997},
    };
    for (const TShownCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto given = NewSequence(c.Cable, c.ArrayType);
        given->FirstElectrode = c.Stored;
        TElectrodesUsed dialog(*given, emCreate);
        dialog.FormShow({});
        if (c.Typed) dialog.FirstElectrodeTxtChange(c.Typed);
        // what the up-down shows: the text, kept within its range
        const TSpinRange range = dialog.FirstElectrodeRange();
        const int shown = range.Clamp(std::stoi(dialog.FirstElectrodeText()));
        EXPECT_EQ(shown, c.First);
        EXPECT_EQ(dialog.WorkingCopy().FirstElectrode, c.First);

        ASSERT_EQ(dialog.OkBtnClick(), "");
        EXPECT_EQ(given->FirstElectrode, c.First);
        EXPECT_NE(given->Electrodes[c.First].Kind, ekAbsent);
    }
}

// ---------------------------------------------------------------------------
// Roll along

TEST(ElectrodesUsedRollAlong, ProposesWherePreviousSequenceStops) {
    auto previous = PreviousEndingAt30();
    ASSERT_EQ(RollAlongStart(*previous), 30);
    auto given = NewSequence(kLine48);
    TElectrodesUsed dialog(*given, emRollAlong);
    dialog.FormShow({"P"});

    ASSERT_TRUE(dialog.SequenceListBoxChange(*previous));
    EXPECT_EQ(dialog.RollStart(), 30);
    EXPECT_EQ(dialog.FirstElectrodeText(), "30");
    EXPECT_EQ(dialog.FirstElectrodeRange().Min, 27);
    EXPECT_EQ(dialog.FirstElectrodeRange().Max, 31);
    EXPECT_EQ(dialog.OverlappingText(), Overlap(1));
    EXPECT_TRUE(dialog.FirstElectrodeEnabled());
    EXPECT_TRUE(dialog.OkEnabled());
    // The new line continues in the previous one's frame.
    EXPECT_EQ(dialog.EditXText(), "245.00");
    EXPECT_EQ(dialog.EditYText(), "20.00");
    EXPECT_EQ(dialog.EditZText(), "3.00");
    EXPECT_EQ(dialog.Edit1Text(), "245.00");
    // The previous sequence used one length: the others are not limited,
    // rather than limited at the remote electrode's X.
    EXPECT_EQ(dialog.WorkingCopy().RollLimitX[0], 245);
    EXPECT_EQ(dialog.WorkingCopy().RollLimitX[1], kNoRollLimit);
    EXPECT_EQ(dialog.WorkingCopy().RollLimitX[2], kNoRollLimit);
    // Nothing reaches the given record before OK.
    EXPECT_EQ(given->RollLimitX[0], kNoRollLimit);
}

struct TChosenFirstCase {
    const char* Text;
    int First;
    int Shared;
};

TEST(ElectrodesUsedRollAlong, ChosenFirstElectrodeSetsOverlapAndLimits) {
    auto previous = PreviousEndingAt30();
    const TChosenFirstCase cases[] = {
        {"28", 28, 3}, {"27", 27, 4}, {"30", 30, 1},
        {"31", 31, 0}, {"20", 27, 4}, // below the range
        {"40", 31, 0},                // above it
    };
    for (const TChosenFirstCase& c : cases) {
        SCOPED_TRACE(std::string("typed ") + c.Text);
        auto given = NewSequence(kLine48);
        TElectrodesUsed dialog(*given, emRollAlong);
        dialog.FormShow({"P"});
        ASSERT_TRUE(dialog.SequenceListBoxChange(*previous));
        dialog.FirstElectrodeTxtChange(c.Text);
        EXPECT_EQ(dialog.OverlappingText(), Overlap(c.Shared));
        float limits[kLengths];
        std::copy(std::begin(dialog.WorkingCopy().RollLimitX),
                  std::end(dialog.WorkingCopy().RollLimitX), limits);

        ASSERT_EQ(dialog.OkBtnClick(), "");
        EXPECT_EQ(given->FirstElectrode, c.First);
        EXPECT_EQ(given->Electrodes[c.First].X, 245.0f + float(c.First - 30) * 5);
        // Each shared electrode beyond the proposed one moves every limit back by a.
        for (int i = 0; i < kLengths; ++i)
            EXPECT_EQ(given->RollLimitX[i], limits[i] - float(30 - c.First) * 5) << "length " << i;
    }
}

struct TRollChoice {
    const char* Typed;
    int First;  // what is shown and stored
    int Shared; // electrodes measured again
    float Limit;
};

// On nodes 1-24 and 31-54, 5 apart, each typed first electrode is shown and
// stored as the same node, the overlap counts the nodes shared, and the new
// line's first column follows the previous one's last without a gap.
void ExpectRollAlongChoices(const TSequence& previous, TSpinRange range,
                            std::initializer_list<TRollChoice> cases) {
    const TCable gapped = MakeCable({{"S1", 1, 24}, {"S2", 31, 54}});
    for (const TRollChoice& c : cases) {
        SCOPED_TRACE(std::string("typed ") + c.Typed);
        auto given = NewSequence(gapped);
        TElectrodesUsed dialog(*given, emRollAlong);
        dialog.FormShow({"P"});
        ASSERT_TRUE(dialog.SequenceListBoxChange(previous));
        ASSERT_EQ(dialog.FirstElectrodeRange().Min, range.Min);
        ASSERT_EQ(dialog.FirstElectrodeRange().Max, range.Max);
        dialog.FirstElectrodeTxtChange(c.Typed);
        EXPECT_EQ(dialog.FirstElectrodeText(), std::to_string(c.First));
        EXPECT_EQ(dialog.OverlappingText(), Overlap(c.Shared));

        ASSERT_EQ(dialog.OkBtnClick(), "");
        EXPECT_EQ(given->FirstElectrode, c.First);
        EXPECT_EQ(given->RollLimitX[0], c.Limit);
        GenerateQuadripoles(*given, true);
        ASSERT_GT(given->NbQuadripole, 0);
        EXPECT_EQ(given->Electrodes[given->Quadripoles[0].A].X, c.Limit);
    }
}

// After a previous line on nodes 1-27 whose level-1 columns end at electrode
// 24, X 115: the new line lays 24 there and 31 at X 120, just across the
// joint, which is also the node after the roll start.
TEST(ElectrodesUsedRollAlong, GapInTheNumberingLowersTheLimitByTheDistance) {
    auto previous = Previous(MakeCable({{"S1", 1, 27}}), 27, 0);
    ASSERT_EQ(RollAlongStart(*previous), 24);
    ExpectRollAlongChoices(*previous, {21, 31},
                           {
                               {"24", 24, 1, 115},
                               {"22", 22, 3, 105}, // two columns measured again
                               {"25", 31, 0, 120}, // the gap moves it up to 31
                               {"28", 31, 0, 120},
                           });
}

// The previous line on the gapped cable stops at 31, just across the gap:
// the three electrodes before it are 22, 23 and 24, at X 105 to 115.
TEST(ElectrodesUsedRollAlong, GapBeforeTheRollStartStillOffersThreeElectrodesBefore) {
    auto previous = Previous(MakeCable({{"S1", 1, 24}, {"S2", 31, 54}}), 28, 0);
    ASSERT_EQ(RollAlongStart(*previous), 31);
    ExpectRollAlongChoices(*previous, {22, 32},
                           {
                               {"31", 31, 1, 120},
                               {"24", 24, 2, 115},
                               {"22", 22, 4, 105},
                               {"28", 31, 1, 120}, // in the gap
                               {"10", 22, 4, 105}, // below the range
                               {"32", 32, 0, 125},
                           });
}

TEST(ElectrodesUsedRollAlong, RangeStopsAtTheLowestNode) {
    auto previous = Previous(kLine48, 48, 0);
    previous->DeepEndX[0] = 5; // electrode 2
    auto given = NewSequence(kLine48);
    TElectrodesUsed dialog(*given, emRollAlong);
    dialog.FormShow({"P"});
    ASSERT_TRUE(dialog.SequenceListBoxChange(*previous));
    EXPECT_EQ(dialog.FirstElectrodeRange().Min, 1);
    EXPECT_EQ(dialog.FirstElectrodeRange().Max, 3);
}

TEST(ElectrodesUsedRollAlong, LimitsComeFromEachLengthsDeepEnd) {
    auto previous = NewSequence(kLine48);
    previous->Spacing[1] = 10;
    previous->LevelMask[1] = 1;
    previous->NbElectrode = 33;
    previous->Electrodes[1].X = 100;
    GenerateQuadripoles(*previous, false);
    // length 0 spans p .. p + 15, length 1 p .. p + 25 on a line ending at 260
    ASSERT_EQ(previous->DeepEndX[0], 245);
    ASSERT_EQ(previous->DeepEndX[1], 235);

    auto given = NewSequence(kLine48);
    TElectrodesUsed dialog(*given, emRollAlong);
    dialog.FormShow({"P"});
    ASSERT_TRUE(dialog.SequenceListBoxChange(*previous));
    EXPECT_EQ(dialog.RollStart(), 28); // the shorter length's end
    EXPECT_EQ(dialog.WorkingCopy().RollLimitX[0], 245);
    EXPECT_EQ(dialog.WorkingCopy().RollLimitX[1], 235);
    EXPECT_EQ(dialog.WorkingCopy().RollLimitX[2], kNoRollLimit);
}

struct TReversibleCase {
    const char* Name;
    TCable Cable;
    int RollStart;
    int RangeMin, RangeMax;
};

class ElectrodesUsedRollStart : public ::testing::TestWithParam<TReversibleCase> {};

// The previous sequence ends at its 43rd node, at X 210. The new line is laid
// so that the roll start lies there.
TEST_P(ElectrodesUsedRollStart, PlacedAtThePreviousEnd) {
    const TReversibleCase& c = GetParam();
    auto previous = Previous(c.Cable, 48, 0, 20, 3, 3);
    const int k = RollAlongStart(*previous);
    ASSERT_GT(k, 0);
    ASSERT_EQ(previous->Electrodes[k].X, 210);
    auto given = NewSequence(c.Cable);
    TElectrodesUsed dialog(*given, emRollAlong);
    dialog.FormShow({"P"});
    ASSERT_TRUE(dialog.SequenceListBoxChange(*previous));

    EXPECT_EQ(dialog.RollStart(), c.RollStart);
    EXPECT_EQ(dialog.FirstElectrodeText(), std::to_string(c.RollStart));
    EXPECT_EQ(dialog.FirstElectrodeRange().Min, c.RangeMin);
    EXPECT_EQ(dialog.FirstElectrodeRange().Max, c.RangeMax);
    const TElectrode& start = dialog.WorkingCopy().Electrodes[c.RollStart];
    EXPECT_EQ(start.X, 210);
    EXPECT_EQ(start.Y, 20);
    EXPECT_EQ(start.Z, 3);
    EXPECT_EQ(dialog.EditXText(), "210.00");
}

INSTANTIATE_TEST_SUITE_P(
    Segments, ElectrodesUsedRollStart,
    ::testing::Values(TReversibleCase{"not_reversible", kLine48, 43, 40, 44},
                      // k = 43 is the 19th node of the reversible S2
                      TReversibleCase{"reversible",
                                      MakeCable({{"S1", 1, 24}, {"S2", 25, 48, true}}), 19, 16, 20},
                      // k = 143 is the 43rd node of S, and no segment holds 43
                      TReversibleCase{"reversible_position_held_by_no_segment",
                                      MakeCable({{"S", 101, 148, true}}), 101, 101, 102}),
    [](const auto& info) { return std::string(info.param.Name); });

// The working copy may already be laid out somewhere else (a copy of another
// sequence): its line is moved into the previous sequence's frame, spacing kept.
TEST(ElectrodesUsedRollAlong, WorkingCopyLaidOutElsewhereIsMoved) {
    auto previous = PreviousEndingAt30();
    auto given = NewSequence(kLine48);
    given->Electrodes[1].X = 500;
    LayOutElectrodes(*given);
    TElectrodesUsed dialog(*given, emRollAlong);
    dialog.FormShow({"P"});
    ASSERT_TRUE(dialog.SequenceListBoxChange(*previous));
    EXPECT_EQ(dialog.WorkingCopy().Electrodes[30].X, 245);
    EXPECT_EQ(dialog.WorkingCopy().Electrodes[31].X, 250);
    EXPECT_EQ(dialog.WorkingCopy().Electrodes[1].X, 100);
}

TEST(ElectrodesUsedRollAlong, PreviousWithoutRollStartChangesNothing) {
    auto neverGenerated = NewSequence(kLine48);
    auto given = NewSequence(kLine48);
    TElectrodesUsed dialog(*given, emRollAlong);
    dialog.FormShow({"P"});

    EXPECT_FALSE(dialog.SequenceListBoxChange(*neverGenerated));
    EXPECT_EQ(dialog.RollStart(), TElectrodesUsed::kNoRollStart);
    EXPECT_FALSE(dialog.OkEnabled());
    EXPECT_FALSE(dialog.FirstElectrodeEnabled());
    EXPECT_EQ(dialog.FirstElectrodeText(), "1");
    EXPECT_TRUE(SameRecord(dialog.WorkingCopy(), *given));
}

TEST(ElectrodesUsedRollAlong, ChoosingAnotherSequenceStartsAgain) {
    auto endingAt30 = PreviousEndingAt30();
    auto endingAt40 = Previous(kLine48, 43, 100); // last column at 295
    auto given = NewSequence(kLine48);
    TElectrodesUsed dialog(*given, emRollAlong);
    dialog.FormShow({"P30", "P40"});
    ASSERT_TRUE(dialog.SequenceListBoxChange(*endingAt30));
    dialog.FirstElectrodeTxtChange("28");

    ASSERT_TRUE(dialog.SequenceListBoxChange(*endingAt40));
    EXPECT_EQ(dialog.RollStart(), 40);
    EXPECT_EQ(dialog.FirstElectrodeText(), "40");
    EXPECT_EQ(dialog.FirstElectrodeRange().Min, 37);
    EXPECT_EQ(dialog.FirstElectrodeRange().Max, 41);
    EXPECT_EQ(dialog.OverlappingText(), Overlap(1));
    EXPECT_EQ(dialog.WorkingCopy().RollLimitX[0], 295);
    EXPECT_EQ(dialog.EditXText(), "295.00");
}

// ---------------------------------------------------------------------------
// Move along

TEST(ElectrodesUsedMoveAlong, TypedXPlacesTheFirstElectrode) {
    auto previous = PreviousEndingAt30();
    auto given = NewSequence(kLine48);
    given->FirstElectrode = 30;
    TElectrodesUsed dialog(*given, emMoveAlong);
    dialog.FormShow({"P"});
    ASSERT_TRUE(dialog.SequenceListBoxChange(*previous));
    // the first node of the previous sequence's segment holding electrode 30
    EXPECT_EQ(dialog.FirstElectrodeText(), "25");
    EXPECT_EQ(dialog.OverlappingText(), "");
    EXPECT_TRUE(dialog.OkEnabled());

    dialog.SetCoordinateTexts("55.00", "7.00", "1.00");
    dialog.SetEdit1Text("100");
    ASSERT_EQ(dialog.OkBtnClick(), "");
    EXPECT_EQ(given->FirstElectrode, 25);
    EXPECT_EQ(given->Electrodes[25].X, 100);
    EXPECT_EQ(given->Electrodes[25].Y, 7);
    EXPECT_EQ(given->Electrodes[25].Z, 1);
    // The limits stay those of the previous sequence although the first
    // electrode is not the roll start.
    EXPECT_EQ(given->RollLimitX[0], 245);
    EXPECT_EQ(given->RollLimitX[1], kNoRollLimit);
}

// Where the new line overlaps the previous one, only what the previous one
// did not measure is generated.
TEST(ElectrodesUsedMoveAlong, GenerationSkipsWhatThePreviousMeasured) {
    auto previous = Previous(kLine48, 48, 0, 0, 0, 3); // last level-3 column at 210
    auto given = NewSequence(kLine48, atDipoleDipole, 3);
    TElectrodesUsed dialog(*given, emMoveAlong);
    dialog.FormShow({"P"});
    ASSERT_TRUE(dialog.SequenceListBoxChange(*previous));
    dialog.SetEdit1Text("200");
    ASSERT_EQ(dialog.OkBtnClick(), "");
    GenerateQuadripoles(*given, true);

    std::map<int, std::set<int>> levelsAt;
    for (int i = 0; i < given->NbQuadripole; ++i) {
        const TQuadripole& q = given->Quadripoles[i];
        levelsAt[int(given->Electrodes[q.A].X)].insert(q.Level);
    }
    ASSERT_FALSE(levelsAt.empty());
    EXPECT_EQ(levelsAt.begin()->first, 210);
    EXPECT_EQ(levelsAt[210], (std::set<int>{3}));
    EXPECT_EQ(levelsAt[215], (std::set<int>{2, 3}));
    EXPECT_EQ(levelsAt[220], (std::set<int>{1, 2, 3}));
}

// ---------------------------------------------------------------------------
// OK and Cancel

TEST(ElectrodesUsedOk, UntouchedCoordinatesAreStoredAsShown) {
    auto given = NewSequence(kLine48);
    given->Electrodes[1].X = 10.004f;
    given->Electrodes[1].Y = -3.456f;
    given->Electrodes[1].Z = 0.004f;
    TElectrodesUsed dialog(*given, emCreate);
    dialog.FormShow({});
    EXPECT_EQ(dialog.EditXText(), "10.00");
    ASSERT_EQ(dialog.OkBtnClick(), "");
    EXPECT_EQ(given->Electrodes[1].X, 10.0f);
    EXPECT_EQ(given->Electrodes[1].Y, -3.46f);
    EXPECT_EQ(given->Electrodes[1].Z, 0.0f);
}

TEST(ElectrodesUsedOk, CreateModeTakesTypedCoordinatesAndIgnoresEdit1) {
    auto given = NewSequence(kLine48);
    TElectrodesUsed dialog(*given, emCreate);
    dialog.FormShow({});
    dialog.FirstElectrodeTxtChange("5");
    dialog.SetCoordinateTexts("12.5", "-4", "250.75");
    dialog.SetEdit1Text("not a number");
    ASSERT_EQ(dialog.OkBtnClick(), "");
    EXPECT_EQ(given->FirstElectrode, 5);
    EXPECT_EQ(given->Electrodes[5].X, 12.5f);
    EXPECT_EQ(given->Electrodes[5].Y, -4.0f);
    EXPECT_EQ(given->Electrodes[5].Z, 250.75f);
    EXPECT_EQ(given->RollLimitX[0], kNoRollLimit);
}

TEST(ElectrodesUsedOk, NumberOfElectrodesIsClampedToTheCable) {
    const struct {
        const char* Text;
        int Number;
    } cases[] = {{"20", 20}, {"48", 48}, {"100", 48}, {"4", 4}, {"2", 4}, {"abc", 4}, {"", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.Text + "'");
        auto given = NewSequence(kLine48);
        TElectrodesUsed dialog(*given, emCreate);
        dialog.FormShow({});
        dialog.SetNumberElectrodeText(c.Text);
        ASSERT_EQ(dialog.OkBtnClick(), "");
        EXPECT_EQ(given->NbElectrode, c.Number);
        EXPECT_EQ(dialog.NumberElectrodeText(), std::to_string(c.Number));
    }
}

struct TBadNumberCase {
    const char* Name;
    TElectrodesUsedMode Mode;
    const char *X, *Y, *Z, *Edit1;
};

TEST(ElectrodesUsedOk, CoordinateThatIsNoNumberLeavesTheRecordUnchanged) {
    const TBadNumberCase cases[] = {
        {"letters_in_x", emCreate, "abc", "0", "0", "0"},
        {"comma_decimal_in_y", emCreate, "0", "1,5", "0", "0"},
        {"empty_z", emCreate, "0", "0", "", "0"},
        {"roll_along_x", emRollAlong, "12..5", "0", "0", "0"},
        {"move_along_edit1", emMoveAlong, "0", "0", "0", "x100"},
    };
    auto previous = PreviousEndingAt30();
    for (const TBadNumberCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto given = NewSequence(kLine48);
        auto before = std::make_unique<TSequence>(*given);
        TElectrodesUsed dialog(*given, c.Mode);
        dialog.FormShow({"P"});
        if (c.Mode != emCreate) {
            ASSERT_TRUE(dialog.SequenceListBoxChange(*previous));
        }
        dialog.FirstElectrodeTxtChange("28");
        dialog.SetNumberElectrodeText("10");
        dialog.SetCoordinateTexts(c.X, c.Y, c.Z);
        dialog.SetEdit1Text(c.Edit1);
        EXPECT_EQ(dialog.OkBtnClick(), "One of the numeric values is unvalide !!!");
        EXPECT_TRUE(SameRecord(*given, *before));
    }
}

// Cancel is the dialog closing without OK: whatever was chosen stays in the
// working copy.
TEST(ElectrodesUsedCancel, LeavesTheGivenRecordUntouched) {
    auto previous = PreviousEndingAt30();
    for (TElectrodesUsedMode mode : {emCreate, emRollAlong, emMoveAlong}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        auto given = NewSequence(kLine48);
        auto before = std::make_unique<TSequence>(*given);
        {
            TElectrodesUsed dialog(*given, mode);
            dialog.FormShow({"P"});
            if (mode != emCreate) {
                ASSERT_TRUE(dialog.SequenceListBoxChange(*previous));
            }
            dialog.FirstElectrodeTxtChange("28");
            dialog.SetCoordinateTexts("1", "2", "3");
            dialog.SetEdit1Text("100");
            dialog.SetNumberElectrodeText("10");
        }
        EXPECT_TRUE(SameRecord(*given, *before));
    }
}

struct TGridStartCase {
    const char* Name;
    TCable Cable;
    int Lines, NodesPerLine;
    TSpinRange First;
};

// A grid is laid out whole from its first electrode: the grid says how many
// nodes it takes, and the first electrodes offered end where they still
// follow, counted in nodes across any gap in the numbering.
TEST(ElectrodesUsedGrid, TheGridSetsTheCountAndWhereItMayStart) {
    const TCable gapped = MakeCable({{"S1", 1, 24}, {"S2", 31, 54}});
    const TGridStartCase cases[] = {
        {"4 x 10 on 48 nodes", kLine48, 4, 10, {1, 9}},
        {"2 x 24: the whole cable set", kLine48, 2, 24, {1, 1}},
        {"4 x 10 across a gap", gapped, 4, 10, {1, 9}},
        {"2 x 12 from the second segment", gapped, 2, 12, {1, 31}},
        // fits nowhere: the line's range, and Create says why
        {"5 x 10 on 48 nodes", kLine48, 5, 10, {1, 44}},
    };
    for (const TGridStartCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto given = NewSequence(c.Cable);
        given->GridLineX = c.Lines;
        given->GridLineY = c.NodesPerLine;
        TElectrodesUsed dialog(*given, emCreate);
        dialog.FormShow({});
        EXPECT_EQ(dialog.FirstElectrodeRange().Min, c.First.Min);
        EXPECT_EQ(dialog.FirstElectrodeRange().Max, c.First.Max);
        const int nodes = c.Lines * c.NodesPerLine;
        EXPECT_EQ(dialog.NumberElectrodeRange().Min, nodes);
        EXPECT_EQ(dialog.NumberElectrodeRange().Max, nodes);
        EXPECT_EQ(dialog.NumberElectrodeText(), std::to_string(nodes));
        EXPECT_FALSE(dialog.NumberElectrodeEnabled());
        EXPECT_FALSE(dialog.CoordinatesShown());
        EXPECT_NE(dialog.GridNote().find(std::to_string(nodes) + " nodes from the first electrode"),
                  std::string::npos)
            << dialog.GridNote();
        // a number past the last start is brought back to it
        dialog.FirstElectrodeTxtChange("50");
        EXPECT_EQ(dialog.FirstElectrodeText(), std::to_string(c.First.Max));
    }
    auto line = NewSequence(kLine48);
    TElectrodesUsed dialog(*line, emCreate);
    dialog.FormShow({});
    EXPECT_TRUE(dialog.NumberElectrodeEnabled());
    EXPECT_TRUE(dialog.CoordinatesShown());
    EXPECT_EQ(dialog.GridNote(), "");
}

// The grid places its nodes itself: the coordinates the dialog holds are not
// written, and the count is the grid's whatever was typed.
TEST(ElectrodesUsedGrid, OkLeavesThePlacesToTheGrid) {
    auto given = NewSequence(kLine48);
    given->GridLineX = 4;
    given->GridLineY = 10;
    given->Electrodes[1].X = 7.125f;
    TElectrodesUsed dialog(*given, emCreate);
    dialog.FormShow({});
    dialog.SetCoordinateTexts("1", "2", "3");
    dialog.SetNumberElectrodeText("12");
    ASSERT_EQ(dialog.OkBtnClick(), "");
    EXPECT_EQ(given->Electrodes[1].X, 7.125f);
    EXPECT_EQ(given->Electrodes[1].Y, 0);
    EXPECT_EQ(given->Electrodes[1].Z, 0);
    EXPECT_EQ(given->NbElectrode, 40);
}

TEST(ElectrodesUsedRollAlong, AGridIsNeverContinued) {
    auto previous = PreviousEndingAt30();
    previous->SetTitle("Site 3D");
    EXPECT_EQ(TElectrodesUsed::NoContinuationReason(*previous), "");
    previous->GridLineX = 4;
    previous->GridLineY = 8;
    for (TElectrodesUsedMode mode : {emRollAlong, emMoveAlong}) {
        auto given = NewSequence(kLine48);
        const auto before = std::make_unique<TSequence>(*given);
        TElectrodesUsed dialog(*given, mode);
        dialog.FormShow({"Site 3D"});
        EXPECT_FALSE(dialog.SequenceListBoxChange(*previous));
        EXPECT_FALSE(dialog.OkEnabled());
        EXPECT_TRUE(SameRecord(dialog.WorkingCopy(), *before));
    }
    EXPECT_EQ(TElectrodesUsed::NoContinuationReason(*previous),
              std::string("\"Site 3D\" is a grid. ") + kGridContinuationText);
}

} // namespace
