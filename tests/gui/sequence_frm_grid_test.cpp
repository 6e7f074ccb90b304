/*
 * Drives the sequence dialog by its controls' names through the support helpers and checks both
 * its working copy and the caller's record. Each fixture writes a four-cable file into a fresh
 * temporary folder and opens the dialog on a record with that folder, an empty set and scripted
 * messages. Expected records are made apart from the dialog, with GridParameters and GenerateGrid,
 * and are compared byte for byte. When a test clicks Create, WhenModal must have been set up
 * first, because the electrodes-used dialog that Create opens is answered by the callback given to
 * it.
 */
#include "cable/cable_files.h"
#include "common/ui/qt_text.h"
#include "dialogs/first_last_node_frm.h"
#include "dialogs/sequence_frm.h"
#include "dialogs/sequence_parameters.h"
#include "files/sequence_set.h"
#include "model/generation.h"
#include "model/texts.h"
#include "model/three_d_texts.h"
#include "support/modal.h"
#include "support/scripted_messages.h"
#include "support/sequence_frm_driver.h"
#include "support/temp_folder.h"
#include "support/three_d_survey.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The sequence dialog's 3D lines: the grid panel, Create on a grid, a grid
// opened again, and the electrodes-used dialog before a grid.

namespace {

// Lines, nodes per line, spacing and layout: 4 lines of 24 nodes use up exactly the 96 nodes of
// the four cables.
const TGridShape kParallel{4, 24, 2, TGridLayout::Parallel};
const TGridShape kSnake{3, 32, 1.5f, TGridLayout::Snake};

// Compares the whole record as raw memory, so every field and every padding byte must match; an
// equal value in each field alone is not enough.
bool SameRecord(const TSequence& a, const TSequence& b) {
    return std::memcmp(&a, &b, sizeof(TSequence)) == 0;
}

// A dipole-dipole line on the four cables, a = 2, levels 1 to 4.
std::unique_ptr<TSequence> MadeLine() {
    // With no line and no node counted across, the record is a plain line, and the dialog opens
    // with the grid panel hidden.
    auto s = GridParameters(kParallel);
    s->GridLineX = s->GridLineY = 0;
    GenerateQuadripoles(*s, false);
    return s;
}

bool Checked(QWidget& frm, const char* name) {
    return Control<QAbstractButton>(frm, name)->isChecked();
}

class SequenceFrmGridTest : public ::testing::Test {
protected:
    // The file is written again for each test, and its 96 nodes are the limit that the refused
    // grid of 120 nodes is measured against.
    SequenceFrmGridTest() { EXPECT_TRUE(WriteCableFile(folder / "Four24.cbl", FourCables())); }

    // The dialog's parent is the fixture's owner widget; the caller's record changes only when OK
    // is pressed.
    std::unique_ptr<TSequenceFrm> Open(TSequence& record, bool isNew = false) {
        auto frm = std::make_unique<TSequenceFrm>(
            record, isNew, true, TSequenceFrmContext{folder.Path(), set, messages, {}}, &owner);
        frm->show();
        return frm;
    }

    TTempFolder folder;
    TSequenceSet set;
    TScriptedMessages messages;
    QWidget owner;
};

// ---------------------------------------------------------------------------

TEST_F(SequenceFrmGridTest, AThreeDLineShowsTheGridPanelATwoDLineHidesIt) {
    auto record = MadeLine();
    auto frm = Open(*record);
    EXPECT_FALSE(Shown(*frm, "ThreeDGridGB"));

    // the header of the 3D lines gives way to the first of them
    Choose(*frm, "ArrayLst", Text(std::string(kArrayListLines[kGridArrayLines])));
    EXPECT_EQ(TextOf(*frm, "ArrayLst"), "3D Dipole dipole");
    ASSERT_TRUE(Shown(*frm, "ThreeDGridGB"));
    // four lines sharing the cable set's 96 nodes, a apart
    EXPECT_EQ(TextOf(*frm, "LineGridXTxt"), "4");
    EXPECT_EQ(TextOf(*frm, "LineGridYTxt"), "24");
    EXPECT_EQ(TextOf(*frm, "LineSpacingTxt"), "2");
    EXPECT_EQ(TextOf(*frm, "GridLayoutCB"), "Parallel");
    EXPECT_TRUE(Checked(*frm, "AcrossLinesCb"));
    EXPECT_EQ(TextOf(*frm, "BetweenLinesTxt"), "1");
    // With a = 2, 720 × π × 2 ≈ 4523.893.
    EXPECT_EQ(TextOf(*frm, "MaxKTxt"), "4523.893"); // 720 pi a
    EXPECT_EQ(frm->WorkingCopy().GridLineX, 4);
    EXPECT_EQ(frm->WorkingCopy().GridLineY, 24);
    EXPECT_EQ(frm->WorkingCopy().ArrayType, atDipoleDipole);
    // OK stays off until Create has made readings for the grid now shown.
    EXPECT_FALSE(Enabled(*frm, "OkBtn"));
    EXPECT_TRUE(Enabled(*frm, "CreateBtn"));
    for (const char* button : {"RollAlongBtn", "MoveAlongBtn"}) {
        EXPECT_FALSE(Enabled(*frm, button)) << button;
        EXPECT_EQ(Control<QWidget>(*frm, button)->toolTip(), kGridContinuationText) << button;
    }
    EXPECT_TRUE(Enabled(*frm, "BetweenLinesUD"));
    EXPECT_TRUE(Enabled(*frm, "MaxKTxt"));

    // between-line readings are dipole-dipole's
    Choose(*frm, "ArrayLst", "3D Pole dipole");
    EXPECT_EQ(frm->WorkingCopy().ArrayType, atPoleDipole);
    EXPECT_FALSE(Enabled(*frm, "BetweenLinesUD"));
    EXPECT_FALSE(Enabled(*frm, "MaxKTxt"));
    Choose(*frm, "ArrayLst", "3D Dipole dipole");
    SetUpDown(*frm, "BetweenLinesUD", 0);
    EXPECT_FALSE(Enabled(*frm, "MaxKTxt")) << "no between-line reading to leave out";

    // back on a line: no grid
    Choose(*frm, "ArrayLst", "Wenner");
    EXPECT_FALSE(Shown(*frm, "ThreeDGridGB"));
    // Going back to a 2D array sets both grid counts to zero, so the record becomes a line again.
    EXPECT_EQ(frm->WorkingCopy().GridLineX, 0);
    EXPECT_EQ(frm->WorkingCopy().GridLineY, 0);
    EXPECT_TRUE(Enabled(*frm, "RollAlongBtn"));
    EXPECT_EQ(Control<QWidget>(*frm, "RollAlongBtn")->toolTip(), "Roll along one sequence");
    EXPECT_TRUE(messages.shown.empty());
}

// Lines count from 2: fewer are no grid.
TEST_F(SequenceFrmGridTest, TheCountsOfLinesAndNodesKeepToTheirRange) {
    auto record = MadeLine();
    auto frm = Open(*record);
    Choose(*frm, "ArrayLst", "3D Dipole dipole");
    auto* lines = Control<QSpinBox>(*frm, "LineGridXUD");
    EXPECT_EQ(lines->minimum(), kMinGridLines);
    EXPECT_EQ(lines->maximum(), kMaxGridLines);
    SetUpDown(*frm, "LineGridXUD", 3);
    SetUpDown(*frm, "LineGridYUD", 32);
    EXPECT_EQ(frm->WorkingCopy().GridLineX, 3);
    EXPECT_EQ(frm->WorkingCopy().GridLineY, 32);
    // fewer than four lines: no readings across by default; R below 3
    EXPECT_FALSE(Checked(*frm, "AcrossLinesCb"));
    // With three lines, readings can be at most two lines apart.
    EXPECT_EQ(Control<QSpinBox>(*frm, "BetweenLinesUD")->maximum(), 2);
}

struct TGridCreateCase {
    const char* Name;
    std::function<void(QWidget&)> Set;
    TGridShape Shape;
    TGridReadings Readings;
};

// Create makes what the grid core makes of the panel's settings, and says
// what it made.
TEST_F(SequenceFrmGridTest, CreateMakesTheGridOfThePanel) {
    // The second case sets every field of the panel, and its shape and readings are the ones that
    // those settings should produce.
    const TGridCreateCase cases[] = {
        {"the defaults", [](QWidget&) {}, kParallel, {true, 1, 0}},
        {"a snake, readings up to 2 lines apart, a small Max |K|",
         [](QWidget& w) {
             SetUpDown(w, "LineGridXUD", 3);
             SetUpDown(w, "LineGridYUD", 32);
             TypeText(w, "LineSpacingTxt", "1.5");
             Choose(w, "GridLayoutCB", "Snake");
             SetUpDown(w, "BetweenLinesUD", 2);
             TypeText(w, "MaxKTxt", "300");
         },
         {3, 32, 1.5f, TGridLayout::Snake},
         {false, 2, 300}},
    };
    for (const TGridCreateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto record = MadeLine();
        auto frm = Open(*record);
        Choose(*frm, "ArrayLst", "3D Dipole dipole");
        c.Set(*frm);
        PressGenerate(*frm, "CreateBtn");

        // The expected record is made without the dialog, from the same shape and readings, so the
        // test compares the dialog with the grid core.
        auto expected = GridParameters(c.Shape);
        const TGridOutcome outcome = GenerateGrid(*expected, c.Shape, c.Readings);
        ASSERT_EQ(outcome.Problem, "");
        EXPECT_TRUE(SameRecord(frm->WorkingCopy(), *expected));
        EXPECT_EQ(TextOf(*frm, "GridCountsLbl"),
                  Text(GridCountsText(outcome.Counts, MaxKOf(*expected, c.Readings))));
        EXPECT_EQ(TextOf(*frm, "NbQuadripoleLbl"), QString::number(expected->NbQuadripole));
        EXPECT_TRUE(messages.shown.empty());
        ASSERT_TRUE(Enabled(*frm, "OkBtn"));
        PressOk(*frm);
        // OK copies the working copy into the caller's record.
        EXPECT_TRUE(SameRecord(*record, *expected));
    }
    // the second case left some out: the test must see that sentence
    auto small = GridParameters({3, 32, 1.5f, TGridLayout::Snake});
    EXPECT_GT(
        GenerateGrid(*small, {3, 32, 1.5f, TGridLayout::Snake}, {false, 2, 300}).Counts.LeftOut, 0);
}

struct TRefusedGridCase {
    const char* Name;
    std::function<void(QWidget&)> Set;
    std::string Message;
};

// A grid that cannot be made changes nothing, not even what the
// electrodes-used dialog set: the core's sentence says why.
TEST_F(SequenceFrmGridTest, AGridThatCannotBeMadeChangesNothing) {
    // 4 lines × 30 nodes = 120 nodes, more than the cable set's 96.
    const TRefusedGridCase cases[] = {
        {"more nodes than the cable set has", [](QWidget& w) { SetUpDown(w, "LineGridYUD", 30); },
         "No quadripole was made: a grid of 4 lines x 30 needs 120 nodes from electrode 1 on; "
         "the cable set has 96"},
        {"a line spacing of 0", [](QWidget& w) { TypeText(w, "LineSpacingTxt", "0"); },
         "No quadripole was made: the line spacing of a grid must be above 0"},
    };
    for (const TRefusedGridCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Messages from earlier cases are cleared, so the check sees only the sentence of this
        // case.
        messages.shown.clear();
        auto record = MadeLine();
        auto frm = Open(*record);
        Choose(*frm, "ArrayLst", "3D Dipole dipole");
        c.Set(*frm);
        // Copies the working copy before Create, to prove that a refused Create leaves every byte
        // of it as it was.
        const auto before = std::make_unique<TSequence>(frm->WorkingCopy());
        PressGenerate(*frm, "CreateBtn");
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.Message});
        EXPECT_TRUE(SameRecord(frm->WorkingCopy(), *before));
        EXPECT_FALSE(Enabled(*frm, "OkBtn"));
        EXPECT_EQ(TextOf(*frm, "GridCountsLbl"), "");
    }
}

struct TUnreadableCase {
    const char* Edit;
    const char* Typed;
    const char* Message;
    const char* Kept;
};

TEST_F(SequenceFrmGridTest, AnUnreadableFieldIsSaidAndKeepsItsValue) {
    const TUnreadableCase cases[] = {
        {"LineSpacingTxt", "two", kUnreadableNumber, "2"},
        {"LineSpacingTxt", "", kUnreadableNumber, "2"},
        {"MaxKTxt", "-1", kMaxKProblem, "4523.893"},
        {"MaxKTxt", "0", kMaxKProblem, "4523.893"},
        {"MaxKTxt", "much", kMaxKProblem, "4523.893"},
    };
    // The same dialog serves every case: a rejected value puts back the value shown before, so
    // each case starts again from "2" or "4523.893".
    auto record = MadeLine();
    auto frm = Open(*record);
    Choose(*frm, "ArrayLst", "3D Dipole dipole");
    for (const TUnreadableCase& c : cases) {
        SCOPED_TRACE(std::string(c.Edit) + " " + c.Typed);
        messages.shown.clear();
        TypeText(*frm, c.Edit, c.Typed);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.Message});
        EXPECT_EQ(TextOf(*frm, c.Edit), c.Kept);
    }
}

struct TReopenedCase {
    const char* Name;
    TGridShape Shape;
    TGridReadings Readings;
    const char* Layout;
    const char* Spacing;
};

// The line spacing and the layout are in no field of the record: the panel
// reads them back, so that Modify then OK, or making the grid again, leaves
// the record as it was.
TEST_F(SequenceFrmGridTest, ModifyThenOkLeavesAGridByteForByte) {
    const TReopenedCase cases[] = {
        {"parallel", kParallel, {true, 1, 0}, "Parallel", "2"},
        {"snake", kSnake, {false, 2, 400}, "Snake", "1.5"},
    };
    for (const TReopenedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto record = MadeGrid(c.Shape, c.Readings);
        const auto before = std::make_unique<TSequence>(*record);
        {
            auto frm = Open(*record);
            EXPECT_EQ(TextOf(*frm, "ArrayLst"), "3D Dipole dipole");
            ASSERT_TRUE(Shown(*frm, "ThreeDGridGB"));
            EXPECT_EQ(TextOf(*frm, "LineGridXTxt"), QString::number(c.Shape.Lines));
            EXPECT_EQ(TextOf(*frm, "LineGridYTxt"), QString::number(c.Shape.NodesPerLine));
            EXPECT_EQ(TextOf(*frm, "LineSpacingTxt"), c.Spacing);
            EXPECT_EQ(TextOf(*frm, "GridLayoutCB"), c.Layout);
            EXPECT_EQ(Checked(*frm, "AcrossLinesCb"), c.Readings.Across);
            EXPECT_EQ(TextOf(*frm, "BetweenLinesTxt"), QString::number(c.Readings.BetweenLines));
            // On reopening, the counts label is worked out from the record's own readings.
            EXPECT_EQ(TextOf(*frm, "GridCountsLbl"),
                      Text(GridCountsText(CountGridReadings(*record), 0)));
            EXPECT_FALSE(Enabled(*frm, "RollAlongBtn"));
            ASSERT_TRUE(Enabled(*frm, "OkBtn"));
            PressOk(*frm);
            EXPECT_TRUE(SameRecord(*record, *before));
        }
        {
            auto frm = Open(*record);
            PressGenerate(*frm, "CreateBtn");
            EXPECT_TRUE(messages.shown.empty());
            PressOk(*frm);
            EXPECT_TRUE(SameRecord(*record, *before)) << "made again";
        }
    }
}

struct TGridChangeCase {
    const char* Name;
    std::function<void(QWidget&)> Change;
};

// Every setting of the panel changes what Create makes, though only the
// counts of lines and nodes are in the record.
TEST_F(SequenceFrmGridTest, ChangingTheGridLeavesTheReadingsBehind) {
    const TGridChangeCase cases[] = {
        {"lines", [](QWidget& w) { SetUpDown(w, "LineGridXUD", 3); }},
        {"nodes per line", [](QWidget& w) { SetUpDown(w, "LineGridYUD", 20); }},
        {"line spacing", [](QWidget& w) { TypeText(w, "LineSpacingTxt", "3"); }},
        {"layout", [](QWidget& w) { Choose(w, "GridLayoutCB", "Snake"); }},
        {"across", [](QWidget& w) { Click(w, "AcrossLinesCb"); }},
        {"between lines", [](QWidget& w) { SetUpDown(w, "BetweenLinesUD", 2); }},
        {"Max |K|", [](QWidget& w) { TypeText(w, "MaxKTxt", "1000"); }},
        {"array", [](QWidget& w) { Choose(w, "ArrayLst", "3D Wenner"); }},
    };
    for (const TGridChangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto record = MadeGrid(kParallel);
        auto frm = Open(*record);
        // leaving a field as it shows changes nothing
        TypeText(*frm, "LineSpacingTxt", "2");
        TypeText(*frm, "MaxKTxt", "4523.893");
        ASSERT_TRUE(Enabled(*frm, "OkBtn"));
        c.Change(*frm);
        // Each change turns off OK, View and the counts label until Create is pressed again.
        EXPECT_FALSE(Enabled(*frm, "OkBtn"));
        EXPECT_FALSE(Enabled(*frm, "ViewBtn"));
        EXPECT_FALSE(Enabled(*frm, "GridCountsLbl"));
    }
}

// A default Max |K| follows a; one typed stays.
TEST_F(SequenceFrmGridTest, TheDefaultMaxKFollowsA) {
    auto record = MadeGrid(kParallel);
    auto frm = Open(*record);
    // With a = 1, the default Max |K| is 720 × π ≈ 2261.947; after 1000 is typed, a change of a to
    // 3 leaves it as typed.
    TypeText(*frm, "Spacing1Txt", "1");
    EXPECT_EQ(TextOf(*frm, "MaxKTxt"), "2261.947");
    TypeText(*frm, "MaxKTxt", "1000");
    TypeText(*frm, "Spacing1Txt", "3");
    EXPECT_EQ(TextOf(*frm, "MaxKTxt"), "1000");
}

// The electrodes-used dialog before a grid: the grid's count, fixed, and no
// coordinate to ask.
TEST_F(SequenceFrmGridTest, TheElectrodesUsedDialogLeavesTheCountToTheGrid) {
    auto record = MadeLine();
    auto frm = Open(*record);
    Choose(*frm, "ArrayLst", "3D Dipole dipole");
    // 4 lines × 20 nodes take 80 electrodes; the first electrode can be at most 17, since 17 + 80
    // − 1 = 96.
    SetUpDown(*frm, "LineGridYUD", 20);
    bool seen = false;
    WhenModal("FirstLastNodeFrm", [&seen](QWidget* dialog) {
        seen = true;
        EXPECT_EQ(Control<QSpinBox>(*dialog, "NumberElectrodeUD")->value(), 80);
        EXPECT_FALSE(Enabled(*dialog, "NumberElectrodeUD"));
        EXPECT_EQ(Control<QSpinBox>(*dialog, "FirstElectrodeUD")->maximum(), 17);
        EXPECT_FALSE(Shown(*dialog, "FirstElectrodeGB"));
        EXPECT_TRUE(Shown(*dialog, "GridNoteLbl"));
        EXPECT_TRUE(TextOf(*dialog, "GridNoteLbl").startsWith("A grid of 4 lines x 20 takes 80"));
        Click(*dialog, "CancelBtn");
    });
    Click(*frm, "CreateBtn");
    EXPECT_TRUE(seen);
}

// A record whose counts of lines and nodes are out of range is made as the
// panel shows it.
TEST_F(SequenceFrmGridTest, CountsOutOfRangeAreMadeAsThePanelShowsThem) {
    // -1 lines is out of range; the panel shows 2 instead, and Create then makes 2 × 24 = 48
    // nodes.
    auto record = MadeLine();
    record->GridLineX = -1;
    record->GridLineY = 24;
    auto frm = Open(*record);
    ASSERT_EQ(TextOf(*frm, "LineGridXTxt"), "2");
    WhenModal("FirstLastNodeFrm", [](QWidget* dialog) {
        EXPECT_EQ(Control<QSpinBox>(*dialog, "NumberElectrodeUD")->value(), 48);
        Click(*dialog, "OkBtn");
    });
    Click(*frm, "CreateBtn");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(frm->WorkingCopy().GridLineX, 2);
    EXPECT_EQ(frm->WorkingCopy().GridLineY, 24);
    EXPECT_GT(frm->WorkingCopy().NbQuadripole, 0);
}

// A line's roll along may not continue a grid of the set.
TEST(FirstLastNodeGrid, AGridOfTheSetIsNotContinued) {
    // The set holds a grid, which the roll-along dialog must refuse to choose as the sequence to
    // continue.
    TSequenceSet set;
    set.Add(MadeGrid(kParallel), "Site 3D");
    auto line = MadeLine();
    TScriptedMessages messages;
    TFirstLastNodeFrm dialog(*line, emRollAlong, set, messages, nullptr);
    auto* list = Control<QComboBox>(dialog, "SequenceListBox");
    list->setCurrentIndex(0);
    // The refusal quotes the grid's name in the set and then gives kGridContinuationText.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string("\"Site 3D\" is a grid. ") +
                                                         kGridContinuationText});
    // The choice is cleared and OK stays off, so the dialog cannot continue the grid.
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_FALSE(Enabled(dialog, "OkBtn"));
}

} // namespace
