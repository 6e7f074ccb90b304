// The main roads of the sequence maker through its real windows: the set
// box, the sequence parameters dialog, the electrodes-used dialog and the
// set files, each modal dialog answered by the test as a user would.

#include "cable/cable_files.h"
#include "dialogs/graph_report_frame.h"
#include "files/sequence_file.h"
#include "gui/settings_fixture.h"
#include "shell/main_frm.h"
#include "support/modal.h"
#include "support/scripted_messages.h"
#include "support/segments.h"
#include "support/sequence_frm_driver.h"
#include "support/temp_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QListWidget>
#include <QProcess>
#include <QToolButton>
#include <algorithm>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The cable both roads share: the dialog picks it by the name Line48 and the command line reads it
// from Line48.cbl, so both sequences start from the same two segments.
TCable Line48() {
    TCable cable("Line48");
    cable.Append(MakeSegment("S1", 1, 24, 5));
    cable.Append(MakeSegment("S2", 25, 48, 5));
    return cable;
}

// Equal only when all sizeof(TSequence) bytes match, so any field the window sets differently from
// the command line fails the test, title included.
bool SameBytes(const TSequence& a, const TSequence& b) {
    return std::memcmp(&a, &b, sizeof(TSequence)) == 0;
}

// What a user does in the sequence dialog: a name, the parameters, one of
// the three ways of producing quadripoles, then OK.
struct TDialogAnswer {
    QString Name;
    const char* Button = "CreateBtn";
    // What PressGenerate answers in the electrodes-used dialog; left empty when only CreateBtn is
    // pressed.
    TElectrodesAnswer Electrodes;
};

class SequenceRoad : public ::testing::Test {
protected:
    // Both cable files are written under home/Cable before the main window is made over the same
    // home folder.
    SequenceRoad() {
        EXPECT_TRUE(WriteCableFile(cableFolder() / "Line48.cbl", Line48()));
        TCable shortCable("Short");
        shortCable.Append(MakeSegment("S1", 1, 24, 5));
        EXPECT_TRUE(WriteCableFile(cableFolder() / "Short.cbl", shortCable));

        TMainFrmServices services;
        services.Messages = &messages;
        services.UsbDevicePresent = [] { return false; };
        services.ShowHelpTopic = [](QWidget*, int) {};
        // Each folder request takes the next path queued in chosenFolders; with the queue empty it
        // returns an empty path, so a test must queue a folder before every Save as or Open it
        // wants to succeed.
        services.ChooseSetFolder = [this](QWidget*, const fs::path&, TSetFolderChoice) {
            if (chosenFolders.empty()) return fs::path();
            const fs::path chosen = chosenFolders.front();
            chosenFolders.pop_front();
            return chosen;
        };
        window = std::make_unique<TMainFrm>(temp / "home", std::vector<std::string>{}, services);
        window->show();
    }

    // Creates the folder on every call, so WriteCableFile always has somewhere to write; an
    // existing folder is left as it is.
    fs::path cableFolder() const {
        fs::create_directories(temp / "home" / "Cable");
        return temp / "home" / "Cable";
    }
    fs::path sequenceFolder() const { return temp / "home" / "Sequence"; }

    // Presses a set box button and plays the user in the dialog it opens.
    void InDialog(const char* button, const TDialogAnswer& answer) {
        // The handler is registered before the click, since the dialog runs modally inside click()
        // and can only be answered from within that call.
        WhenModal("SequenceFrm", [answer](QWidget* modal) {
            auto& frm = *static_cast<TSequenceFrm*>(modal);
            TypeText(frm, "NameEdt", answer.Name);
            // Fixed parameters matching the command line's shared arguments: cable Line48,
            // dipole-dipole (--array dd), spacing 5 and 6 levels (--levels 1-6).
            FillParameters(frm, "Line48", "Dipole dipole", "5", 6);
            PressGenerate(frm, answer.Button, answer.Electrodes);
            PressOk(frm);
        });
        window->findChild<QToolButton*>(button)->click();
    }
    void Select(int line) { List().setCurrentRow(line); }
    void Trigger(const char* action) { window->findChild<QAction*>(action)->trigger(); }
    QListWidget& List() { return *window->findChild<QListWidget*>("SequenceListBox"); }
    // Reads the set box texts top to bottom, so the tests can check both the names and their
    // order.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (int i = 0; i < List().count(); ++i)
            lines.push_back(List().item(i)->text().toStdString());
        return lines;
    }
    // Counts the points the chart's model holds for the shown sequence; the tests compare it with
    // NbQuadripole, one point per quadripole.
    int ChartPoints() {
        return window->findChild<TGraphReportFrame*>("TGraphReportFrame1")->Model().PointCount();
    }

    // The command line's sequence for the same parameters, read back.
    std::unique_ptr<TSequence> FromCommandLine(const QStringList& extra) {
        // Every call writes the same temp/cli.sqx and its .txt report, so each result is read back
        // before the next call overwrites it.
        const QString out = QString::fromStdString((temp / "cli.sqx").string());
        QStringList arguments = {"generate",
                                 "--cable",
                                 QString::fromStdString((cableFolder() / "Line48.cbl").string()),
                                 "--array",
                                 "dd",
                                 "--spacing",
                                 "5",
                                 "--levels",
                                 "1-6",
                                 "--sqx",
                                 out,
                                 "--out",
                                 out + ".txt",
                                 "--quiet"};
        QProcess cli;
        // The extra arguments come after the shared ones; the fractional test repeats --spacing
        // and --levels there.
        cli.start(ORDANIX_CLI_PATH, arguments + extra);
        EXPECT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        // The record is read back and returned even when the run failed, so the caller's byte
        // comparison fails rather than the test stopping here.
        auto s = std::make_unique<TSequence>();
        EXPECT_TRUE(ReadSequenceFile(temp / "cli.sqx", *s));
        return s;
    }

    TTempFolder temp;
    TSettingsFolder settingsFolder{temp / "config"};
    TScriptedMessages messages;
    std::deque<fs::path> chosenFolders;
    // Declared last so it is destroyed first, while messages, the settings folder and the
    // temporary folders it uses still exist.
    std::unique_ptr<TMainFrm> window;
};

TEST_F(SequenceRoad, ANewSequenceIsSavedAndOpensAgainByteForByte) {
    InDialog("NewSeqBtn", {"Line1", "CreateBtn", {}});

    ASSERT_EQ(window->Set().Count(), 1);
    const TSequence& made = window->Set().At(0);
    // The command line's sequence for the same parameters; SameBytes needs the titles equal too,
    // hence --name Line1.
    const auto expected = FromCommandLine({"--name", "Line1"});
    EXPECT_GT(made.NbQuadripole, 0);
    EXPECT_TRUE(SameBytes(made, *expected));
    EXPECT_EQ(ChartPoints(), made.NbQuadripole);
    EXPECT_TRUE(window->Set().Modified);

    const fs::path saved = sequenceFolder() / "Line survey";
    chosenFolders = {saved};
    Trigger("Saveas1");
    EXPECT_FALSE(window->Set().Modified);
    // made refers into the set, which NewSeq empties, so the record is copied first to compare
    // after reopening.
    auto before = std::make_unique<TSequence>(made);

    Trigger("NewSeq");
    EXPECT_EQ(window->Set().Count(), 0);
    EXPECT_TRUE(Lines().empty());

    chosenFolders = {saved};
    Trigger("OpenSeq");
    ASSERT_EQ(window->Set().Count(), 1);
    EXPECT_TRUE(SameBytes(window->Set().At(0), *before));
    EXPECT_EQ(Lines(), std::vector<std::string>{"Line1"});
    EXPECT_EQ(ChartPoints(), before->NbQuadripole);
    // The streamed text is evaluated only on failure, so front() is read only when messages exist.
    EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
}

struct TContinuationCase {
    const char* Button;
    TElectrodesAnswer Electrodes;
    QStringList CommandLine; // besides the shared parameters and the previous file
};

TEST_F(SequenceRoad, RollAlongAndMoveAlongMakeWhatTheCommandLineMakes) {
    // Line1 is saved into Road first so both continuations can name Road/Line1.sqx as the previous
    // file.
    InDialog("NewSeqBtn", {"Line1", "CreateBtn", {}});
    chosenFolders = {sequenceFolder() / "Road"};
    Trigger("Saveas1");
    const QString previous =
        QString::fromStdString((sequenceFolder() / "Road" / "Line1.sqx").string());

    // Roll-along answers the electrodes dialog with 38 and the command line with --first 38;
    // move-along gives 500 for x and --x 500.
    const TContinuationCase cases[] = {
        {"RollAlongBtn", {38, "Line1", ""}, {"--roll-along", previous, "--first", "38"}},
        {"MoveAlongBtn", {std::nullopt, "Line1", "500"}, {"--move-along", previous, "--x", "500"}},
    };
    for (const TContinuationCase& c : cases) {
        SCOPED_TRACE(c.Button);
        Select(0);
        InDialog("NewSeqBtn", {"Line2", c.Button, c.Electrodes});

        ASSERT_EQ(window->Set().Count(), 2);
        const TSequence& next = window->Set().At(1);
        EXPECT_EQ(next.Title(), "Line2");
        EXPECT_GT(next.NbQuadripole, 0);
        EXPECT_TRUE(
            SameBytes(next, *FromCommandLine(c.CommandLine + QStringList{"--name", "Line2"})));

        // Line2 is deleted so the next case again finds Line1 alone and its own result at index 1.
        Select(1);
        window->findChild<QToolButton*>("DeleteSeqBtn")->click();
    }
}

// a = 0.9 with a second length of 3 x a: the window makes the length as the
// command line reads --spacing 0.9,2.7, so both make the same quadripoles.
TEST_F(SequenceRoad, FractionalSpacingsMakeWhatTheCommandLineMakes) {
    WhenModal("SequenceFrm", [](QWidget* modal) {
        auto& frm = *static_cast<TSequenceFrm*>(modal);
        TypeText(frm, "NameEdt", "Line1");
        FillParameters(frm, "Line48", "Dipole dipole", "0.9", 6);
        Control<QPushButton>(frm, "OtherSpacingBtn")->click();
        Control<QAbstractButton>(frm, "DipoleLength2Cb")->click();
        // The second spacing is set to 3 x a, which with a = 0.9 gives 2.7, the value checked
        // below in Spacing[1].
        Choose(frm, "Spacing2CB", "3 x a");
        // Registered inside the outer handler and before DepthLevel2Btn is clicked, as the level
        // dialog opens modally over the sequence dialog.
        WhenModal("EditLevelFrm", PickLevels({6, 8, 10, 12}));
        Control<QPushButton>(frm, "DepthLevel2Btn")->click();
        PressGenerate(frm, "CreateBtn");
        PressOk(frm);
    });
    window->findChild<QToolButton*>("NewSeqBtn")->click();

    ASSERT_EQ(window->Set().Count(), 1);
    const TSequence& made = window->Set().At(0);
    const auto expected =
        FromCommandLine({"--name", "Line1", "--spacing", "0.9,2.7", "--levels", "1-6/6,8,10,12"});
    EXPECT_EQ(made.NbQuadripole, expected->NbQuadripole);
    EXPECT_TRUE(SameBytes(made, *expected));
    // Exact float equality: the window must reach the same float for 3 x 0.9 that the command line
    // parses from 2.7.
    EXPECT_EQ(made.Spacing[1], 2.7f);
    EXPECT_EQ(made.LevelMask[1], expected->LevelMask[1]);
    // At least one quadripole must use the second spacing, index 1, so the second set of levels
    // took effect.
    const TQuadripole* end = made.Quadripoles + made.NbQuadripole;
    EXPECT_TRUE(std::any_of(made.Quadripoles, end,
                            [](const TQuadripole& q) { return q.SpacingIndex == 1; }));
    EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
}

TEST_F(SequenceRoad, NamesStayUniqueThroughNewAndModify) {
    InDialog("NewSeqBtn", {"Seq1", "CreateBtn", {}});
    for (int copy = 0; copy < 2; ++copy) {
        Select(0);
        // The dialog opens on the copy already named apart from Seq1.
        WhenModal("SequenceFrm", [](QWidget* modal) {
            auto& frm = *static_cast<TSequenceFrm*>(modal);
            PressGenerate(frm, "CreateBtn");
            PressOk(frm);
        });
        window->findChild<QToolButton*>("NewSeqBtn")->click();
    }
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Seq1", "Seq1~", "Seq1~~"}));

    // Only the letter case changes: the name meets its own line and moves on.
    WhenModal("SequenceFrm", [](QWidget* modal) {
        auto& frm = *static_cast<TSequenceFrm*>(modal);
        TypeText(frm, "NameEdt", "SEQ1~~");
        PressOk(frm);
    });
    Select(2);
    window->findChild<QToolButton*>("ModifySeqBtn")->click();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Seq1", "Seq1~", "SEQ1~~~"}));
    EXPECT_EQ(window->Set().At(2).Title(), "SEQ1~~~");
}

} // namespace
