/*
 * Drives the first-and-last-node dialog through its Qt children, found by object name, and checks
 * what each mode shows and what OK writes back. Fixtures build cables from segments of nodes 5
 * apart, sequences on those cables, and a two-entry sequence set: one entry to continue and one
 * with no roll-along start. Helpers type into up-downs key by key and leave them by losing focus,
 * and pick a previous sequence from the list. For modal runs, a helper queues an action that fires
 * once Execute has shown the dialog, then cancels the dialog if it is still open. Each case builds
 * a fresh fixture and dialog, so no state passes between cases.
 */
#include "dialogs/first_last_node_frm.h"
#include "files/sequence_set.h"
#include "model/generation.h"
#include "model/roll_along.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTimer>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

// Readable failures for texts read from the controls.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// List text of the set entry the dialog can continue; the fixture adds it first, so it is item 0
// and f.set.At(0).
const char* const kPrevious = "Line A";
// List text of the entry made by NewSequence alone, which the roll-along test shows the dialog
// refuses to continue.
const char* const kNeverLaidOut = "Imported";

// Segments of nodes first to last, 5 apart.
TCable MakeCable(std::initializer_list<std::pair<int, int>> nodes) {
    TCable cable("Line");
    // Counts segments so they are named S1, S2 and so on, in the order given.
    int index = 0;
    for (auto [first, last] : nodes) {
        TSegment segment;
        segment.SetName("S" + std::to_string(++index));
        // Node numbers are stored as int16_t, so each pair must fit that range.
        segment.FirstNode = static_cast<int16_t>(first);
        segment.LastNode = static_cast<int16_t>(last);
        // Every segment gets the same spacing of 5, which the expected X values below rely on.
        segment.NodeSpacing = 5;
        cable.Append(segment);
    }
    return cable;
}

// Two segments of 24 nodes, the second numbered from secondFirst.
TCable MakeCable(int secondFirst) {
    // With secondFirst 25 the nodes run from 1 to 48 without a break; with 31, nodes 25 to 30 are
    // missing and the second segment ends at 54.
    return MakeCable({{1, 24}, {secondFirst, secondFirst + 23}});
}

// 48 nodes in two segments of 24; the expected maximum of 48 electrodes, and of 44 or 46 for the
// first electrode, come from this cable.
const TCable kLine48 = MakeCable(25);
// Typing 25 to 30 lands on 31.
const TCable kGapped = MakeCable(31);

// Builds a bare record on the cable, with one spacing of 5 and only the first level-mask bit set;
// no electrode coordinates are filled in.
std::unique_ptr<TSequence> NewSequence(const TCable& cable = kLine48,
                                       int arrayType = atDipoleDipole) {
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    s->ArrayType = arrayType;
    s->Spacing[0] = 5;
    s->LevelMask[0] = 1;
    return s;
}

// Count electrodes generated from X 100 on Y 20, Z 3.
std::unique_ptr<TSequence> Generated(const TCable& cable, int count) {
    auto p = NewSequence(cable);
    p->NbElectrode = count;
    p->Electrodes[1] = TElectrode{ekOnCable, 1, 100, 20, 3};
    GenerateQuadripoles(*p, false);
    return p;
}

// The last level-1 column of 33 electrodes starts at electrode 30, X 245.
std::unique_ptr<TSequence> PreviousEndingAt30() {
    return Generated(kLine48, 33);
}

// The set the parameters dialog passes: a sequence to continue and one with
// no roll-along start.
struct TSetFixture {
    // Entries are added in this order, which fixes the list order checked in the mode test and
    // makes At(0) the sequence to continue.
    TSetFixture() {
        set.Add(PreviousEndingAt30(), kPrevious);
        set.Add(NewSequence(), kNeverLaidOut);
    }
    TSequenceSet set;
    // Collects the messages the dialog shows, so tests can read them back with Texts() or shown.
    TScriptedMessages messages;
};

bool SameRecord(const TSequence& a, const TSequence& b) {
    // Compares every byte of the two records, so a change to any field, even one the test does not
    // name, makes them differ.
    return std::memcmp(&a, &b, sizeof(TSequence)) == 0;
}

template <class T> T* Find(QWidget& frm, const char* name) {
    T* child = frm.findChild<T*>(name);
    // A missing child is reported by its name through a non-fatal check, and the pointer is still
    // returned.
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QString TextOf(QWidget& frm, const char* name) {
    return Find<QLineEdit>(frm, name)->text();
}

// Sends only a key press with no release; the text argument carries the character the key types.
void Press(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
}

// Replaces an up-down's number key by key and leaves the field, as a user
// does with Tab (Enter would press OK).
void TypeNumber(QWidget& frm, const char* upDownName, const QString& digits) {
    auto* upDown = Find<QSpinBox>(frm, upDownName);
    // Selects the spin box's own line edit text, so the first digit typed replaces the old number
    // instead of adding to it.
    upDown->findChild<QLineEdit*>()->selectAll();
    for (QChar digit : digits)
        Press(upDown, Qt::Key_0 + digit.digitValue(), digit);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    // Losing focus makes the spin box interpret the typed text as its value.
    QApplication::sendEvent(upDown, &leave);
}

void ChoosePrevious(QWidget& frm, const char* name) {
    auto* list = Find<QComboBox>(frm, "SequenceListBox");
    // findText gives -1 for a name not in the list, and setting -1 clears the selection rather
    // than failing.
    list->setCurrentIndex(list->findText(name));
}

// Acts on the dialog once it is shown modally; cancels it if the action
// left it open, so that no test waits.
void WhenShown(TFirstLastNodeFrm& frm, std::function<void()> act) {
    // A zero-delay timer fires only once an event loop runs, here the modal loop Execute starts,
    // so the action sees the dialog shown. frm is captured by reference and must outlive that
    // loop.
    QTimer::singleShot(0, [&frm, act] {
        // Fails if the action runs while another window, or no window, is modal.
        EXPECT_EQ(QApplication::activeModalWidget(), &frm);
        act();
        if (frm.isVisible()) Find<QPushButton>(frm, "CancelBtn")->click();
    });
}

// ---------------------------------------------------------------------------

struct TModeCase {
    const char* Name;
    TElectrodesUsedMode Mode;
    int ArrayType;
    // Whether the first-electrode coordinate box shows; the sequence-set box is expected to show
    // exactly when it does not.
    bool CoordinatesShown;
    // Expected state of both the first-electrode text and OK; roll-along keeps them disabled until
    // a previous sequence is chosen.
    bool FirstAndOkEnabled;
    bool Edit1Enabled;
    // Expected top of the first-electrode up-down on kLine48: 44 is 4 below the 48 nodes for
    // dipole-dipole, and 46 is 2 below for pole-pole.
    int FirstMax;
};

TEST(FirstLastNodeFrm, EachModeShowsItsControlsAndRanges) {
    // Only move-along enables Edit1 and only roll-along shows the overlap label; both modes that
    // continue a sequence hide the coordinates.
    const TModeCase cases[] = {
        {"create", emCreate, atDipoleDipole, true, true, false, 44},
        {"create_pole_pole", emCreate, atPolePole, true, true, false, 46},
        {"roll_along", emRollAlong, atDipoleDipole, false, false, false, 44},
        {"move_along", emMoveAlong, atDipoleDipole, false, false, true, 44},
    };
    for (const TModeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh fixture and dialog for each case, so nothing chosen in one mode carries into the
        // next.
        TSetFixture f;
        auto given = NewSequence(kLine48, c.ArrayType);
        // 20 lies inside the up-down's 4 to 48 range, so the field is expected to show it
        // unchanged.
        given->NbElectrode = 20;
        // Some tests give the dialog a parent and others none, so both constructions run.
        QWidget owner;
        TFirstLastNodeFrm frm(*given, c.Mode, f.set, f.messages, &owner);

        EXPECT_EQ(!Find<QGroupBox>(frm, "FirstElectrodeGB")->isHidden(), c.CoordinatesShown);
        EXPECT_EQ(!Find<QGroupBox>(frm, "SetOfSequenceGB")->isHidden(), !c.CoordinatesShown);
        EXPECT_EQ(Find<QLineEdit>(frm, "FirstElectrodeTxt")->isEnabled(), c.FirstAndOkEnabled);
        EXPECT_EQ(Find<QPushButton>(frm, "OkBtn")->isEnabled(), c.FirstAndOkEnabled);
        EXPECT_EQ(Find<QLineEdit>(frm, "Edit1")->isEnabled(), c.Edit1Enabled);

        auto* first = Find<QSpinBox>(frm, "FirstElectrodeUD");
        EXPECT_EQ(first->minimum(), 1);
        EXPECT_EQ(first->maximum(), c.FirstMax);
        // The first electrode wraps at its ends, while the electrode count below stops at them.
        EXPECT_TRUE(first->wrapping());
        EXPECT_EQ(TextOf(frm, "FirstElectrodeTxt"), "1");
        auto* number = Find<QSpinBox>(frm, "NumberElectrodeUD");
        EXPECT_EQ(number->minimum(), 4);
        EXPECT_EQ(number->maximum(), 48);
        EXPECT_FALSE(number->wrapping());
        EXPECT_EQ(TextOf(frm, "NumberElectrodeTxt"), "20");

        auto* list = Find<QComboBox>(frm, "SequenceListBox");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), kPrevious);
        EXPECT_EQ(list->itemText(1), kNeverLaidOut);
        // No previous sequence is chosen when the dialog opens, in any of the modes.
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(TextOf(frm, "Edit1"), "0");
        auto* overlap = Find<QLabel>(frm, "OverlappingLbl");
        EXPECT_EQ(overlap->text(), "");
        // The label starts empty in every case and is shown only in roll-along.
        EXPECT_EQ(!overlap->isHidden(), c.Mode == emRollAlong);
    }
}

struct TTypedCase {
    const char* Typed;
    const char* First;
    const char* EditX;
};

TEST(FirstLastNodeFrm, TypingAFirstElectrodeShowsItsCoordinates) {
    // Expected X counts electrodes along the cable from X 100, 5 apart, not node numbers. Node 31
    // is the 25th electrode, so 100 + 24 × 5 = 220; node 50 is the 44th, so 100 + 43 × 5 = 315.
    const TTypedCase cases[] = {
        {"5", "5", "120.00"},
        {"27", "31", "220.00"}, // in the gap between the segments
        {"50", "50", "315.00"},
    };
    for (const TTypedCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        TSetFixture f;
        // The 48 generated electrodes cover both segments of kGapped, nodes 1 to 24 and 31 to 54,
        // so each typed node has coordinates to show.
        auto given = Generated(kGapped, 48);
        TFirstLastNodeFrm frm(*given, emCreate, f.set, f.messages, nullptr);

        TypeNumber(frm, "FirstElectrodeUD", c.Typed);
        EXPECT_EQ(TextOf(frm, "FirstElectrodeTxt"), c.First);
        EXPECT_EQ(TextOf(frm, "EditX"), c.EditX);
        // Y and Z are expected at the generated 20 and 3 in each case, so only X varies with the
        // number typed.
        EXPECT_EQ(TextOf(frm, "EditY"), "20.00");
        EXPECT_EQ(TextOf(frm, "EditZ"), "3.00");
    }
}

struct TShownCase {
    const char* Name;
    TCable Cable;
    int ArrayType;
    int Stored;        // the record's first electrode when the dialog opens
    const char* Typed; // nullptr: nothing typed
    int Steps;         // then the up-down's arrows, up when positive
    const char* First;
    bool RollAlong = false; // after a line on nodes 1-27 that stops at 24
};

// The up-down shows the electrode OK stores, wherever the number falls.
TEST(FirstLastNodeFrm, ShownFirstElectrodeIsTheOneStored) {
    // The gap is nodes 21 to 23, and the upper segment holds only three nodes.
    const TCable topGap = MakeCable({{1, 20}, {24, 26}}); // dipole-dipole up to 20
    // Stored values above the top are pulled down to it (46 to 44, 48 to 46, 22 to 20), and values
    // in a gap move up to the next node (27 to 31). One step up from 24 skips 25 to 30 and reaches
    // 31.
    const TShownCase cases[] = {
        {"stored_above_the_margin", kLine48, atDipoleDipole, 46, nullptr, 0, "44"},
        {"stored_above_the_margin_pole_pole", kLine48, atPolePole, 48, nullptr, 0, "46"},
        {"stored_in_a_gap", kGapped, atDipoleDipole, 27, nullptr, 0, "31"},
        {"stored_in_the_gap_at_the_top", topGap, atDipoleDipole, 22, nullptr, 0, "20"},
        {"typed_in_a_gap", kGapped, atDipoleDipole, 1, "27", 0, "31"},
        {"stepped_into_a_gap", kGapped, atDipoleDipole, 24, nullptr, 1, "31"},
        // the highest offered is the last node below the gap: up wraps round
        {"stepped_past_the_top", topGap, atDipoleDipole, 20, nullptr, 1, "1"},
        {"stepped_down_to_the_top", topGap, atDipoleDipole, 1, nullptr, -1, "20"},
        {"roll_along_one_after_across_the_gap", kGapped, atDipoleDipole, 1, "25", 0, "31", true},
        {"roll_along_stepped_across_the_gap", kGapped, atDipoleDipole, 1, nullptr, 1, "31", true},
    };
    for (const TShownCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSequenceSet set;
        // A set of its own with a single previous sequence on one segment; the roll-along cases
        // choose it before typing or stepping.
        set.Add(Generated(MakeCable({{1, 27}}), 27), kPrevious);
        TScriptedMessages messages;
        auto given = NewSequence(c.Cable, c.ArrayType);
        given->FirstElectrode = c.Stored;
        TFirstLastNodeFrm frm(*given, c.RollAlong ? emRollAlong : emCreate, set, messages, nullptr);
        // In roll-along the up-down stays disabled until a previous sequence is chosen, so the
        // choice comes before any typing or stepping.
        if (c.RollAlong) ChoosePrevious(frm, kPrevious);
        if (c.Typed) TypeNumber(frm, "FirstElectrodeUD", c.Typed);
        // With Steps 0 this changes nothing; otherwise it moves as the arrows do, wrapping at the
        // ends.
        Find<QSpinBox>(frm, "FirstElectrodeUD")->stepBy(c.Steps);
        EXPECT_EQ(TextOf(frm, "FirstElectrodeTxt"), c.First);

        // OK must accept and store the number shown; the expected text is converted to an int for
        // the check below.
        Find<QPushButton>(frm, "OkBtn")->click();
        EXPECT_EQ(frm.result(), QDialog::Accepted);
        EXPECT_EQ(given->FirstElectrode, QString(c.First).toInt());
    }
}

TEST(FirstLastNodeFrm, ChoosingThePreviousSequenceSetsTheRollStart) {
    TSetFixture f;
    auto given = NewSequence();
    TFirstLastNodeFrm frm(*given, emRollAlong, f.set, f.messages, nullptr);
    auto* first = Find<QSpinBox>(frm, "FirstElectrodeUD");
    auto* overlap = Find<QLabel>(frm, "OverlappingLbl");
    auto* ok = Find<QPushButton>(frm, "OkBtn");
    auto* list = Find<QComboBox>(frm, "SequenceListBox");

    // The entry without a roll-along start is refused: the list stays unselected, and the up-down
    // and OK stay disabled.
    ChoosePrevious(frm, kNeverLaidOut);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(overlap->text(), "");
    EXPECT_EQ(list->currentIndex(), -1);

    ChoosePrevious(frm, kPrevious);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
    // Only starts 27 to 31 are offered after the previous sequence of 33 electrodes on this cable,
    // and the dialog proposes 30.
    EXPECT_EQ(first->minimum(), 27);
    EXPECT_EQ(first->maximum(), 31);
    EXPECT_EQ(TextOf(frm, "FirstElectrodeTxt"), "30");
    // One overlapping line at the proposed start, and Edit1 shows that column's X of 245.
    EXPECT_EQ(overlap->text(), "1 ovelapping line(s)");
    EXPECT_EQ(TextOf(frm, "Edit1"), "245.00");

    TypeNumber(frm, "FirstElectrodeUD", "28");
    // Starting two electrodes earlier adds two overlapping lines and moves Edit1 back by 2 × 5 m:
    // 245 - 10 = 235.
    EXPECT_EQ(overlap->text(), "3 ovelapping line(s)");
    EXPECT_EQ(TextOf(frm, "Edit1"), "235.00");

    // OK still continues the sequence chosen before, so the list shows it.
    ChoosePrevious(frm, kNeverLaidOut);
    EXPECT_EQ(list->currentText(), kPrevious);
    EXPECT_EQ(TextOf(frm, "FirstElectrodeTxt"), "28");

    ok->click();
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(given->FirstElectrode, 28);
    // the previous deep end at 245, lowered by the two extra shared electrodes
    EXPECT_EQ(given->RollLimitX[0], 235);
    // Choosing sequences and pressing OK in roll-along bring up no message.
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST(FirstLastNodeFrm, MoveAlongPlacesTheFirstElectrodeAtTheTypedX) {
    TSetFixture f;
    auto given = NewSequence();
    given->FirstElectrode = 30;
    TFirstLastNodeFrm frm(*given, emMoveAlong, f.set, f.messages, nullptr);
    ChoosePrevious(frm, kPrevious);
    // the first node of the previous sequence's segment holding electrode 30
    EXPECT_EQ(TextOf(frm, "FirstElectrodeTxt"), "25");
    EXPECT_EQ(Find<QLabel>(frm, "OverlappingLbl")->text(), "");

    // Edit1 holds the X at which OK places the first electrode; it is written to Electrodes[25]
    // because the index is the electrode number.
    Find<QLineEdit>(frm, "Edit1")->setText("100");
    Find<QPushButton>(frm, "OkBtn")->click();
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(given->FirstElectrode, 25);
    EXPECT_EQ(given->Electrodes[25].X, 100);
}

struct TBadCoordinateCase {
    const char* Name;
    TElectrodesUsedMode Mode;
    const char* Edit;
    const char* Text;
};

TEST(FirstLastNodeFrm, CoordinateThatIsNoNumberIsRefusedAndTheDialogStaysOpen) {
    // A doubled point, an empty field and a leading letter are each refused with the same message.
    const TBadCoordinateCase cases[] = {
        {"create_x", emCreate, "EditX", "12..5"},
        {"create_z", emCreate, "EditZ", ""},
        {"move_along_x", emMoveAlong, "Edit1", "x100"},
    };
    for (const TBadCoordinateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSetFixture f;
        auto given = NewSequence();
        // Copies the record before the dialog touches it, for the byte comparison after the dialog
        // closes.
        const auto before = std::make_unique<TSequence>(*given);
        QWidget owner;
        TFirstLastNodeFrm frm(*given, c.Mode, f.set, f.messages, &owner);
        bool openAfterOk = false;
        WhenShown(frm, [&] {
            ChoosePrevious(frm, kPrevious);
            Find<QLineEdit>(frm, c.Edit)->setText(c.Text);
            Find<QPushButton>(frm, "OkBtn")->click();
            // Read inside the action, before WhenShown cancels the dialog, to show that OK left it
            // open.
            openAfterOk = frm.isVisible();
        });
        // Execute returns false because WhenShown's cancel, not OK, closes the dialog.
        EXPECT_FALSE(frm.Execute());
        EXPECT_TRUE(openAfterOk);
        EXPECT_EQ(f.messages.Texts(),
                  std::vector<std::string>{"One of the numeric values is unvalide !!!"});
        // A refused OK followed by the cancel leaves every byte of the record as it was.
        EXPECT_TRUE(SameRecord(*given, *before));
    }
}

TEST(FirstLastNodeFrm, OkWritesTheWorkingCopyOnlyAndCancelNothing) {
    for (bool pressOk : {true, false}) {
        SCOPED_TRACE(pressOk ? "OK" : "Cancel");
        TSetFixture f;
        // Copy of the set's first record, to show that OK writes only to the record given to the
        // dialog.
        const auto setBefore = std::make_unique<TSequence>(f.set.At(0));
        auto given = NewSequence();
        // Starting from 48 lets the typed 20 show that OK lowers the count.
        given->NbElectrode = 48;
        const auto before = std::make_unique<TSequence>(*given);
        QWidget owner;
        TFirstLastNodeFrm frm(*given, emCreate, f.set, f.messages, &owner);
        WhenShown(frm, [&] {
            TypeNumber(frm, "FirstElectrodeUD", "5");
            TypeNumber(frm, "NumberElectrodeUD", "20");
            Find<QLineEdit>(frm, "EditX")->setText("12.5");
            Find<QLineEdit>(frm, "EditY")->setText("-4");
            Find<QLineEdit>(frm, "EditZ")->setText("250.75");
            Find<QPushButton>(frm, pressOk ? "OkBtn" : "CancelBtn")->click();
        });
        EXPECT_EQ(frm.Execute(), pressOk);

        EXPECT_TRUE(SameRecord(f.set.At(0), *setBefore));
        if (!pressOk) {
            EXPECT_TRUE(SameRecord(*given, *before));
            continue;
        }
        EXPECT_EQ(given->FirstElectrode, 5);
        EXPECT_EQ(given->NbElectrode, 20);
        // The typed coordinates go to the electrode whose number is the new first electrode, 5,
        // and are compared as floats.
        EXPECT_EQ(given->Electrodes[5].X, 12.5f);
        EXPECT_EQ(given->Electrodes[5].Y, -4.0f);
        EXPECT_EQ(given->Electrodes[5].Z, 250.75f);
    }
}

// A number typed but not yet confirmed counts when OK is pressed.
TEST(FirstLastNodeFrm, OkTakesANumberStillBeingTyped) {
    TSetFixture f;
    auto given = NewSequence(kGapped);
    TFirstLastNodeFrm frm(*given, emCreate, f.set, f.messages, nullptr);
    // setText without leaving the field leaves both numbers unconfirmed. OK still reads them, and
    // 26, in kGapped's gap, is stored as 31.
    Find<QLineEdit>(frm, "NumberElectrodeTxt")->setText("12");
    Find<QLineEdit>(frm, "FirstElectrodeTxt")->setText("26");
    Find<QPushButton>(frm, "OkBtn")->click();
    EXPECT_EQ(given->NbElectrode, 12);
    EXPECT_EQ(given->FirstElectrode, 31);
}

TEST(FirstLastNodeFrm, HelpOpensTheTopicOfTheMode) {
    // Roll-along and move-along share one help page; create has its own.
    const std::pair<TElectrodesUsedMode, const char*> cases[] = {
        {emCreate, "qrc:/help/1010.html"},
        {emRollAlong, "qrc:/help/1011.html"},
        {emMoveAlong, "qrc:/help/1011.html"},
    };
    for (const auto& [mode, page] : cases) {
        SCOPED_TRACE(page);
        TSetFixture f;
        auto given = NewSequence();
        QWidget owner;
        TFirstLastNodeFrm frm(*given, mode, f.set, f.messages, &owner);
        Find<QPushButton>(frm, "HelpBtn")->click();
        // It belongs to the dialog, so that it can be read while the dialog is modal.
        auto* browser = frm.findChild<QTextBrowser*>("HelpBrowser");
        ASSERT_NE(browser, nullptr);
        // The browser must have loaded the mode's page from the resources by the time the click
        // returns.
        EXPECT_EQ(browser->source().toString(), page);
    }
}

} // namespace
