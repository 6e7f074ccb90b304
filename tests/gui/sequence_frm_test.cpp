/*
 * Tests the sequence dialog by driving its controls the way a user would and checking the
 * controls, the dialog's working copy, the messages it raises and the record it is opened on. Each
 * test builds a TSequence, opens the dialog through the fixture's Open with a temporary cable
 * folder, a sequence set holding one earlier sequence, scripted messages and a site model. It then
 * types, chooses and clicks through the driver helpers. Expected results are made by running the
 * core's electrodes-used model and GenerateQuadripoles directly and comparing whole records byte
 * for byte. WhenModal must be set up before the click that opens the modal dialog it answers.
 */
#include "cable/cable_files.h"
#include "common/numbers.h"
#include "dialogs/graph_report_frame.h"
#include "dialogs/sequence_frm.h"
#include "files/sequence_set.h"
#include "model/dipole_lengths.h"
#include "model/electrodes_used.h"
#include "model/generation.h"
#include "model/levels.h"
#include "support/modal.h"
#include "support/scripted_messages.h"
#include "support/segments.h"
#include "support/sequence_frm_driver.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QRadioButton>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures for texts read from the controls.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Name under which the fixture stores its earlier sequence in the set; CoreGenerated offers it as
// the only entry in the electrodes-used list when a continuation is generated.
const char* const kPrevious = "Line A";

// Builds a cable with segment S1 on nodes 1 to 24 and, when more than one segment is asked for, S2
// on nodes 25 to 48. Any count above 2 still gives two segments. The warning test quotes 5 as the
// node spacing of S1.
TCable MakeCable(const char* name, int segments) {
    TCable cable(name);
    cable.Append(MakeSegment("S1", 1, 24, 5));
    if (segments > 1) cable.Append(MakeSegment("S2", 25, 48, 5));
    return cable;
}

// Line48 spans 48 nodes over two segments and Short only 24, so choosing Short is expected to give
// 24 electrodes.
const TCable kLine48 = MakeCable("Line48", 2);
const TCable kShort = MakeCable("Short", 1);

// What the dialog's parameters amount to before generation: the cable set
// chosen, the array, a and levels 1 to levels.
std::unique_ptr<TSequence> Parameters(const TCable& cable, int arrayType, float a, int levels) {
    // Only the first length (index 0) is set; the second and third stay as a fresh record has
    // them. Bit n-1 of a level mask stands for level n: LevelRange(1, 4) sets levels 1 to 4, and
    // 0b1000 elsewhere is level 4 alone.
    auto s = std::make_unique<TSequence>();
    s->ChooseCableSet(cable);
    s->ArrayType = arrayType;
    s->Spacing[0] = a;
    s->LevelMask[0] = LevelRange(1, levels);
    return s;
}

// The core's generation, answering the electrodes-used model as the dialog
// offers it; previous and x for a continuation.
std::unique_ptr<TSequence> CoreGenerated(std::unique_ptr<TSequence> s,
                                         TElectrodesUsedMode mode = emCreate,
                                         const TSequence* previous = nullptr,
                                         const std::string& x = {}) {
    // The model works on the record itself in the given mode. Only a continuation is offered the
    // earlier sequence's name, so create mode sees an empty list.
    TElectrodesUsed used(*s, mode);
    used.FormShow(previous ? std::vector<std::string>{kPrevious} : std::vector<std::string>{});
    if (previous) {
        // The earlier sequence must be accepted as the one to continue, or the expected record
        // would not be a continuation.
        EXPECT_TRUE(used.SequenceListBoxChange(*previous));
    }
    // An X is typed only when one is given: roll along passes none and move along passes "500".
    if (!x.empty()) used.SetEdit1Text(x);
    // An empty string from OK means the model accepted its input; any other text fails the test
    // before generation runs.
    EXPECT_EQ(used.OkBtnClick(), "");
    // The second argument is true for roll along and move along, false only in create mode.
    GenerateQuadripoles(*s, mode != emCreate);
    return s;
}

// The reference record most tests open: Line48, dipole-dipole, a = 5 and levels 1 to levels, made
// fresh on each call.
std::unique_ptr<TSequence> Generated(int levels = 6) {
    return CoreGenerated(Parameters(kLine48, atDipoleDipole, 5, levels));
}

// A generated dipole-dipole record that also names a second length of 3a
// (levels 2 and 3) and a third of 4a (levels 1 to 5).
std::unique_ptr<TSequence> WithThreeLengths(int levels = 6) {
    // With a = 5, 15 is 3 x a and 20 is 4 x a, which ARecordShowsInTheControls expects to see as
    // "3 x a" and "4 x a". The lengths are added after generation, so the quadripoles still come
    // from the first length alone.
    auto s = Generated(levels);
    s->Spacing[1] = 15;
    s->LevelMask[1] = LevelRange(2, 3);
    s->Spacing[2] = 20;
    s->LevelMask[2] = LevelRange(1, 5);
    return s;
}

// Compares every byte of the two records, including the whole quadripole table and the unused
// tails of fixed arrays, so any difference anywhere fails.
bool SameRecord(const TSequence& a, const TSequence& b) {
    return std::memcmp(&a, &b, sizeof(TSequence)) == 0;
}

// Fails the test and closes any modal dialog that comes up while it lives.
class TNoDialogExpected {
public:
    // The timer fires every 50 ms while an event loop runs, including the nested loop of a modal
    // dialog. Any modal widget found counts as a failure and is closed so the test cannot hang.
    // Polling ends when the guard is destroyed, so its scope decides which clicks it watches. The
    // message pointer is kept, so it must outlive the guard, as a string literal does.
    explicit TNoDialogExpected(const char* why) {
        QObject::connect(&timer_, &QTimer::timeout, [why] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << why;
                modal->close();
            }
        });
        timer_.start(50);
    }

private:
    QTimer timer_;
};

// A cable folder with two cable sets, a set holding a sequence to continue,
// and the dialog's context.
class SequenceFrmTest : public ::testing::Test {
protected:
    // Writes both cable files into the temporary folder before any dialog lists them. The earlier
    // sequence is Line48, dipole-dipole, a = 5, level 1 only, with NbElectrode set to 33 before it
    // is generated in create mode. Continuation tests then reach it by kPrevious in the dialog and
    // by set.At(0) in the expected record.
    SequenceFrmTest() {
        EXPECT_TRUE(WriteCableFile(folder / "Line48.cbl", kLine48));
        EXPECT_TRUE(WriteCableFile(folder / "Short.cbl", kShort));
        auto previous = Parameters(kLine48, atDipoleDipole, 5, 1);
        previous->NbElectrode = 33;
        set.Add(CoreGenerated(std::move(previous)), kPrevious);
    }

    // The help callback records each topic number in topics. The dialog is parented to owner and
    // shown, so visibility, focus and layout checks reflect a live window. isNew and editable pick
    // the opening mode, and record is the object OK writes to, while the dialog edits its own
    // working copy.
    std::unique_ptr<TSequenceFrm> Open(TSequence& record, bool isNew = false,
                                       bool editable = true) {
        auto help = [this](QWidget*, int topic) { topics.push_back(topic); };
        auto frm = std::make_unique<TSequenceFrm>(
            record, isNew, editable, TSequenceFrmContext{folder.Path(), set, messages, help, site},
            &owner);
        frm->show();
        return frm;
    }

    // Declared before the other members, so the cable folder exists when the constructor body
    // writes into it.
    TTempFolder folder;
    TSequenceSet set;
    TScriptedMessages messages;
    std::vector<int> topics;
    TSiteModel site;
    // Parent for every dialog a test opens.
    QWidget owner;
};

// ---------------------------------------------------------------------------

struct TOpeningCase {
    // Label printed by SCOPED_TRACE when a case fails.
    const char* Name;
    bool IsNew, Editable;
    // A value of atNone also sets a to 0 before the array type is replaced, so the record looks
    // imported.
    int32_t Unmade; // the array type of a record not generated, or -1
    // Whether OK, View and Create are expected to be enabled right after opening.
    bool OkEnabled, ViewEnabled, CreateEnabled;
};

TEST_F(SequenceFrmTest, EachOpeningModeShowsItsButtonsAndCancelLeavesTheRecord) {
    // "view" opens a new record that cannot be edited, so it has Close instead of OK and Cancel.
    // Only the two unmade records lose the generation buttons and the geometry controls.
    const TOpeningCase cases[] = {
        {"new", true, true, -1, false, true, true},
        {"modify", false, true, -1, true, true, true},
        {"view", true, false, -1, false, true, true},
        {"imported", false, true, atNone, true, true, false},
        {"optimised", false, true, atOptimised, true, true, false},
    };
    for (const TOpeningCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto record = Generated();
        // Any non-negative Unmade marks a record that has nothing to generate from.
        const bool unmade = c.Unmade >= 0;
        if (c.Unmade == atNone) record->Spacing[0] = 0;
        if (unmade) record->ArrayType = c.Unmade;
        // Snapshot taken before the dialog exists, so both the shown working copy and the record
        // after Cancel can be checked against the untouched record.
        const auto before = std::make_unique<TSequence>(*record);
        auto frm = Open(*record, c.IsNew, c.Editable);

        // OK, Cancel and View appear exactly when the dialog is editable; Close appears only when
        // it is not.
        for (const char* button : {"OkBtn", "CancelBtn", "ViewBtn"})
            EXPECT_EQ(Shown(*frm, button), c.Editable) << button;
        // An imported or optimised sequence has nothing to generate from.
        for (const char* button : {"CreateBtn", "RollAlongBtn", "MoveAlongBtn"})
            EXPECT_EQ(Shown(*frm, button), c.Editable && !unmade) << button;
        EXPECT_EQ(Shown(*frm, "CloseBtn"), !c.Editable);
        for (const char* control : {"NameEdt", "CableLst", "GeometryGB", "AquisitionSetUpGB"})
            EXPECT_EQ(Enabled(*frm, control), c.Editable) << control;
        for (const char* control : {"CableLst", "CableLbl", "ViewCable", "GeometryGB"})
            EXPECT_EQ(Shown(*frm, control), !unmade) << control;
        EXPECT_EQ(Enabled(*frm, "OkBtn"), c.OkEnabled);
        EXPECT_EQ(Enabled(*frm, "ViewBtn"), c.ViewEnabled);
        EXPECT_EQ(Enabled(*frm, "CreateBtn"), c.CreateEnabled);
        if (c.Editable) {
            // Typing starts in the name edit whenever the dialog can be edited.
            EXPECT_EQ(frm->focusWidget(), Control<QWidget>(*frm, "NameEdt"));
        }
        // Showing the record must not reset it: choosing its cable set in
        // the list happens before the dialog reacts to changes.
        EXPECT_TRUE(SameRecord(frm->WorkingCopy(), *before));

        // Several kinds of edits are made, including a cable set change that rebuilds the
        // electrodes, so that Cancel is shown to drop all of them.
        if (c.Editable) {
            TypeText(*frm, "NameEdt", "Changed");
            SetUpDown(*frm, "StackMinUD", 9);
            if (!unmade) Choose(*frm, "CableLst", "Short");
        }
        // Cancel in the editable modes and Close in view mode must both reject.
        Click(*frm, c.Editable ? "CancelBtn" : "CloseBtn");
        EXPECT_EQ(frm->result(), QDialog::Rejected);
        EXPECT_TRUE(SameRecord(*record, *before));
    }
}

TEST_F(SequenceFrmTest, ARecordShowsInTheControls) {
    // Opened with four first-length levels, so the second length shows 2 levels (2 and 3) and the
    // third 5 (1 to 5).
    auto record = WithThreeLengths(4);
    record->Time = 500;
    // Mode 1 is expected to select the IP radio button.
    record->Mode = 1;
    record->Area = 12.5f;
    record->Line = 45.123f; // a longitude, shown as typed
    auto frm = Open(*record);

    EXPECT_EQ(TextOf(*frm, "CableLst"), "Line48");
    EXPECT_EQ(TextOf(*frm, "NumberElectrodeSTxt"), QString::number(record->NbElectrode));
    EXPECT_EQ(TextOf(*frm, "NbQuadripoleLbl"), QString::number(record->NbQuadripole));
    EXPECT_EQ(TextOf(*frm, "ArrayLst"), "Dipole dipole");
    EXPECT_EQ(TextOf(*frm, "Spacing1Txt"), "5");
    EXPECT_EQ(TextOf(*frm, "Depth1Num"), "4");
    EXPECT_TRUE(Shown(*frm, "OtherSpacingGB"));
    EXPECT_TRUE(Control<QCheckBox>(*frm, "DipoleLength2Cb")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(*frm, "DipoleLength3Cb")->isChecked());
    EXPECT_EQ(TextOf(*frm, "Spacing2CB"), "3 x a");
    EXPECT_EQ(TextOf(*frm, "Spacing3CB"), "4 x a");
    EXPECT_EQ(TextOf(*frm, "DepthLevel2Txt"), "2");
    EXPECT_EQ(TextOf(*frm, "DepthLevel3Txt"), "5");
    EXPECT_EQ(TextOf(*frm, "TimeCB"), "500");
    EXPECT_TRUE(Control<QRadioButton>(*frm, "IpModeRd")->isChecked());
    EXPECT_EQ(TextOf(*frm, "VmnCB"), "Vmn =Save energy");
    EXPECT_EQ(TextOf(*frm, "AreaTxt"), "12.5");
    EXPECT_EQ(TextOf(*frm, "LineTxt"), "45.123");
    EXPECT_EQ(TextOf(*frm, "StackMinEdn"), "3");
}

struct TLevelCountCase {
    const char* Name;
    // Level mask given to the first length; Editable says whether its count's up-down can be
    // changed.
    uint32_t Mask;
    bool Editable;
};

TEST_F(SequenceFrmTest, TheLevelCountIsEditableOnlyForLevelsFromOne) {
    // Both masks hold three levels, so the count reads 3 in each case. Only the mask that runs on
    // from level 1 lets the count be edited; the one with a gap at level 3 does not.
    const TLevelCountCase cases[] = {
        {"levels 1 to 3", LevelRange(1, 3), true},
        {"levels 1, 2 and 4", 0b1011, false},
    };
    for (const TLevelCountCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto record = Generated();
        record->LevelMask[0] = c.Mask;
        auto frm = Open(*record);
        EXPECT_EQ(TextOf(*frm, "Depth1Num"), "3");
        EXPECT_EQ(Enabled(*frm, "Depth1UD"), c.Editable);
        // Collecting the parameters keeps levels with a gap as they are.
        frm->CollectParameters();
        EXPECT_EQ(frm->WorkingCopy().LevelMask[0], c.Mask);
    }
}

struct TChangeCase {
    const char* Name;
    // Acts on the open dialog. Stale says whether the change puts the generated quadripoles out of
    // date.
    std::function<void(QWidget&)> Change;
    bool Stale;
    // Most cases open the plain reference record; the others swap in a record with three lengths
    // or with gaps.
    std::function<std::unique_ptr<TSequence>()> Record = [] { return Generated(); };
};

// Levels 1, 2 and 4 form a mask the level count cannot express, so only the level dialog can
// change them.
std::unique_ptr<TSequence> GeneratedWithGaps() {
    auto s = Generated();
    s->LevelMask[0] = 0b1011;
    return s;
}

TEST_F(SequenceFrmTest, ChangingTheGeometryDisablesOkAndViewTheSettingsDoNot) {
    // The cases that make the quadripoles out of date come first; the ones from "other spacing
    // opened and closed empty" on must leave them current. "The same a typed again" types 5.0 for
    // a stored 5, and "the levels dialog left as it was" picks the levels 1, 2 and 4 the mask
    // already holds.
    const TChangeCase cases[] = {
        {"a", [](QWidget& w) { TypeText(w, "Spacing1Txt", "10"); }, true},
        {"array type", [](QWidget& w) { Choose(w, "ArrayLst", "Pole dipole"); }, true},
        {"level count", [](QWidget& w) { SetUpDown(w, "Depth1UD", 4); }, true},
        {"cable set", [](QWidget& w) { Choose(w, "CableLst", "Short"); }, true},
        {"second length",
         [](QWidget& w) {
             Click(w, "OtherSpacingBtn");
             Click(w, "DipoleLength2Cb");
             Choose(w, "Spacing2CB", "2 x a");
         },
         true},
        {"closing the other spacing", [](QWidget& w) { Click(w, "SpeedButton6"); }, true,
         [] { return WithThreeLengths(); }},
        {"unticking the second length", [](QWidget& w) { Click(w, "DipoleLength2Cb"); }, true,
         [] { return WithThreeLengths(); }},
        {"unticking the third length", [](QWidget& w) { Click(w, "DipoleLength3Cb"); }, true,
         [] { return WithThreeLengths(); }},
        {"third length", [](QWidget& w) { Choose(w, "Spacing3CB", "7 x a"); }, true,
         [] { return WithThreeLengths(); }},
        {"levels of the first length with gaps",
         [](QWidget& w) {
             // Set up before the click so that it answers the level dialog that click opens.
             WhenModal("EditLevelFrm", PickLevels({1, 2, 5}));
             Click(w, "DepthLevel1Btn");
         },
         true, GeneratedWithGaps},
        {"levels of the second length",
         [](QWidget& w) {
             WhenModal("EditLevelFrm", PickLevels({2, 3, 4}));
             Click(w, "DepthLevel2Btn");
         },
         true, [] { return WithThreeLengths(); }},
        {"other spacing opened and closed empty",
         [](QWidget& w) {
             Click(w, "OtherSpacingBtn");
             Click(w, "SpeedButton6");
         },
         false},
        {"other spacing pressed", [](QWidget& w) { Click(w, "OtherSpacingBtn"); }, false,
         [] { return WithThreeLengths(); }},
        {"the same a typed again", [](QWidget& w) { TypeText(w, "Spacing1Txt", "5.0"); }, false},
        {"the levels dialog left as it was",
         [](QWidget& w) {
             WhenModal("EditLevelFrm", PickLevels({1, 2, 4}));
             Click(w, "DepthLevel1Btn");
         },
         false, GeneratedWithGaps},
        {"name", [](QWidget& w) { TypeText(w, "NameEdt", "West"); }, false},
        {"stacks", [](QWidget& w) { SetUpDown(w, "StackMaxUD", 20); }, false},
        {"q max", [](QWidget& w) { SetUpDown(w, "QMaxEdnUD", 50); }, false},
        {"time", [](QWidget& w) { Choose(w, "TimeCB", "250"); }, false},
        {"vmn", [](QWidget& w) { Choose(w, "VmnCB", "Vab = 50 V"); }, false},
        {"ip mode", [](QWidget& w) { Click(w, "IpModeRd"); }, false},
        {"area and line",
         [](QWidget& w) {
             TypeText(w, "AreaTxt", "3");
             TypeText(w, "LineTxt", "4");
         },
         false},
    };
    for (const TChangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case opens its own new record, so no case sees an earlier case's changes.
        auto record = c.Record();
        auto frm = Open(*record);
        // Both buttons start enabled because every case opens a generated record; without this,
        // the checks after the change would prove nothing.
        ASSERT_TRUE(Enabled(*frm, "OkBtn"));
        ASSERT_TRUE(Enabled(*frm, "ViewBtn"));
        c.Change(*frm);
        EXPECT_EQ(Enabled(*frm, "OkBtn"), !c.Stale);
        EXPECT_EQ(Enabled(*frm, "ViewBtn"), !c.Stale);
        // The count stays the working copy's, greyed once it is out of date.
        EXPECT_EQ(TextOf(*frm, "NbQuadripoleLbl"), QString::number(record->NbQuadripole));
        EXPECT_EQ(Enabled(*frm, "NbQuadripoleLbl"), !c.Stale);
        EXPECT_TRUE(messages.shown.empty());
        if (!c.Stale) {
            // What was left in place reaches the record as it was.
            const auto opened = c.Record();
            PressOk(*frm);
            EXPECT_EQ(std::memcmp(record->Spacing, opened->Spacing, sizeof record->Spacing), 0);
            EXPECT_EQ(std::memcmp(record->LevelMask, opened->LevelMask, sizeof record->LevelMask),
                      0);
        }
    }
}

TEST_F(SequenceFrmTest, SettingsReachTheRecordOnOk) {
    auto record = Generated();
    auto frm = Open(*record);
    TypeText(*frm, "NameEdt", "West");
    SetUpDown(*frm, "StackMinUD", 8);
    SetUpDown(*frm, "StackMaxUD", 2); // raised to the minimum
    SetUpDown(*frm, "QMaxEdnUD", 50);
    Choose(*frm, "TimeCB", "250");
    Choose(*frm, "VmnCB", "Vab = 50 V");
    Click(*frm, "IpModeRd");
    TypeText(*frm, "AreaTxt", "-3.25");
    TypeText(*frm, "LineTxt", "7");
    PressOk(*frm);

    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_EQ(record->Title(), "West");
    EXPECT_EQ(record->StackMin, 8);
    EXPECT_EQ(record->StackMax, 8);
    EXPECT_EQ(record->QMax, 50);
    EXPECT_EQ(record->Time, 250);
    EXPECT_EQ(record->VmnRange, 7);
    EXPECT_EQ(record->Mode, 1);
    EXPECT_FLOAT_EQ(record->Area, -3.25f);
    EXPECT_FLOAT_EQ(record->Line, 7);
}

// Replaces an up-down's number key by key and leaves it with Tab.
void TypeDigits(QWidget& frm, const char* upDownName, const QString& digits) {
    // Selecting all text first lets one Backspace empty the spin box. Each digit is sent as a key
    // press carrying both the key code and the character. The final FocusOut with the Tab reason
    // makes the spin box read what was typed, as leaving the field does. Empty digits send only
    // the erasure, so a test can see what an emptied box turns into.
    auto* upDown = Control<QSpinBox>(frm, upDownName);
    upDown->findChild<QLineEdit*>()->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(upDown, &erase);
    for (QChar digit : digits) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, digit);
        QApplication::sendEvent(upDown, &press);
    }
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(upDown, &leave);
}

struct TTypedNumberCase {
    const char* UpDown;
    const char* Digits;
    const char* Shown;
};

TEST_F(SequenceFrmTest, NumbersTypedBeyondTheirRangeAreClamped) {
    // Per case: StackMin caps 300 at 249, QMax caps 150 at 100, the level count caps 40 at 32, 12
    // stays 12, and an emptied box shows 0 for StackMax and 1 for the level count.
    const TTypedNumberCase cases[] = {
        {"StackMinUD", "300", "249"}, {"QMaxEdnUD", "150", "100"}, {"Depth1UD", "40", "32"},
        {"StackMaxUD", "12", "12"},   {"StackMaxUD", "", "0"},     {"Depth1UD", "", "1"},
    };
    for (const TTypedNumberCase& c : cases) {
        SCOPED_TRACE(c.UpDown);
        auto record = Generated();
        auto frm = Open(*record);
        TypeDigits(*frm, c.UpDown, c.Digits);
        EXPECT_EQ(Control<QSpinBox>(*frm, c.UpDown)->text(), c.Shown);
    }
    // A single dialog checks that the clamped numbers reach the working copy too: StackMin 249 and
    // levels 1 to 32.
    auto record = Generated();
    auto frm = Open(*record);
    TypeDigits(*frm, "StackMinUD", "300");
    TypeDigits(*frm, "Depth1UD", "40");
    EXPECT_EQ(frm->WorkingCopy().StackMin, 249);
    EXPECT_EQ(frm->WorkingCopy().LevelMask[0], LevelRange(1, 32));
}

TEST_F(SequenceFrmTest, ALongNameFromAFileIsKeptWhole) {
    auto record = Generated();
    // 27 characters, three more than the 24 the name edit accepts from typing.
    const std::string longName = "Line 12 west, second roll~~";
    record->SetTitle(longName);
    auto frm = Open(*record);
    PressOk(*frm);
    EXPECT_EQ(record->Title(), longName);

    auto fresh = std::make_unique<TSequence>();
    auto typed = Open(*fresh, true);
    // Only typing is capped at 24 characters; the name read from the file above went through OK
    // whole.
    EXPECT_EQ(Control<QLineEdit>(*typed, "NameEdt")->maxLength(), 24);
}

TEST_F(SequenceFrmTest, TheModeChosenSurvivesALevelDialog) {
    auto record = Generated();
    auto frm = Open(*record);
    Click(*frm, "IpModeRd");
    // The level dialog is dismissed through its BitBtn1; the IP choice made before it must still
    // hold in both the radio button and the working copy.
    WhenModal("EditLevelFrm", [](QWidget* levels) { Click(*levels, "BitBtn1"); });
    Click(*frm, "DepthLevel1Btn");
    EXPECT_TRUE(Control<QRadioButton>(*frm, "IpModeRd")->isChecked());
    EXPECT_EQ(frm->WorkingCopy().Mode, 1);
}

TEST_F(SequenceFrmTest, TabGoesInReadingOrder) {
    auto record = Generated();
    auto frm = Open(*record);
    // Expected tab order of the focusable controls, ending with the help button.
    const std::vector<QString> reading = {
        "NameEdt",     "CableLst",    "ViewCable",      "ArrayLst",        "SpeedButton1",
        "Spacing1Txt", "Depth1Num",   "DepthLevel1Btn", "OtherSpacingBtn", "QMaxEdn",
        "StackMinEdn", "StackMaxEdn", "TimeCB",         "ResistivityRd",   "VmnCB",
        "AreaTxt",     "LineTxt",     "CreateBtn",      "RollAlongBtn",    "MoveAlongBtn",
        "ViewBtn",     "OkBtn",       "CancelBtn",      "BitBtn1"};
    std::vector<QString> tabbed;
    QWidget* widget = Control<QWidget>(*frm, "NameEdt");
    // Walks the focus chain once, round from the name edit back to it. Only widgets that take Tab
    // focus, are visible and enabled, and are among the listed names count, so inner child widgets
    // and hidden controls do not break the comparison.
    do {
        if (widget->focusPolicy() & Qt::TabFocus && widget->isVisibleTo(frm.get()) &&
            widget->isEnabled() &&
            std::find(reading.begin(), reading.end(), widget->objectName()) != reading.end())
            tabbed.push_back(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != Control<QWidget>(*frm, "NameEdt"));
    EXPECT_EQ(tabbed, reading);
}

// ---- messages ---------------------------------------------------------------

TEST_F(SequenceFrmTest, AnUnreadableNumberIsReportedAndTheFieldKeepsItsValue) {
    auto record = Generated();
    auto frm = Open(*record);
    // The other spacing panel is opened first so that the unreadable a can be seen to close it and
    // disable its button.
    Click(*frm, "OtherSpacingBtn");
    // "5,5", "north" and an empty line each raise one message. The shown message kind is "tell",
    // and a, area and line keep their earlier values.
    TypeText(*frm, "Spacing1Txt", "5,5");
    TypeText(*frm, "AreaTxt", "north");
    TypeText(*frm, "LineTxt", "");

    const std::string unreadable = "One of the numeric values is unvalide !!!";
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{unreadable, unreadable, unreadable}));
    EXPECT_EQ(messages.shown[0].Kind, "tell");
    EXPECT_FLOAT_EQ(frm->WorkingCopy().Spacing[0], 5);
    EXPECT_FLOAT_EQ(frm->WorkingCopy().Area, record->Area);
    EXPECT_FLOAT_EQ(frm->WorkingCopy().Line, record->Line);
    EXPECT_FALSE(Shown(*frm, "OtherSpacingGB"));
    EXPECT_FALSE(Enabled(*frm, "OtherSpacingBtn"));
}

TEST_F(SequenceFrmTest, OkWithoutQuadripolesKeepsTheDialogOpen) {
    // A fresh record has no quadripoles; it is opened as an existing record so that OK is
    // reachable.
    auto record = std::make_unique<TSequence>();
    const auto before = std::make_unique<TSequence>(*record);
    auto frm = Open(*record, false);
    PressOk(*frm);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Kind, "error");
    EXPECT_EQ(messages.shown[0].Text, "You must create at least one quadripole");
    EXPECT_EQ(messages.shown[0].Caption, "Sequence");
    EXPECT_TRUE(frm->isVisible());
    // The refused OK writes nothing back and leaves the dialog open.
    EXPECT_TRUE(SameRecord(*record, *before));
}

TEST_F(SequenceFrmTest, GeneratingWithoutACableSetAsksForOne) {
    auto record = std::make_unique<TSequence>();
    auto frm = Open(*record, true);
    TypeText(*frm, "Spacing1Txt", "5");
    // Fails the test if any modal dialog, such as the electrodes-used one, opens during the three
    // clicks.
    TNoDialogExpected guard("a dialog opened without a cable set");
    for (const char* button : {"CreateBtn", "RollAlongBtn", "MoveAlongBtn"}) {
        SCOPED_TRACE(button);
        // Cleared before each button, so exactly one message is expected per click.
        messages.shown.clear();
        Click(*frm, button);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].Kind, "error");
        EXPECT_EQ(messages.shown[0].Text, "Enter a cable set name");
        EXPECT_EQ(messages.shown[0].Caption, " Cable error");
        EXPECT_EQ(frm->WorkingCopy().NbQuadripole, 0);
    }
}

TEST_F(SequenceFrmTest, OkWithoutACableSetStillAcceptsTheQuadripoles) {
    auto record = Generated();
    // A cable name with no file in the folder leaves the cable list with no selection (index -1).
    record->Cable.SetName("Gone"); // its file is no longer in the folder
    auto frm = Open(*record);
    EXPECT_EQ(Control<QComboBox>(*frm, "CableLst")->currentIndex(), -1);
    TypeText(*frm, "NameEdt", "Kept");
    PressOk(*frm);
    // OK still names the missing cable set, then accepts and writes the new title.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Enter a cable set name"});
    EXPECT_EQ(frm->result(), QDialog::Accepted);
    EXPECT_EQ(record->Title(), "Kept");
}

TEST_F(SequenceFrmTest, AnUnreadableCableSetIsNamedAndLeavesTheWorkingCopy) {
    // A .cbl file whose text is not a cable set, so it is listed but cannot be read.
    std::ofstream(folder / "Broken.cbl") << "not a cable set";
    auto record = Generated();
    auto frm = Open(*record);
    Choose(*frm, "CableLst", "Broken");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Kind, "error");
    EXPECT_NE(messages.shown[0].Text.find("Broken.cbl"), std::string::npos)
        << messages.shown[0].Text;
    // The failed read leaves the working copy untouched and OK enabled, so the quadripoles are not
    // treated as out of date.
    EXPECT_TRUE(SameRecord(frm->WorkingCopy(), *record));
    EXPECT_TRUE(Enabled(*frm, "OkBtn"));
}

TEST_F(SequenceFrmTest, ChoosingACableSetResetsTheElectrodesAndShowsItsSegments) {
    auto record = Generated();
    auto frm = Open(*record);
    // Short has 24 nodes from 1, so the electrode count resets to 24 from electrode 1, and entry
    // 30 lies past the line and is absent. The list's tooltip names its single segment.
    Choose(*frm, "CableLst", "Short");
    const TSequence& working = frm->WorkingCopy();
    EXPECT_EQ(working.Cable.Name(), "Short");
    EXPECT_EQ(working.NbElectrode, 24);
    EXPECT_EQ(working.FirstElectrode, 1);
    EXPECT_EQ(working.Electrodes[30].Kind, ekAbsent);
    EXPECT_EQ(TextOf(*frm, "NumberElectrodeSTxt"), "24");
    EXPECT_EQ(Control<QComboBox>(*frm, "CableLst")->toolTip(), "[ S1 --  ]");
}

// ---- geometry rules ---------------------------------------------------------

TEST_F(SequenceFrmTest, TheHeaderLineSelectsDipoleDipole) {
    auto record = Generated();
    // Starting from pole-dipole makes the header line's effect visible: it is expected to land on
    // dipole-dipole.
    record->ArrayType = atPoleDipole;
    auto frm = Open(*record);
    Choose(*frm, "ArrayLst", "------------   2D Resistivity   ---------------");
    EXPECT_EQ(TextOf(*frm, "ArrayLst"), "Dipole dipole");
    EXPECT_EQ(frm->WorkingCopy().ArrayType, atDipoleDipole);
}

struct TSpacingCase {
    const char* Typed;
    float A;
    bool Generates;
};

TEST_F(SequenceFrmTest, OnlyAnAAbove0001OffersGeneration) {
    // 0 and 0.001 do not offer generation and 0.01 does, so the limit lies between them. "-2.5" is
    // read as 2.5, with its sign dropped.
    const TSpacingCase cases[] = {
        {"0", 0, false}, {"0.001", 0.001f, false}, {"-2.5", 2.5f, true}, {"0.01", 0.01f, true}};
    for (const TSpacingCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        auto record = Generated();
        auto frm = Open(*record);
        TypeText(*frm, "Spacing1Txt", c.Typed);
        EXPECT_FLOAT_EQ(frm->WorkingCopy().Spacing[0], c.A);
        for (const char* button : {"CreateBtn", "RollAlongBtn", "MoveAlongBtn", "OtherSpacingBtn"})
            EXPECT_EQ(Enabled(*frm, button), c.Generates) << button;
        EXPECT_EQ(Shown(*frm, "Depth1UD"), c.Generates);
        EXPECT_EQ(Shown(*frm, "DepthLevel1Btn"), c.Generates);
    }
}

// Tab from a freshly typed a must reach the depth level count it brings:
// the controls appear while typing, and a half-typed "-" says nothing yet.
TEST_F(SequenceFrmTest, ATypedABringsItsLevelControlsBeforeTheEditIsLeft) {
    TSequence record;
    auto frm = Open(record, true);
    // setText alone does not emit textEdited, so the signal is emitted by hand to stand for each
    // keystroke.
    auto* edit = frm->findChild<QLineEdit*>("Spacing1Txt");
    // "-" alone must raise no message; "-5" then gives a = 5 and the level controls and Create
    // while the edit still has focus.
    for (const char* typed : {"-", "-5"}) {
        edit->setText(typed);
        emit edit->textEdited(typed);
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FLOAT_EQ(frm->WorkingCopy().Spacing[0], 5);
    EXPECT_TRUE(Shown(*frm, "Depth1UD"));
    EXPECT_TRUE(Enabled(*frm, "CreateBtn"));
}

TEST_F(SequenceFrmTest, SingleLengthArraysDropTheOtherLengths) {
    // Each single-length array clears both other lengths and hides their controls. Going back to
    // pole-dipole brings back only the button, not the cleared lengths.
    for (const char* array : {"Wenner", "Pole pole"}) {
        SCOPED_TRACE(array);
        auto record = WithThreeLengths();
        auto frm = Open(*record);
        ASSERT_TRUE(Shown(*frm, "OtherSpacingGB"));
        Choose(*frm, "ArrayLst", array);

        const TSequence& working = frm->WorkingCopy();
        EXPECT_EQ(working.Spacing[1], 0);
        EXPECT_EQ(working.Spacing[2], 0);
        EXPECT_EQ(working.LevelMask[1], 0u);
        EXPECT_EQ(working.LevelMask[2], 0u);
        EXPECT_FALSE(Control<QCheckBox>(*frm, "DipoleLength2Cb")->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(*frm, "DipoleLength3Cb")->isChecked());
        EXPECT_FALSE(Shown(*frm, "OtherSpacingGB"));
        EXPECT_FALSE(Shown(*frm, "OtherSpacingBtn"));

        Choose(*frm, "ArrayLst", "Pole dipole");
        EXPECT_TRUE(Shown(*frm, "OtherSpacingBtn"));
    }
}

TEST_F(SequenceFrmTest, ASingleLengthRecordOffersNoOtherSpacing) {
    auto record = Generated();
    record->ArrayType = atWenner;
    auto frm = Open(*record);
    EXPECT_FALSE(Shown(*frm, "OtherSpacingBtn"));
}

TEST_F(SequenceFrmTest, TheSecondLengthFollowsAAndStartsAtTheDeepestFirstLevel) {
    // Four first-length levels make level 4 the deepest, the level the second length is expected
    // to start on.
    auto record = Generated(4);
    auto frm = Open(*record);
    Click(*frm, "OtherSpacingBtn");
    // The third length can be ticked only once the second is.
    EXPECT_FALSE(Enabled(*frm, "DipoleLength3Cb"));
    Click(*frm, "DipoleLength2Cb");
    EXPECT_TRUE(Enabled(*frm, "DipoleLength3Cb"));
    EXPECT_FALSE(Enabled(*frm, "DepthLevel2Btn"));
    Choose(*frm, "Spacing2CB", "3 x a");
    EXPECT_FLOAT_EQ(frm->WorkingCopy().Spacing[1], 15);
    // The second length is kept as a multiple: 3 x a gives 15 at a = 5 and 30 once a becomes 10.
    TypeText(*frm, "Spacing1Txt", "10");
    EXPECT_FLOAT_EQ(frm->WorkingCopy().Spacing[1], 30);
    ASSERT_TRUE(Enabled(*frm, "DepthLevel2Btn"));

    std::vector<bool> checked;
    // Reads every row's check state from the level dialog, then closes it through BitBtn1.
    WhenModal("EditLevelFrm", [&checked](QWidget* levels) {
        auto* list = Control<QListWidget>(*levels, "CheckListBox1");
        for (int row = 0; row < list->count(); ++row)
            checked.push_back(list->item(row)->checkState() == Qt::Checked);
        Click(*levels, "BitBtn1");
    });
    Click(*frm, "DepthLevel2Btn");
    ASSERT_GE(checked.size(), 4u);
    EXPECT_EQ(std::count(checked.begin(), checked.end(), true), 1);
    // Row 3 is level 4; the resulting mask 0b1000 holds that level alone, so the count reads 1 and
    // OK waits for a new generation.
    EXPECT_TRUE(checked[3]); // level 4, the deepest of the first length
    EXPECT_EQ(frm->WorkingCopy().LevelMask[1], 0b1000u);
    EXPECT_EQ(TextOf(*frm, "DepthLevel2Txt"), "1");
    EXPECT_FALSE(Enabled(*frm, "OkBtn"));
}

TEST_F(SequenceFrmTest, UncheckingTheSecondLengthClearsTheThird) {
    auto record = WithThreeLengths();
    auto frm = Open(*record);
    // Unticking the second length also clears and disables the third, empties its list choice and
    // its level count.
    Click(*frm, "DipoleLength2Cb");

    const TSequence& working = frm->WorkingCopy();
    EXPECT_EQ(working.Spacing[1], 0);
    EXPECT_EQ(working.Spacing[2], 0);
    EXPECT_EQ(working.LevelMask[2], 0u);
    auto* third = Control<QCheckBox>(*frm, "DipoleLength3Cb");
    EXPECT_FALSE(third->isChecked());
    EXPECT_FALSE(third->isEnabled());
    EXPECT_EQ(Control<QComboBox>(*frm, "Spacing3CB")->currentIndex(), -1);
    EXPECT_EQ(TextOf(*frm, "DepthLevel3Txt"), "");
}

TEST_F(SequenceFrmTest, HelpOpensTheDialogsTopicAndTheArrayTypes) {
    auto record = Generated();
    auto frm = Open(*record);
    // The array help button asks for topic 500 and the dialog's help for 1000, recorded in click
    // order by the fixture's callback.
    Click(*frm, "SpeedButton1");
    Click(*frm, "BitBtn1");
    EXPECT_EQ(topics, (std::vector<int>{500, 1000}));
}

TEST_F(SequenceFrmTest, TheCableSetAndChartWindowsShowTheWorkingCopy) {
    auto record = Generated();
    // Set before opening, so the dialog's context carries the resistivity of 30 that the chart is
    // expected to report.
    site.Resistivity = 30;
    auto frm = Open(*record);
    // The cable window must show the working copy's new cable set, Short, not the record's Line48.
    Choose(*frm, "CableLst", "Short");
    QString cableShown;
    WhenModal("CableFrm", [&cableShown](QWidget* cable) {
        cableShown = TextOf(*cable, "CableEdt");
        Click(*cable, "CloseBtn");
    });
    Click(*frm, "ViewCable");
    EXPECT_EQ(cableShown, "Short");

    // Back to Line48 and generated, so View is enabled and opens the chart.
    Choose(*frm, "CableLst", "Line48");
    PressGenerate(*frm, "CreateBtn");
    bool chartShown = false;
    float siteShown = 0;
    WhenModal("CreateSequenceFrm", [&](QWidget* chart) {
        chartShown = true;
        siteShown = chart->findChild<TGraphReportFrame*>()->Site().Resistivity;
        chart->close();
    });
    Click(*frm, "ViewBtn");
    EXPECT_TRUE(chartShown);
    EXPECT_EQ(siteShown, 30.0f) << "the signal view judges the readings on the window's site";
}

// ---- generation -------------------------------------------------------------

TEST_F(SequenceFrmTest, CreateMakesWhatTheCoreMakes) {
    auto record = std::make_unique<TSequence>();
    auto frm = Open(*record, true);
    // FillParameters sets the cable set, the array, a and the level count in the dialog, matching
    // what Generated(6) builds directly.
    FillParameters(*frm, "Line48", "Dipole dipole", "5", 6);
    PressGenerate(*frm, "CreateBtn");
    EXPECT_TRUE(Enabled(*frm, "OkBtn"));
    EXPECT_TRUE(Enabled(*frm, "ViewBtn"));
    PressOk(*frm);

    ASSERT_EQ(frm->result(), QDialog::Accepted);
    const auto expected = Generated(6);
    ASSERT_GT(expected->NbQuadripole, 0);
    EXPECT_EQ(record->NbQuadripole, expected->NbQuadripole);
    // The dialog's result must match the core's byte for byte, so the dialog adds nothing the core
    // does not.
    EXPECT_TRUE(SameRecord(*record, *expected));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SequenceFrmTest, CancellingTheElectrodesUsedGeneratesNothing) {
    auto record = Generated();
    auto frm = Open(*record);
    // Cancelling the electrodes-used dialog keeps the old quadripoles. The parameters were already
    // collected, so OK stays disabled.
    WhenModal("FirstLastNodeFrm", [](QWidget* dialog) { Click(*dialog, "CancelBtn"); });
    Click(*frm, "CreateBtn");
    EXPECT_EQ(frm->WorkingCopy().NbQuadripole, record->NbQuadripole);
    // The parameters were collected: OK waits for the next generation.
    EXPECT_FALSE(Enabled(*frm, "OkBtn"));
}

TEST_F(SequenceFrmTest, AFullQuadripoleTableIsReported) {
    TCable longLine("Long");
    // 1000 nodes one unit apart with a = 1 and 32 levels make more quadripoles than the table
    // holds.
    longLine.Append(MakeSegment("S1", 1, 1000, 1));
    ASSERT_TRUE(WriteCableFile(folder / "Long.cbl", longLine));
    auto record = std::make_unique<TSequence>();
    auto frm = Open(*record, true);
    FillParameters(*frm, "Long", "Dipole dipole", "1", 32);
    PressGenerate(*frm, "CreateBtn");
    // The table fills to kMaxQuadripoles and the rest is reported, not left out silently.
    EXPECT_EQ(frm->WorkingCopy().NbQuadripole, kMaxQuadripoles);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The quadripole table is full (16000 "
                                                         "quadripoles): the rest of the line was "
                                                         "not generated"});
}

struct TContinuationCase {
    const char* Button;
    TElectrodesUsedMode Mode;
    const char* X;
};

TEST_F(SequenceFrmTest, RollAlongAndMoveAlongMakeWhatTheCoreMakes) {
    // Roll along needs no X; move along types 500.
    const TContinuationCase cases[] = {
        {"RollAlongBtn", emRollAlong, ""},
        {"MoveAlongBtn", emMoveAlong, "500"},
    };
    for (const TContinuationCase& c : cases) {
        SCOPED_TRACE(c.Button);
        auto record = std::make_unique<TSequence>();
        auto frm = Open(*record, true);
        FillParameters(*frm, "Line48", "Dipole dipole", "5", 3);
        // The electrodes-used dialog is answered by choosing the earlier sequence by its name
        // kPrevious and typing the case's X.
        PressGenerate(*frm, c.Button, {std::nullopt, kPrevious, c.X});
        PressOk(*frm);

        ASSERT_EQ(frm->result(), QDialog::Accepted);
        // Built from the same parameters, continuing the fixture's earlier sequence set.At(0) in
        // the same mode with the same X.
        const auto expected =
            CoreGenerated(Parameters(kLine48, atDipoleDipole, 5, 3), c.Mode, &set.At(0), c.X);
        ASSERT_GT(expected->NbQuadripole, 0);
        EXPECT_EQ(record->NbQuadripole, expected->NbQuadripole);
        EXPECT_TRUE(SameRecord(*record, *expected));
    }
}

// ---- what OK keeps -----------------------------------------------------------

// The second and third lengths of a record as multiples of a, made as the
// dialog and the command line make them or, as older records hold them, as
// float products.
void SetLengths(TSequence& s, int second, int third, bool floatProduct) {
    // DipoleLength is the way the dialog and the command line make a length; the plain float
    // product m x a is the form older records hold. The level masks match WithThreeLengths.
    const auto make = [&](int m) {
        return floatProduct ? float(m) * s.Spacing[0] : DipoleLength(m, s.Spacing[0]);
    };
    s.Spacing[1] = make(second);
    s.LevelMask[1] = LevelRange(2, 3);
    s.Spacing[2] = make(third);
    s.LevelMask[2] = LevelRange(1, 5);
}

TEST_F(SequenceFrmTest, OkKeepsFractionalSpacingsByteForByte) {
    // Generated with four levels; each combination copies it and changes only a and the two
    // lengths.
    const auto made = Generated(4);
    // Every a of tenths up to 5 and two finer ones; for the a values met in
    // the field also the float products older versions stored.
    std::vector<std::pair<float, bool>> spacings = {{0.125f, false}, {0.0625f, false}};
    // std::stof parses the decimal text, so each a is the float nearest to that many tenths, not
    // the float product tenths x 0.1f.
    for (int tenths = 1; tenths <= 50; ++tenths)
        spacings.emplace_back(std::stof(std::to_string(tenths) + "e-1"), false);
    for (float a : {0.3f, 0.7f, 0.9f, 1.8f, 2.7f, 3.1f, 4.9f})
        spacings.emplace_back(a, true);
    // Second and third multiples that together take every line of both lists.
    const std::pair<int, int> lengths[] = {{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {6, 8}, {6, 9}};
    for (auto [a, floatProduct] : spacings)
        for (auto [second, third] : lengths) {
            SCOPED_TRACE(testing::Message() << "a " << a << ", " << second << " x a, " << third
                                            << " x a" << (floatProduct ? " (float products)" : ""));
            auto record = std::make_unique<TSequence>(*made);
            record->Spacing[0] = a;
            SetLengths(*record, second, third, floatProduct);
            const auto before = std::make_unique<TSequence>(*record);
            auto frm = Open(*record);
            // The list must recognise the stored length as its multiple even when it was stored as
            // a float product; OK must then write back every byte unchanged.
            ASSERT_EQ(TextOf(*frm, "Spacing2CB"), QString("%1 x a").arg(second));
            ASSERT_EQ(TextOf(*frm, "Spacing3CB"), QString("%1 x a").arg(third));
            PressOk(*frm);
            ASSERT_EQ(frm->result(), QDialog::Accepted);
            ASSERT_TRUE(SameRecord(*record, *before));
        }
}

struct TKeptRecordCase {
    const char* Name;
    std::function<void(TSequence&)> Make;
    const char* ArrayLine; // as the list shows it
};

// Records the dialog shows only in part: OK leaves what it does not show.
TEST_F(SequenceFrmTest, OkKeepsWhatTheDialogCannotShow) {
    const TKeptRecordCase cases[] = {
        {"an a of three decimals", [](TSequence& s) { s.Spacing[0] = 0.125f; }, "Dipole dipole"},
        // the counts of a grid on the electrodes of a line
        {"a grid", [](TSequence& s) { s.GridLineX = 3, s.GridLineY = 2; }, "3D Dipole dipole"},
        {"imported",
         [](TSequence& s) {
             // An imported record, shown with no array type, keeps lengths and masks that the
             // dialog has no controls for.
             s.ArrayType = atNone;
             s.Spacing[0] = 0.125f;
             s.Spacing[1] = 0.375f;
             s.LevelMask[1] = 0b110;
         },
         ""},
        {"optimised",
         [](TSequence& s) {
             s.ArrayType = atOptimised;
             // Levels 1, 3 and 6 of an optimised record.
             s.LevelMask[0] = 0b100101;
         },
         ""},
    };
    for (const TKeptRecordCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto record = Generated();
        c.Make(*record);
        const auto before = std::make_unique<TSequence>(*record);
        auto frm = Open(*record);
        EXPECT_EQ(TextOf(*frm, "ArrayLst"), c.ArrayLine);
        // a is shown as the shortest decimal that reads back to the stored float, so 0.125 shows
        // whole.
        EXPECT_EQ(TextOf(*frm, "Spacing1Txt"),
                  QString::fromStdString(ShortestDecimal(before->Spacing[0])));
        TypeText(*frm, "NameEdt", "Renamed");
        // The new name is the only change expected, so the snapshot takes it too before the two
        // records are compared.
        before->SetTitle("Renamed");
        PressOk(*frm);
        ASSERT_EQ(frm->result(), QDialog::Accepted);
        EXPECT_TRUE(SameRecord(*record, *before));
    }
}

TEST_F(SequenceFrmTest, ATypedAReplacesTheStoredOne) {
    auto record = WithThreeLengths();
    record->Spacing[0] = 0.125f;
    // Lengths made from a = 0.125 the way the dialog makes them.
    record->Spacing[1] = DipoleLength(3, 0.125f);
    record->Spacing[2] = DipoleLength(4, 0.125f);
    auto frm = Open(*record);
    EXPECT_EQ(TextOf(*frm, "Spacing1Txt"), "0.125");
    // A typed a replaces the stored one, and both lengths are remade from it with the same
    // multiples 3 and 4.
    TypeText(*frm, "Spacing1Txt", "0.13");
    EXPECT_EQ(frm->WorkingCopy().Spacing[0], 0.13f);
    EXPECT_EQ(frm->WorkingCopy().Spacing[1], DipoleLength(3, 0.13f));
    EXPECT_EQ(frm->WorkingCopy().Spacing[2], DipoleLength(4, 0.13f));
}

// ---- what Create says -------------------------------------------------------

struct TWarningCase {
    const char* A;
    const char* Warning; // empty: none shown
};

TEST_F(SequenceFrmTest, AnAOffTheNodesIsWarnedAboutBeforeCreate) {
    // 5 and 10 are whole multiples of S1's node spacing of 5 and give no warning. 0.9 falls back
    // to every node, 5 apart; 7 uses every 2nd node, 10 apart.
    const TWarningCase cases[] = {
        {"5", ""},
        {"10", ""},
        {"0.9", "Warning: a = 0.9 is not a whole multiple of the node spacing 5 of segment S1: "
                "the electrodes used are every node, 5 apart on the ground, while the file places "
                "them 0.9 apart"},
        {"7", "Warning: a = 7 is not a whole multiple of the node spacing 5 of segment S1: the "
              "electrodes used are every 2nd node, 10 apart on the ground, while the file places "
              "them 7 apart"},
    };
    for (const TWarningCase& c : cases) {
        SCOPED_TRACE(c.A);
        TSequence record;
        auto frm = Open(record, true);
        FillParameters(*frm, "Line48", "Dipole dipole", c.A, 3);
        EXPECT_EQ(TextOf(*frm, "SpacingWarningLbl"), c.Warning);
        // The warning appears in its label only when there is text, never as a message box.
        EXPECT_EQ(Shown(*frm, "SpacingWarningLbl"), *c.Warning != 0);
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(SequenceFrmTest, AGenerationThatMakesNothingSaysWhy) {
    TSequence record;
    auto frm = Open(record, true);
    FillParameters(*frm, "Short", "Dipole dipole", "5", 1);
    // Picking level 30 alone through the level dialog replaces the count of 1 set by
    // FillParameters.
    WhenModal("EditLevelFrm", PickLevels({30}));
    Click(*frm, "DepthLevel1Btn");
    PressGenerate(*frm, "CreateBtn");
    EXPECT_EQ(frm->WorkingCopy().NbQuadripole, 0);
    // An empty generation must say why instead of finishing silently.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"No quadripole was made: no quadripole "
                                                         "fits on the line with these parameters"});
}

TEST_F(SequenceFrmTest, ATickedLengthIsMadeWithoutVisitingItsLevels) {
    TSequence record;
    auto frm = Open(record, true);
    FillParameters(*frm, "Line48", "Dipole dipole", "5", 4);
    Click(*frm, "OtherSpacingBtn");
    Click(*frm, "DipoleLength2Cb");
    {
        // Scoped so that the guard stops watching before the later PressGenerate, whose modal
        // dialogs are expected.
        TNoDialogExpected guard("Create went on without a second length");
        Click(*frm, "CreateBtn");
    }
    // A ticked second length with no length chosen stops Create with this message, and nothing is
    // generated.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Choose the second length in its list, "
                                                         "or untick \"Second length\""});
    EXPECT_EQ(frm->WorkingCopy().NbQuadripole, 0);

    messages.shown.clear();
    Choose(*frm, "Spacing2CB", "3 x a");
    // Choosing 3 x a fills the level count with 1, the deepest first-length level, without the
    // level dialog being opened.
    EXPECT_EQ(TextOf(*frm, "DepthLevel2Txt"), "1");
    PressGenerate(*frm, "CreateBtn");
    EXPECT_TRUE(messages.shown.empty());

    auto expected = Parameters(kLine48, atDipoleDipole, 5, 4);
    expected->Spacing[1] = 15;
    // With four first-length levels, the deepest is level 4.
    expected->LevelMask[1] = 0b1000; // the deepest level of the first length
    expected = CoreGenerated(std::move(expected));
    EXPECT_TRUE(SameRecord(frm->WorkingCopy(), *expected));
    // At least one quadripole must come from the second length, index 1, so the ticked length was
    // really used.
    const TQuadripole* end = frm->WorkingCopy().Quadripoles + frm->WorkingCopy().NbQuadripole;
    EXPECT_TRUE(std::any_of(frm->WorkingCopy().Quadripoles, end,
                            [](const TQuadripole& q) { return q.SpacingIndex == 1; }));
}

// ---- the look while typing --------------------------------------------------

TEST_F(SequenceFrmTest, TypingAKeepsTheOtherLengthsInViewAndTheDialogFitsWhatItShows) {
    auto record = WithThreeLengths();
    auto frm = Open(*record);
    ASSERT_TRUE(Shown(*frm, "OtherSpacingGB"));
    auto* edit = Control<QLineEdit>(*frm, "Spacing1Txt");
    // Half-typed texts such as "" and "0." must not hide the other lengths or the level count
    // while typing.
    for (const char* typed : {"", "0", "0.", "0.9"}) {
        SCOPED_TRACE(typed);
        edit->setText(typed);
        emit edit->textEdited(typed);
        EXPECT_TRUE(Shown(*frm, "OtherSpacingGB"));
        EXPECT_TRUE(Shown(*frm, "Depth1UD"));
    }
    // The final 0.9 remakes the second length as 3 x 0.9 through DipoleLength, and the quadripole
    // count is greyed as out of date.
    EXPECT_EQ(frm->WorkingCopy().Spacing[1], DipoleLength(3, 0.9f));
    EXPECT_FALSE(Enabled(*frm, "NbQuadripoleLbl"));

    // Closing the other lengths gives their room back.
    const auto settle = [] {
        // Posted layout requests are processed in a few rounds, since a layout that settles can
        // post further requests to its parents.
        for (int round = 0; round < 4; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    settle();
    const int open = frm->height();
    Click(*frm, "SpeedButton6");
    settle();
    // After the other lengths are closed and the layout settles, the dialog is expected to shrink
    // to its own size hint.
    EXPECT_LT(frm->height(), open);
    EXPECT_EQ(frm->height(), frm->sizeHint().height());
}

} // namespace
