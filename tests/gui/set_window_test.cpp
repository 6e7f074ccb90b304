/*
 * Drives the main window's set box, sequence bar, chart and set files through the SetWindow
 * fixture, which builds TMainFrm with injected services. Unless realDialog is set, a fake sequence
 * dialog logs each call and runs the test's dialog function; the folder and file choosers answer
 * from chosenFolders and importFile, and messages are scripted. Each test sets those answers
 * before the click or menu action that asks for them, then checks list lines, bar labels, the
 * Modified flag, messages and files on disk. MakeLine supplies a small generated record and
 * SameBytes compares whole records. The two SetChoosers tests open the real choosers and answer
 * them from a zero-delay timer.
 */
#include "chart/chart_key.h"
#include "dialogs/edit_sequence_frm.h"
#include "dialogs/graph_report_frame.h"
#include "files/exports.h"
#include "files/legacy_sequence.h"
#include "files/sequence_file.h"
#include "gui/settings_fixture.h"
#include "model/generation.h"
#include "model/levels.h"
#include "planning/reciprocal.h"
#include "shell/main_frm.h"
#include "shell/set_choosers.h"
#include "support/file_contents.h"
#include "support/modal.h"
#include "support/scripted_messages.h"
#include "support/segments.h"
#include "support/temp_folder.h"
#include "support/three_d_survey.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A short dipole-dipole line with its quadripoles.
void MakeLine(TSequence& s, const std::string& name, float spacing = 2.5f) {
    // The cable's segment uses the same spacing as the sequence, and levels 1 to 3 are chosen, so
    // the record has quadripoles before the window sees it.
    TCable cable("Cable12");
    cable.Append(MakeSegment("S1", 1, 12, spacing));
    s.ChooseCableSet(cable);
    s.ArrayType = atDipoleDipole;
    s.Spacing[0] = spacing;
    s.LevelMask[0] = LevelRange(1, 3);
    s.SetTitle(name);
    GenerateQuadripoles(s, false);
}

// Compares all sizeof(TSequence) bytes, so title, parameters and quadripoles must all match.
bool SameBytes(const TSequence& a, const TSequence& b) {
    return std::memcmp(&a, &b, sizeof(TSequence)) == 0;
}

// The main window on a fresh data folder, with the sequence dialog and the
// choosers replaced by fakes that record how they were asked.
class SetWindow : public ::testing::Test {
protected:
    // Builds a fresh window on each call; the services are wired to the fixture's fields, so a
    // test sets dialog, chosenFolders or importFile before the click that asks for them.
    std::unique_ptr<TMainFrm> Open(std::vector<std::string> arguments = {}) {
        TMainFrmServices services;
        services.Messages = &messages;
        services.UsbDevicePresent = [] { return false; };
        // realDialog must be set before Open: only then is EditSequence left unset and the real
        // SequenceFrm opens.
        if (!realDialog)
            services.EditSequence = [this](QWidget*, TSequence& s, bool isNew, bool editable,
                                           const TSequenceSet&) {
                // The title is logged before dialog runs, so each entry holds the name the window
                // proposed, not what the fake typed; the fake's return value is what the window
                // takes as OK or Cancel.
                dialogs.push_back({s.Title(), isNew, editable});
                return dialog(s);
            };
        // Each request is logged with its start and kind; an empty queue answers with an empty
        // path, which the window treats as cancelled.
        services.ChooseSetFolder = [this](QWidget*, const fs::path& start,
                                          TSetFolderChoice choice) {
            folderRequests.push_back({start, choice});
            if (chosenFolders.empty()) return fs::path();
            const fs::path chosen = chosenFolders.front();
            chosenFolders.pop_front();
            return chosen;
        };
        // Only the start folder is recorded; the answer is importFile, an empty path until a test
        // sets it.
        services.ChooseSequenceFile = [this](QWidget*, const fs::path& start) {
            importStarts.push_back(start);
            return importFile;
        };
        auto window = std::make_unique<TMainFrm>(temp / "home", std::move(arguments), services);
        // The fixed size matters to the axis-title test, whose chart must read whole in this
        // window.
        window->resize(800, 619);
        return window;
    }

    // A missing widget fails the test with its object name, and nullptr is returned.
    template <typename T = QWidget> static T* Find(TMainFrm& window, const char* name) {
        T* found = window.findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static void Click(TMainFrm& window, const char* name) {
        Find<QToolButton>(window, name)->click();
    }
    static void Trigger(TMainFrm& window, const char* name) {
        Find<QAction>(window, name)->trigger();
    }
    static QString Shown(TMainFrm& window, const char* label) {
        return Find<QLabel>(window, label)->text();
    }
    static QListWidget& List(TMainFrm& window) {
        return *Find<QListWidget>(window, "SequenceListBox");
    }
    static std::vector<std::string> Lines(TMainFrm& window) {
        std::vector<std::string> lines;
        for (int i = 0; i < List(window).count(); ++i)
            lines.push_back(List(window).item(i)->text().toStdString());
        return lines;
    }
    static int ChartPoints(TMainFrm& window) {
        return Find<TGraphReportFrame>(window, "TGraphReportFrame1")->Model().PointCount();
    }

    // New through the set box, the dialog naming the record and filling it.
    void AddLine(TMainFrm& window, const std::string& name, float spacing = 2.5f) {
        dialog = [name, spacing](TSequence& s) {
            MakeLine(s, name, spacing);
            return true;
        };
        List(window).clearSelection();
        Click(window, "NewSeqBtn");
    }

    const fs::path sequenceFolder() const { return temp / "home" / "Sequence"; }

    TTempFolder temp;
    TSettingsFolder settingsFolder{temp / "config"};
    TScriptedMessages messages;
    struct TDialog {
        std::string Name; // as the dialog received it
        bool IsNew;
        bool Editable;
    };
    std::vector<TDialog> dialogs;
    // Default dialog: accepts the record as handed over.
    std::function<bool(TSequence&)> dialog = [](TSequence&) { return true; };
    bool realDialog = false;
    struct TFolderRequest {
        fs::path Start;
        TSetFolderChoice Choice;
    };
    std::vector<TFolderRequest> folderRequests;
    std::deque<fs::path> chosenFolders;
    // Start folders of the import chooser, one per ImportSeqBtn click.
    std::vector<fs::path> importStarts;
    fs::path importFile;
};

TEST_F(SetWindow, NewCopiesTheSelectedSequenceUnderAUniqueNameAndCancelAddsNothing) {
    auto window = Open();
    AddLine(*window, "Seq1");
    ASSERT_EQ(Lines(*window), std::vector<std::string>{"Seq1"});
    EXPECT_TRUE(window->Set().Modified);
    // Cleared so the checks below show that the copies themselves mark the set modified.
    window->SetModified(false);

    // From the selected Seq1: the dialog opens on a copy already renamed.
    dialog = [](TSequence&) { return true; };
    for (int copy = 0; copy < 2; ++copy) {
        List(*window).setCurrentRow(0);
        Click(*window, "NewSeqBtn");
    }
    EXPECT_EQ(Lines(*window), (std::vector<std::string>{"Seq1", "Seq1~", "Seq1~~"}));
    ASSERT_EQ(dialogs.size(), 3u);
    // AddLine cleared the selection, so the first dialog got the fresh record's NoName; the copies
    // arrive already renamed, with one more ~ each.
    EXPECT_EQ(dialogs[0].Name, "NoName");
    EXPECT_EQ(dialogs[1].Name, "Seq1~");
    EXPECT_EQ(dialogs[2].Name, "Seq1~~");
    for (const TDialog& d : dialogs)
        EXPECT_TRUE(d.IsNew && d.Editable);
    // A copy keeps the quadripoles of Seq1, though the fake dialog did nothing to it.
    EXPECT_EQ(window->Set().At(2).NbQuadripole, window->Set().At(0).NbQuadripole);
    EXPECT_EQ(Shown(*window, "SequenceNameLbl"), "Seq1~~");
    EXPECT_EQ(Shown(*window, "NbOfSequenceLbl"), "3");
    EXPECT_TRUE(window->Set().Modified);

    // Nothing selected: a fresh record, renamed while NoName is taken.
    AddLine(*window, "NoName");
    dialog = [](TSequence&) { return true; };
    List(*window).clearSelection();
    Click(*window, "NewSeqBtn");
    EXPECT_EQ(dialogs.back().Name, "NoName~");
    EXPECT_EQ(window->Set().At(4).NbQuadripole, 0);

    // Returning false is Cancel: the filled copy is dropped, the set keeps 5 lines and Modified
    // stays false.
    dialog = [](TSequence& s) {
        MakeLine(s, "Dropped");
        return false;
    };
    window->SetModified(false);
    List(*window).setCurrentRow(0);
    Click(*window, "NewSeqBtn");
    EXPECT_EQ(Lines(*window).size(), 5u);
    EXPECT_FALSE(window->Set().Modified);
}

TEST_F(SetWindow, NewOpensTheSequenceDialogAndClosingItAddsNothing) {
    realDialog = true;
    auto window = Open();
    bool opened = false;
    // close() on the real dialog counts as Cancel: nothing is added and the set stays unmodified.
    WhenModal("SequenceFrm", [&opened](QWidget* dialog) {
        opened = true;
        dialog->close();
    });
    Click(*window, "NewSeqBtn");
    EXPECT_TRUE(opened);
    EXPECT_EQ(window->Set().Count(), 0);
    EXPECT_FALSE(window->Set().Modified);
}

TEST_F(SetWindow, AnImportedSequenceIsNotCopiedByNew) {
    auto window = Open();
    TSequence line;
    MakeLine(line, "Line");
    ASSERT_TRUE(ExportSpreadsheet(line, temp.Path(), "Imported", ","));
    // The spreadsheet export wrote Imported.txt into the temp folder, which the import chooser
    // then returns.
    importFile = temp / "Imported.txt";
    Click(*window, "ImportSeqBtn");
    ASSERT_EQ(Lines(*window), std::vector<std::string>{"Imported"});

    Click(*window, "NewSeqBtn"); // Imported is selected
    EXPECT_EQ(dialogs.back().Name, "NoName");
    EXPECT_EQ(window->Set().At(1).NbQuadripole, 0);
}

TEST_F(SetWindow, ModifyKeepsTheNameUniqueAndAnImpossibleNameLeavesTheRecord) {
    auto window = Open();
    AddLine(*window, "abc");
    // 31 characters: one more ~ would make 32, the case the end of this test needs.
    AddLine(*window, std::string(31, 'x'));
    AddLine(*window, "Other");
    window->SetModified(false);

    struct TCase {
        int Row;
        std::string Typed;
        std::string Stored;
    };
    // Rows 0 and 2 only; row 1 keeps the 31-character name for the clash below.
    const TCase cases[] = {
        {0, "ABC", "ABC~"}, // only the letter case: its own line clashes
        {2, "Line 7", "Line 7"},
        {2, "Line 7", "Line 7"}, // unchanged: no clash with itself
    };
    for (const TCase& c : cases) {
        // Every case also sets spacing 5, checked on the bar to show the whole record, not only
        // the name, was stored.
        dialog = [&c](TSequence& s) {
            s.SetTitle(c.Typed);
            s.Spacing[0] = 5;
            return true;
        };
        List(*window).setCurrentRow(c.Row);
        Click(*window, "ModifySeqBtn");
        EXPECT_EQ(Lines(*window)[c.Row], c.Stored) << c.Typed;
        EXPECT_EQ(window->Set().At(c.Row).Title(), c.Stored);
        EXPECT_EQ(Shown(*window, "SequenceNameLbl").toStdString(), c.Stored);
        EXPECT_EQ(Shown(*window, "SpacingLbl"), "5");
        EXPECT_FALSE(dialogs.back().IsNew);
        EXPECT_TRUE(dialogs.back().Editable);
    }
    EXPECT_TRUE(window->Set().Modified);

    // The 31-character name clashes, and with "~" it is 32 long.
    window->SetModified(false);
    // A copy, not a reference, so the record can be compared after the attempted change.
    const TSequence before = window->Set().At(0);
    dialog = [](TSequence& s) {
        s.SetTitle(std::string(31, 'X'));
        s.Spacing[0] = 9;
        return true;
    };
    List(*window).setCurrentRow(0);
    Click(*window, "ModifySeqBtn");
    EXPECT_EQ(Lines(*window)[0], "ABC~");
    // The whole record is unchanged, so spacing 9 was dropped along with the name.
    EXPECT_TRUE(SameBytes(window->Set().At(0), before));
    EXPECT_FALSE(window->Set().Modified);

    // Cancel, and nothing selected, change nothing.
    const size_t asked = dialogs.size();
    dialog = [](TSequence& s) {
        s.SetTitle("Cancelled");
        return false;
    };
    // Row 0 is still selected: the dialog is asked once and cancels; the second click, with
    // nothing selected, asks nothing, hence asked + 1.
    Click(*window, "ModifySeqBtn");
    List(*window).clearSelection();
    Click(*window, "ModifySeqBtn");
    EXPECT_EQ(dialogs.size(), asked + 1);
    EXPECT_EQ(Lines(*window)[0], "ABC~");
    EXPECT_FALSE(window->Set().Modified);
}

TEST_F(SetWindow, DeleteShowsTheFirstRemainingAndAfterTheLastEmptiesTheSequenceBar) {
    auto window = Open();
    AddLine(*window, "One");
    AddLine(*window, "Two");
    window->SetModified(false);

    // Deleting row 1 leaves One selected, so the second Delete needs no click.
    List(*window).setCurrentRow(1);
    Click(*window, "DeleteSeqBtn");
    EXPECT_EQ(Lines(*window), std::vector<std::string>{"One"});
    EXPECT_EQ(Shown(*window, "SequenceNameLbl"), "One");
    EXPECT_EQ(Shown(*window, "NbOfSequenceLbl"), "1");

    Click(*window, "DeleteSeqBtn");
    EXPECT_TRUE(Lines(*window).empty());
    EXPECT_EQ(window->Set().Count(), 0);
    for (const char* label : {"SequenceNameLbl", "SpacingLbl", "CableLbl", "ArrayLbl"})
        EXPECT_TRUE(Shown(*window, label).isEmpty()) << label;
    // The count label keeps 1 after the last delete, while the other bar labels empty.
    EXPECT_EQ(Shown(*window, "NbOfSequenceLbl"), "1");
    EXPECT_EQ(ChartPoints(*window), 0);
    EXPECT_FALSE(window->Set().Modified);
    // Nothing is unsaved, so closing asks no question and is allowed.
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_TRUE(messages.shown.empty());
}

// The reciprocal joins the set under NAME_R by the set's rule, is selected and
// shown; the button asks for a selected sequence with quadripoles.
TEST_F(SetWindow, ReciprocalAddsNameRAndShowsIt) {
    auto window = Open();
    auto* button = Find<QToolButton>(*window, "ReciprocalBtn");
    EXPECT_FALSE(button->isEnabled()) << "nothing selected";
    AddLine(*window, "Seq1");
    window->SetModified(false);
    ASSERT_TRUE(button->isEnabled());

    // The second reciprocal of Seq1 finds Seq1_R taken and gets Seq1_R~; each time the new line is
    // last, selected and charted with Seq1's point count.
    for (const std::string name : {"Seq1_R", "Seq1_R~"}) {
        List(*window).setCurrentRow(0);
        Click(*window, "ReciprocalBtn");
        EXPECT_EQ(Lines(*window).back(), name);
        EXPECT_EQ(Shown(*window, "SequenceNameLbl").toStdString(), name);
        EXPECT_EQ(List(*window).currentRow(), window->Set().Count() - 1);
        EXPECT_EQ(ChartPoints(*window), window->Set().At(0).NbQuadripole);
    }
    // Rebuilt from Seq1 and compared byte for byte, title included, with the first reciprocal at
    // index 1.
    auto expected = MakeReciprocal(window->Set().At(0));
    EXPECT_TRUE(SameBytes(window->Set().At(1), *expected));
    EXPECT_TRUE(window->Set().Modified);
    EXPECT_TRUE(messages.shown.empty());

    List(*window).clearSelection();
    EXPECT_FALSE(button->isEnabled());
    // With nothing selected the fake only names a fresh record, so Empty has no quadripoles and
    // the button stays off.
    dialog = [](TSequence& s) {
        s.SetTitle("Empty");
        return true;
    };
    Click(*window, "NewSeqBtn");
    ASSERT_EQ(Shown(*window, "SequenceNameLbl"), "Empty");
    EXPECT_FALSE(button->isEnabled()) << "no quadripole to measure again";
    Click(*window, "DeleteSeqBtn");
    EXPECT_TRUE(button->isEnabled()) << "the first sequence is shown again";
}

TEST_F(SetWindow, APoleDipoleReciprocalSaysWhatItMeansForTheUploads) {
    auto window = Open();
    dialog = [](TSequence& s) {
        MakeLine(s, "West");
        s.ArrayType = atPoleDipole;
        GenerateQuadripoles(s, false);
        return true;
    };
    Click(*window, "NewSeqBtn");
    // New left West selected and shown, so Reciprocal acts on it without a click.
    Click(*window, "ReciprocalBtn");
    ASSERT_EQ(Lines(*window), (std::vector<std::string>{"West", "West_R"}));
    ASSERT_EQ(messages.Texts().size(), 1u);
    // Exactly one message, the note ReciprocalNote gives for West_R.
    EXPECT_EQ(messages.Texts()[0], ReciprocalNote(window->Set().At(1)));
    EXPECT_TRUE(messages.Texts()[0].starts_with("West_R measures the potential on the remote "
                                                "electrode"));
}

TEST_F(SetWindow, TheSequenceBarShowsTheClickedSequence) {
    struct TCase {
        float Spacing;
        QLocale Locale;
        const char* Text;
    };
    // Each case pairs a spacing with the default locale in force when its row is clicked, and the
    // text the bar must then show.
    const TCase cases[] = {
        {2.5f, QLocale::c(), "2.5"},
        {0.9f, QLocale::c(), "0.9"},
        {0.1f, QLocale(QLocale::German, QLocale::Germany), "0,1"},
    };
    auto window = Open();
    // Rows are named L0, L1, L2 from the list's count at each add.
    for (const TCase& c : cases)
        AddLine(*window, "L" + std::to_string(List(*window).count()), c.Spacing);
    // Last is added so each click below moves the bar away from another sequence.
    AddLine(*window, "Last");
    ASSERT_EQ(Shown(*window, "SequenceNameLbl"), "Last");

    for (int row = 0; row < 3; ++row) {
        // The locale is in force only during the selection change, so the bar is formatted then;
        // it is reset at once so later conversions use C. Example: 0.1 under German shows 0,1.
        QLocale::setDefault(cases[row].Locale);
        List(*window).setCurrentRow(row);
        QLocale::setDefault(QLocale::c());
        EXPECT_EQ(Shown(*window, "SequenceNameLbl"), QString("L%1").arg(row));
        EXPECT_EQ(Shown(*window, "SpacingLbl"), cases[row].Text);
        EXPECT_EQ(Shown(*window, "CableLbl"), "Cable12");
        // The count label shows the 1-based position of the shown sequence.
        EXPECT_EQ(Shown(*window, "NbOfSequenceLbl"), QString::number(row + 1));
        EXPECT_EQ(ChartPoints(*window), window->Set().At(row).NbQuadripole);
    }
    EXPECT_TRUE(Find(*window, "TGraphReportFrame1")->isEnabled());
}

// The bar names the array, and for a grid the lines it lies on.
TEST_F(SetWindow, TheSequenceBarNamesTheArrayAndItsGrid) {
    auto window = Open();
    AddLine(*window, "Line");
    EXPECT_EQ(Shown(*window, "ArrayLbl"), "Dipole dipole");
    dialog = [](TSequence& s) {
        // The whole record is replaced by a grid and renamed; the bar text below shows its line
        // count, electrodes per line, spacing and layout.
        s = *MadeGrid({4, 24, 2, TGridLayout::Snake});
        s.SetTitle("Site 3D");
        return true;
    };
    List(*window).clearSelection();
    Click(*window, "NewSeqBtn");
    EXPECT_EQ(Shown(*window, "ArrayLbl"), "3D Dipole dipole, 4 lines x 24, 2 m apart, snake");
    // Going back to row 0 shows its plain array name again, so the grid text does not linger.
    List(*window).setCurrentRow(0);
    EXPECT_EQ(Shown(*window, "ArrayLbl"), "Dipole dipole");
}

TEST_F(SetWindow, TheChartViewRedrawsTheSelectedSequenceOrAsksForOne) {
    auto window = Open();
    auto* views = Find<QComboBox>(*window, "ComboBox1");
    // View 1 with no sequence shown asks for one by message.
    views->setCurrentIndex(1);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Select a valid sequence"});

    AddLine(*window, "One");
    const int levelPoints = ChartPoints(*window);
    views->setCurrentIndex(3); // the cable view draws electrodes, not quadripoles
    EXPECT_EQ(ChartPoints(*window), 12);
    EXPECT_NE(ChartPoints(*window), levelPoints);
    // No second message: with a sequence shown the view changes silently.
    EXPECT_EQ(messages.shown.size(), 1u);
}

// The window's chart is short: its depth axis title still reads whole, on
// two lines when one is too long, in every view.
TEST_F(SetWindow, TheChartsAxisTitlesAreWholeAtTheWindowsSize) {
    auto window = Open();
    AddLine(*window, "One");
    auto* chart = Find<TGraphReportFrame>(*window, "TGraphReportFrame1");
    // Shown so the chart is laid out at the window's size before it is drawn.
    window->show();
    for (int view = 0; view < static_cast<int>(kChartViews.size()); ++view) {
        Find<QComboBox>(*window, "ComboBox1")->setCurrentIndex(view);
        const fs::path picture = temp / "chart.svg";
        // Each view is saved as SVG and the texts of its text elements are collected.
        ASSERT_TRUE(chart->SaveImage(picture));
        const QString svg = QString::fromStdString(ReadText(picture));
        QStringList texts;
        static const QRegularExpression text(">([^<>]+)</text>");
        for (const QRegularExpressionMatch& match : text.globalMatch(svg))
            texts << match.captured(1).trimmed();
        const TChartKey key = ChartKeyOf(window->Set().At(0), view, {});
        // Texts are joined with spaces so a title broken over two lines still matches; the title
        // is HTML-escaped as the SVG holds it.
        for (const std::string& title : {key.XTitle, key.YTitle})
            EXPECT_TRUE(texts.join(' ').contains(QString::fromStdString(title).toHtmlEscaped()))
                << "view " << view << ": " << title << " in " << texts.join(" | ").toStdString();
        // No ellipsis character anywhere, so no title or label was elided.
        EXPECT_FALSE(svg.contains(QChar(0x2026))) << "view " << view;
    }
}

TEST_F(SetWindow, ViewThisSequenceIsReadOnlyAndTheTablesOpenOnTheShownSequence) {
    auto window = Open();
    Click(*window, "ToolButton6"); // nothing shown: nothing opens
    EXPECT_TRUE(dialogs.empty());

    AddLine(*window, "One");
    const TSequence before = window->Set().At(0);
    dialog = [](TSequence& s) {
        s.SetTitle("Changed");
        return true;
    };
    // dialogs[0] came from AddLine; the View call is the second, with IsNew true and Editable
    // false.
    Click(*window, "ToolButton6");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].Name, "One");
    EXPECT_TRUE(dialogs[1].IsNew);
    EXPECT_FALSE(dialogs[1].Editable);
    // The fake's rename does not reach the set: the record is byte-equal to before.
    EXPECT_TRUE(SameBytes(window->Set().At(0), before));

    bool tablesShown = false;
    WhenModal("EditSequenceFrm", [&tablesShown](QWidget* tables) {
        tablesShown = true;
        tables->close();
    });
    // TablesAct opens EditSequenceFrm modally; the handler notes it and closes it.
    Find<QAction>(*window, "TablesAct")->trigger();
    EXPECT_TRUE(tablesShown);

    // A name from an old file that is no UTF-8 is still found.
    TSequence latin;
    MakeLine(latin, "Ligne\xe9");
    ASSERT_TRUE(WriteSequenceFile(temp / "latin.sqx", latin));
    importFile = temp / "latin.sqx";
    Click(*window, "ImportSeqBtn");
    // The import selects the new record, so View opens on it and receives the title bytes
    // unchanged.
    Click(*window, "ToolButton6");
    EXPECT_EQ(dialogs.back().Name, "Ligne\xe9");
}

TEST_F(SetWindow, NewSetEmptiesTheWindowAndForgetsUnsavedWork) {
    auto window = Open();
    AddLine(*window, "One");
    Find<QPlainTextEdit>(*window, "Memo1")->setPlainText("a comment");
    chosenFolders = {sequenceFolder() / "Survey"};
    // Saved into Survey, then Two is added unsaved, so NewSeq faces unsaved work.
    Trigger(*window, "Saveas1");
    AddLine(*window, "Two");

    // No question is asked: messages stays empty, and the folder, comment, caption, labels and
    // chart are all cleared.
    Trigger(*window, "NewSeq");

    EXPECT_EQ(window->Set().Count(), 0);
    EXPECT_TRUE(window->Set().Directory.empty());
    EXPECT_TRUE(window->Set().Comment.empty());
    EXPECT_FALSE(window->Set().Modified);
    EXPECT_TRUE(Lines(*window).empty());
    EXPECT_TRUE(Find<QGroupBox>(*window, "GroupBox4")->title().isEmpty());
    EXPECT_TRUE(Find<QPlainTextEdit>(*window, "Memo1")->toPlainText().isEmpty());
    for (const char* label :
         {"SequenceNameLbl", "SpacingLbl", "CableLbl", "ArrayLbl", "NbOfSequenceLbl"})
        EXPECT_TRUE(Shown(*window, label).isEmpty()) << label;
    EXPECT_EQ(ChartPoints(*window), 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SetWindow, ASetSavedIntoANewFolderOpensAgainByteForByte) {
    auto window = Open();
    AddLine(*window, "Seq1", 2.5f);
    AddLine(*window, "Seq1.a", 1.0f);
    AddLine(*window, "Seq1.b", 0.5f); // the same file stem: kept apart
    Find<QPlainTextEdit>(*window, "Memo1")->setPlainText("Site 4\n\nwet ground");
    std::vector<TSequence> saved;
    // Copies of the records taken before saving, for comparing after the reopen.
    for (int i = 0; i < window->Set().Count(); ++i)
        saved.push_back(window->Set().At(i));

    const fs::path folder = sequenceFolder() / "Survey";
    chosenFolders = {folder};
    Trigger(*window, "SaveSeq"); // no folder yet: Save as
    ASSERT_EQ(folderRequests.size(), 1u);
    EXPECT_EQ(folderRequests[0].Choice, TSetFolderChoice::SaveAs);
    // The Save as chooser starts in the data's Sequence folder.
    EXPECT_EQ(folderRequests[0].Start, sequenceFolder());
    EXPECT_FALSE(window->Set().Modified);
    EXPECT_EQ(Find<QGroupBox>(*window, "GroupBox4")->title(), "Survey");
    // The comment file is written with CRLF line ends and a final CRLF; the blank middle line
    // survives.
    EXPECT_EQ(ReadText(folder / "Comment.Txt"), "Site 4\r\n\r\nwet ground\r\n");

    // The set is emptied and the same folder reopened through the Open chooser.
    Trigger(*window, "NewSeq");
    chosenFolders = {folder};
    Trigger(*window, "OpenSeq");

    EXPECT_EQ(folderRequests.back().Choice, TSetFolderChoice::Open);
    ASSERT_EQ(window->Set().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        // Matched by title, not position, as the reopened order is only checked against
        // Set().Names().
        const auto same = std::find_if(saved.begin(), saved.end(), [&](const TSequence& s) {
            return s.Title() == window->Set().At(i).Title();
        });
        ASSERT_NE(same, saved.end()) << window->Set().At(i).Title();
        EXPECT_TRUE(SameBytes(*same, window->Set().At(i))) << same->Title();
    }
    EXPECT_EQ(Lines(*window), window->Set().Names());
    EXPECT_EQ(Find<QGroupBox>(*window, "GroupBox4")->title(), "Survey");
    EXPECT_EQ(Find<QPlainTextEdit>(*window, "Memo1")->toPlainText(), "Site 4\n\nwet ground");
    EXPECT_EQ(Shown(*window, "SequenceNameLbl").toStdString(), window->Set().At(0).Title());
    EXPECT_EQ(Shown(*window, "NbOfSequenceLbl"), "1");
    EXPECT_EQ(ChartPoints(*window), window->Set().At(0).NbQuadripole);
    EXPECT_FALSE(window->Set().Modified);
    EXPECT_TRUE(messages.shown.empty());

    // Save goes back into the same folder without asking where.
    List(*window).setCurrentRow(0);
    // One record is deleted and Save writes back without a new folder request; two .sqx files
    // remain, so the deleted one's file is gone.
    Click(*window, "DeleteSeqBtn");
    Trigger(*window, "SaveSeq");
    EXPECT_EQ(folderRequests.size(), 2u);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        files += entry.path().extension() == ".sqx";
    EXPECT_EQ(files, 2);
}

TEST_F(SetWindow, SaveAsOntoAnExistingFolderAsksForAnotherAndCancelWritesNothing) {
    auto window = Open();
    AddLine(*window, "One");
    const fs::path existing = sequenceFolder() / "Old";
    fs::create_directories(existing);

    Trigger(*window, "Saveas1"); // cancelled
    EXPECT_TRUE(window->Set().Modified);
    EXPECT_TRUE(fs::is_empty(existing));

    // The first choice exists: the window refuses it with a message and asks again, taking New;
    // three requests in all, counting the cancel.
    chosenFolders = {existing, sequenceFolder() / "New"};
    Trigger(*window, "Saveas1");

    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please create new directory"});
    EXPECT_EQ(folderRequests.size(), 3u);
    // Nothing was written into Old, and the set now lives in New.
    EXPECT_TRUE(fs::is_empty(existing));
    EXPECT_TRUE(fs::exists(sequenceFolder() / "New" / "One.sqx"));
    EXPECT_EQ(Find<QGroupBox>(*window, "GroupBox4")->title(), "New");
    EXPECT_FALSE(window->Set().Modified);
}

TEST_F(SetWindow, ASaveThatFailsIsNamedAndTheWorkStaysUnsaved) {
    auto window = Open();
    AddLine(*window, "One");
    const fs::path folder = sequenceFolder() / "Survey";
    chosenFolders = {folder};
    Trigger(*window, "Saveas1");
    ASSERT_FALSE(window->Set().Modified);
    fs::remove(folder / "One.sqx");
    fs::create_directory(folder / "One.sqx"); // nothing can be written over it
    // The comment change makes the set modified again, so Save has work to write.
    Find<QPlainTextEdit>(*window, "Memo1")->setPlainText("changed");

    Trigger(*window, "SaveSeq");

    // One error message naming the file that could not be written; the set stays modified and
    // keeps its record.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Kind, "error");
    EXPECT_NE(messages.shown[0].Text.find("One.sqx"), std::string::npos) << messages.shown[0].Text;
    EXPECT_TRUE(window->Set().Modified);
    EXPECT_EQ(window->Set().Count(), 1);
}

TEST_F(SetWindow, AFolderThatCannotBeReadIsNamedAndTheReadRecordsAreShown) {
    const fs::path folder = sequenceFolder() / "Mixed";
    fs::create_directories(folder);
    TSequence good;
    MakeLine(good, "Good");
    ASSERT_TRUE(WriteSequenceFile(folder / "A.sqx", good));
    WriteText(folder / "B.sqx", "not a sequence");
    auto window = Open();
    chosenFolders = {folder};

    Trigger(*window, "OpenSeq");

    // One message names B.sqx, and Good from A.sqx is still listed and shown.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].Text.find("B.sqx"), std::string::npos) << messages.shown[0].Text;
    EXPECT_EQ(Lines(*window), std::vector<std::string>{"Good"});
    EXPECT_EQ(Shown(*window, "SequenceNameLbl"), "Good");
}

// A header with no records, as the legacy files served as templates.
void WriteLegacyTemplate(const fs::path& path) {
    // A zero-filled header of kLegacyHeaderSize bytes with a 12-character tag at its start,
    // written before WriteLegacySequence fills the file.
    std::string header(kLegacyHeaderSize, '\0');
    header.replace(0, 12, "_DOC_Ordanix");
    WriteText(path, header);
}

TEST_F(SetWindow, ImportedFilesJoinTheOpenSetAndAreShown) {
    auto window = Open();
    AddLine(*window, "Line9");
    // Cleared so the imports are what make the set modified.
    window->SetModified(false);
    TSequence other;
    MakeLine(other, "Other", 1.0f);
    const fs::path outside = temp / "outside";
    fs::create_directories(outside);
    // The text export is named Line9, the same as the set's first record.
    ASSERT_TRUE(ExportSpreadsheet(other, outside, "Line9", ","));
    WriteLegacyTemplate(outside / "old.seq");
    ASSERT_TRUE(WriteLegacySequence(other, outside / "old.seq", false));

    struct TCase {
        const char* File;
        const char* Name;
    };
    // The text file is named after itself, as is a legacy file whose template had no name.
    const TCase cases[] = {{"Line9.txt", "Line9~"}, {"old.seq", "old"}};
    for (const TCase& c : cases) {
        importFile = outside / c.File;
        Click(*window, "ImportSeqBtn");
        EXPECT_EQ(Lines(*window).back(), c.Name) << c.File;
        EXPECT_EQ(Shown(*window, "SequenceNameLbl"), c.Name);
        EXPECT_EQ(window->Set().At(window->Set().Count() - 1).NbQuadripole, other.NbQuadripole);
    }
    // Both imports start the chooser in the data's Sequence folder.
    EXPECT_EQ(importStarts, std::vector<fs::path>(2, sequenceFolder()));
    EXPECT_TRUE(window->Set().Modified);
    EXPECT_TRUE(messages.shown.empty());

    // A five-byte file is refused: no line is added and one message names it.
    WriteText(outside / "broken.sqx", "short");
    importFile = outside / "broken.sqx";
    Click(*window, "ImportSeqBtn");
    EXPECT_EQ(Lines(*window).size(), 3u);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].Text.find("broken.sqx"), std::string::npos);
}

TEST_F(SetWindow, ClosingWithUnsavedWorkAsksAndNoRunsSaveAs) {
    auto window = Open();
    AddLine(*window, "One");
    // The first question is answered No, which runs Save as; the second, Yes, quits without
    // saving.
    messages.answers = {TMessageButton::No, TMessageButton::Yes};

    // No folder is queued, so Save as is cancelled and the close is refused.
    EXPECT_FALSE(window->FormCloseQuery());
    ASSERT_EQ(folderRequests.size(), 1u);
    EXPECT_EQ(folderRequests[0].Choice, TSetFolderChoice::SaveAs);
    EXPECT_TRUE(window->Set().Modified); // Save as was cancelled
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>(2, "Quit without saving the set of sequences"));
}

TEST_F(SetWindow, ExitClosesThroughTheCloseQuestion) {
    // A fresh window for each answer; No runs Save as, cancelled with no folder queued, so the
    // window stays visible.
    for (const TMessageButton answer : {TMessageButton::No, TMessageButton::Yes}) {
        SCOPED_TRACE(answer == TMessageButton::Yes ? "quit without saving" : "save first");
        auto window = Open();
        window->show();
        AddLine(*window, "One");
        messages.answers = {answer};
        auto* exit = Find<QAction>(*window, "Exit1");
        EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

        exit->trigger();
        EXPECT_EQ(window->isVisible(), answer == TMessageButton::No);
        EXPECT_EQ(folderRequests.size(), answer == TMessageButton::No ? 1u : 0u);
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>{"Quit without saving the set of sequences"});
        // The fixture's records are cleared since the next pass reuses the same fixture.
        messages.shown.clear();
        folderRequests.clear();
        window->hide();
    }
}

TEST_F(SetWindow, EditingTheCommentIsUnsavedWork) {
    auto window = Open();
    Find<QPlainTextEdit>(*window, "Memo1")->setPlainText("typed");
    // The comment is stored line by line in Set().Comment.
    EXPECT_EQ(window->Set().Comment, std::vector<std::string>{"typed"});
    EXPECT_TRUE(window->Set().Modified);
    EXPECT_FALSE(window->FormCloseQuery()); // the default answer is No
}

TEST_F(SetWindow, TheSetButtonsFollowTheSettings) {
    // Both settings are stored before Open; with them at 0, Modify and Delete stay disabled even
    // after One is added.
    TSettingsFolder::Store("Modify", 0);
    TSettingsFolder::Store("Delete", 0);
    auto window = Open();
    AddLine(*window, "One");
    const std::pair<const char*, bool> buttons[] = {{"NewSeqBtn", true},
                                                    {"ModifySeqBtn", false},
                                                    {"ImportSeqBtn", true},
                                                    {"DeleteSeqBtn", false}};
    for (const auto& [name, enabled] : buttons)
        EXPECT_EQ(Find(*window, name)->isEnabled(), enabled) << name;
}

// Only what can act is enabled, along every road that changes the set:
// Modify and Delete need a selected sequence; the chart's tools, its tables
// and View need a shown one; the uploads and exports a set with sequences.
TEST_F(SetWindow, OnlyWhatCanActIsEnabled) {
    struct TState {
        bool Selected, Shown, AnySequence;
    };
    // Checks the three groups of controls against one state, naming the step in each failure.
    const auto expectState = [](TMainFrm& window, const TState& state, const std::string& step) {
        for (const char* name : {"ModifySeqBtn", "DeleteSeqBtn"})
            EXPECT_EQ(Find(window, name)->isEnabled(), state.Selected) << step << ": " << name;
        for (const char* name :
             {"ComboBox1", "ToolButton3", "SaveImageBtn", "ToolButton7", "ToolButton6"})
            EXPECT_EQ(Find(window, name)->isEnabled(), state.Shown) << step << ": " << name;
        for (const char* name : {"VortanZentilT5T6", "VortanTamsaKor1", "Dexlan1", "Spreadsheet1",
                                 "Seq1", "UnifiedData1"})
            EXPECT_EQ(Find<QAction>(window, name)->isEnabled(), state.AnySequence)
                << step << ": " << name;
    };
    TSequence saved;
    MakeLine(saved, "Saved");
    const fs::path folder = sequenceFolder() / "Survey";
    fs::create_directories(folder);
    ASSERT_TRUE(WriteSequenceFile(folder / "Saved.sqx", saved));
    ASSERT_TRUE(WriteSequenceFile(temp / "imported.sqx", saved));
    importFile = temp / "imported.sqx";
    auto window = Open();
    const struct {
        const char* Step;
        std::function<void()> Act;
        TState State;
    } steps[] = {
        {"started", [] {}, {false, false, false}},
        {"added", [&] { AddLine(*window, "One"); }, {true, true, true}},
        {"selection cleared", [&] { List(*window).clearSelection(); }, {false, true, true}},
        {"clicked", [&] { List(*window).setCurrentRow(0); }, {true, true, true}},
        {"last deleted", [&] { Click(*window, "DeleteSeqBtn"); }, {false, false, false}},
        {"imported", [&] { Click(*window, "ImportSeqBtn"); }, {true, true, true}},
        {"new set", [&] { Trigger(*window, "NewSeq"); }, {false, false, false}},
        {"opened",
         [&] {
             // Opened needs Survey queued, since the Open chooser takes it from chosenFolders.
             chosenFolders = {folder};
             Trigger(*window, "OpenSeq");
         },
         {true, true, true}},
    };
    // Steps run in order, each on the state the previous one left; imported follows last deleted
    // and must select the imported record.
    for (const auto& step : steps) {
        step.Act();
        expectState(*window, step.State, step.Step);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SetWindow, StartedWithAFileItsFolderIsOpenedAtOnce) {
    const fs::path folder = temp / "survey";
    fs::create_directories(folder);
    TSequence s;
    MakeLine(s, "Field");
    ASSERT_TRUE(WriteSequenceFile(folder / "Field.sqx", s));
    // notes.txt is never created; the chooser is expected to start in its folder.
    auto window = Open({(folder / "notes.txt").string()});
    chosenFolders = {folder};

    window->show();
    // The open at start runs from the event loop after show, so events are processed before the
    // checks.
    QApplication::processEvents();

    ASSERT_EQ(folderRequests.size(), 1u);
    EXPECT_EQ(folderRequests[0].Start, folder);
    EXPECT_EQ(folderRequests[0].Choice, TSetFolderChoice::Open);
    EXPECT_EQ(Lines(*window), std::vector<std::string>{"Field"});
    // The set is the sequence folder itself: no shorter name than its path.
    EXPECT_EQ(Find<QGroupBox>(*window, "GroupBox4")->title().toStdString(), folder.string());
    window->hide();
}

// One rule for the caption: a set inside the data's sequence folder is named
// from there, one elsewhere by its whole path, whether it was opened from the
// menu or from a file given on the command line (which moves the choosers).
TEST_F(SetWindow, TheSetBoxNamesASetAlikeFromTheMenuAndFromAnArgument) {
    const fs::path inside = temp / "home" / "Sequence" / "Survey" / "North";
    const fs::path elsewhere = temp / "elsewhere";
    // Inside the data's Sequence folder the caption is the path from there, Survey/North;
    // elsewhere it is the whole path.
    const std::pair<fs::path, std::string> cases[] = {
        {inside, (fs::path("Survey") / "North").string()},
        {elsewhere, elsewhere.string()},
    };
    for (const auto& [folder, caption] : cases) {
        fs::create_directories(folder);
        TSequence s;
        MakeLine(s, "Field");
        ASSERT_TRUE(WriteSequenceFile(folder / "Field.sqx", s));
        for (const bool fromArgument : {false, true}) {
            SCOPED_TRACE(caption + (fromArgument ? " from an argument" : " from the menu"));
            // A fresh window for each way of opening, with the folder queued for the chooser both
            // ways ask.
            auto window =
                Open(fromArgument ? std::vector<std::string>{(folder / "Field.sqx").string()}
                                  : std::vector<std::string>{});
            chosenFolders = {folder};
            window->show();
            QApplication::processEvents();
            if (!fromArgument) Trigger(*window, "OpenSeq");

            EXPECT_EQ(Lines(*window), std::vector<std::string>{"Field"});
            EXPECT_EQ(Find<QGroupBox>(*window, "GroupBox4")->title().toStdString(), caption);
            window->hide();
        }
    }
}

// The real choosers, closed as soon as they are up.
TEST(SetChoosers, StartInTheirFolderWithTheirFiltersAndCancelGivesNothing) {
    TTempFolder temp;
    struct TCase {
        const char* Title;
        std::function<fs::path()> Choose;
        QFileDialog::AcceptMode Accept;
        QFileDialog::FileMode Mode;
        QStringList Filters;
    };
    // Each case names a chooser function and the title, accept mode, file mode and filters it must
    // show.
    const TCase cases[] = {
        {"Open...",
         [&] { return ChooseSetFolderToOpen(nullptr, temp.Path()); },
         QFileDialog::AcceptOpen,
         QFileDialog::Directory,
         {"All Files (*)"}},
        {"Save as...",
         [&] { return ChooseNewSetFolder(nullptr, temp.Path()); },
         QFileDialog::AcceptSave,
         QFileDialog::AnyFile,
         {"Directories (*)"}},
        {"Open",
         [&] { return ChooseSequenceFileToImport(nullptr, temp.Path()); },
         QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile,
         {"Ordanix sequence (*.sqx)", "Text sequence (*.txt)", "Ordanix V1 (*.seq)",
          "Unified data (*.ohm *.shm)"}},
    };
    for (const TCase& c : cases) {
        bool seen = false;
        // Queued before Choose, the timer fires inside the chooser's modal loop; an ASSERT there
        // only leaves the lambda, so seen records that it ran.
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(chooser) << c.Title;
            seen = true;
            EXPECT_EQ(chooser->windowTitle(), c.Title);
            EXPECT_EQ(chooser->directory().absolutePath().toStdString(), temp.Path().string());
            EXPECT_EQ(chooser->acceptMode(), c.Accept) << c.Title;
            EXPECT_EQ(chooser->fileMode(), c.Mode) << c.Title;
            EXPECT_EQ(chooser->nameFilters(), c.Filters) << c.Title;
            chooser->reject();
        });
        // Rejecting gives an empty path.
        EXPECT_TRUE(c.Choose().empty()) << c.Title;
        EXPECT_TRUE(seen) << c.Title;
    }
}

// Save as needs a name that does not exist yet; choosing one must not be
// refused by the chooser itself.
TEST(SetChoosers, SaveAsTakesTheNameOfAFolderStillToBeMade) {
    TTempFolder temp;
    // The timer selects a folder name that does not exist and accepts; the chooser must return it
    // without making it.
    QTimer::singleShot(0, [] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            chooser->selectFile("Line B");
            QMetaObject::invokeMethod(chooser, "accept");
        }
    });
    EXPECT_EQ(ChooseNewSetFolder(nullptr, temp.Path()), temp / "Line B");
    EXPECT_FALSE(fs::exists(temp / "Line B"));
}

} // namespace
