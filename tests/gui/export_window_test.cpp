// The Export menu of the main window: each export driven through the menu,
// the selection dialog and the folder chooser as a user would, checked
// against what the command line writes for the same sequences.

#include "files/legacy_sequence.h"
#include "files/sequence_file.h"
#include "gui/settings_fixture.h"
#include "model/generation.h"
#include "model/levels.h"
#include "shell/export_progress.h"
#include "shell/main_frm.h"
#include "shell/set_choosers.h"
#include "support/file_contents.h"
#include "support/modal.h"
#include "support/scripted_messages.h"
#include "support/segments.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <deque>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {

// A short dipole-dipole line on nodes 1 to 12.
std::unique_ptr<TSequence> Line(const std::string& name, float spacing, int lastLevel) {
    auto s = std::make_unique<TSequence>();
    TCable cable("Cable12");
    cable.Append(MakeSegment("S1", 1, 12, spacing));
    s->ChooseCableSet(cable);
    s->ArrayType = atDipoleDipole;
    s->Spacing[0] = spacing;
    s->LevelMask[0] = LevelRange(1, lastLevel);
    s->SetTitle(name);
    GenerateQuadripoles(*s, false);
    return s;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        contents[entry.path().filename().string()] = ReadText(entry.path());
    return contents;
}

// A legacy file with nothing but its header, as a template.
std::string LegacyTemplate() {
    std::string header(kLegacyHeaderSize, '\0');
    header.replace(0, 12, "_DOC_Ordanix");
    return header;
}

// Stands for the progress window: records each file announced and stops the
// export before the file numbered stopAt. The log outlives the window's
// progress object.
struct TProgressLog {
    struct TStep {
        std::string File;
        int Index;
        int Count;
        bool operator==(const TStep&) const = default;
    };
    std::vector<TStep> steps;
    int finished = 0;
    int stopAt = -1;
};

class TRecordedProgress : public TExportProgress {
public:
    explicit TRecordedProgress(TProgressLog& log) : log_(log) {}

    bool Writing(const std::string& file, int index, int count) override {
        log_.steps.push_back({file, index, count});
        return static_cast<int>(log_.steps.size()) - 1 != log_.stopAt;
    }
    void Finished() override { ++log_.finished; }

private:
    TProgressLog& log_;
};

// The main window on a set of three sequences: Line1.a and Line1.b share
// their electrodes' places (and their file name up to the dot), Moved lays
// the same electrode numbers twice as far apart.
class ExportWindow : public ::testing::Test {
protected:
    ExportWindow() {
        fs::create_directories(setFolder());
        WriteSequenceFile(setFolder() / "a.sqx", *Line("Line1.a", 2.5f, 3));
        WriteSequenceFile(setFolder() / "b.sqx", *Line("Line1.b", 2.5f, 5));
        WriteSequenceFile(setFolder() / "c.sqx", *Line("Moved", 5.0f, 2));
    }

    std::unique_ptr<TMainFrm> Open(bool recordProgress = true) {
        TMainFrmServices services;
        services.Messages = &messages;
        services.UsbDevicePresent = [] { return false; };
        services.ChooseSetFolder = [this](QWidget*, const fs::path&, TSetFolderChoice) {
            return setFolder();
        };
        services.ChooseExportFolder = [this](QWidget*, const fs::path& start) {
            folderStarts.push_back(start);
            if (chosenFolders.empty()) return fs::path();
            const fs::path chosen = chosenFolders.front();
            chosenFolders.pop_front();
            return chosen;
        };
        services.ChooseLegacyTemplate = [this](QWidget*, const fs::path& start) {
            templateStarts.push_back(start);
            return chosenTemplate;
        };
        if (recordProgress)
            services.MakeExportProgress = [this](QWidget*) {
                return std::make_unique<TRecordedProgress>(progress);
            };
        auto window = std::make_unique<TMainFrm>(home(), std::vector<std::string>{}, services);
        window->findChild<QAction*>("OpenSeq")->trigger();
        EXPECT_EQ(window->Set().Count(), 3);
        return window;
    }

    fs::path home() const { return temp / "home"; }
    fs::path setFolder() const { return temp / "home" / "Sequence" / "Set"; }

    static void Trigger(TMainFrm& window, const char* name) {
        QAction* command = window.findChild<QAction*>(name);
        ASSERT_TRUE(command) << name;
        ASSERT_TRUE(command->isEnabled()) << name;
        command->trigger();
    }

    // Plays the user in the selection dialog: each name in turn, then Quit
    // unless the export is to end by itself after the last name. Records the
    // names offered each time.
    void Choose(std::deque<QString> names, bool quitAfter = true) {
        WhenModal("ExportFrm", [this, names, quitAfter](QWidget* dialog) mutable {
            auto* list = dialog->findChild<QListWidget*>("SequenceListBox");
            std::vector<std::string> offeredNow;
            for (int i = 0; i < list->count(); ++i)
                offeredNow.push_back(list->item(i)->text().toStdString());
            offered.push_back(offeredNow);
            if (onOffer) onOffer(offered.size());
            if (names.empty()) {
                dialog->findChild<QPushButton*>("QuitBtn")->click();
                return;
            }
            const QList<QListWidgetItem*> found = list->findItems(names.front(), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << names.front().toStdString();
            list->setCurrentItem(found.front());
            names.pop_front();
            if (!names.empty() || quitAfter) Choose(names, quitAfter);
            dialog->findChild<QPushButton*>("OkBtn")->click();
        });
    }

    // What `ordanix-cli export` writes for the same sequences of the set.
    void RunCli(const QStringList& arguments) {
        QProcess cli;
        cli.start(ORDANIX_CLI_PATH, QStringList{"export", "--quiet", "--from",
                                                QString::fromStdString(setFolder().string())} +
                                        arguments);
        ASSERT_TRUE(cli.waitForFinished(30000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    }

    TTempFolder temp;
    TSettingsFolder settingsFolder{temp / "config"};
    TScriptedMessages messages;
    std::vector<fs::path> folderStarts;
    std::deque<fs::path> chosenFolders;
    std::vector<fs::path> templateStarts;
    fs::path chosenTemplate;
    std::vector<std::vector<std::string>> offered;
    // Runs while the selection is up for the n-th time (from 1).
    std::function<void(std::size_t pass)> onOffer;
    TProgressLog progress;
};

TEST_F(ExportWindow, EachExportWritesWhatTheCommandLineWritesIntoANewFolder) {
    struct TCase {
        const char* Command;
        const char* Separator; // the menu entry, and the command line's name for it
        const char* CliSeparator;
        const char* Format;
        std::vector<std::string> Files;
    };
    const TCase cases[] = {
        {"Spreadsheet1", "Comma1", "comma", "spreadsheet", {"Line1.txt", "Line1~.txt"}},
        {"Spreadsheet1", "Space1", "space", "spreadsheet", {"Line1.txt", "Line1~.txt"}},
        {"Spreadsheet1", "Tabulation1", "tab", "spreadsheet", {"Line1.txt", "Line1~.txt"}},
        {"Dexlan1",
         "Comma1",
         "comma",
         "dexlan",
         {"Line1.cfg", "Line1_Coor.txt", "Line1_Quad.txt", "Line1~.cfg", "Line1~_Coor.txt",
          "Line1~_Quad.txt"}},
        {"UnifiedData1", "Tabulation1", "tab", "unified", {"Line1.ohm", "Line1~.ohm"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Command) + " " + c.Separator);
        const fs::path target = temp / c.Command / c.Separator / "new";
        const fs::path expected = temp / c.Command / c.Separator / "cli";
        auto window = Open();
        Trigger(*window, c.Separator);
        folderStarts.clear();
        offered.clear();
        chosenFolders = {target, target};
        Choose({"Line1.b", "Line1.a"});

        Trigger(*window, c.Command);

        EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
        // Each pass offers what is left; the chooser starts where the last
        // pass wrote, the first time in the data folder.
        EXPECT_EQ(offered, (std::vector<std::vector<std::string>>{
                               {"Line1.a", "Line1.b", "Moved"}, {"Line1.a", "Moved"}, {"Moved"}}));
        EXPECT_EQ(folderStarts, (std::vector<fs::path>{home(), target}));
        RunCli({"--format", c.Format, "--separator", c.CliSeparator, "--to",
                QString::fromStdString(expected.string()), "--sequence", "Line1.a", "--sequence",
                "Line1.b"});
        const std::map<std::string, std::string> written = FolderContents(target);
        std::vector<std::string> names;
        for (const auto& [name, bytes] : written)
            names.push_back(name);
        EXPECT_EQ(names, c.Files);
        EXPECT_TRUE(written == FolderContents(expected));
    }
}

TEST_F(ExportWindow, SeqWritesTheChosenSequencesIntoTheTemplate) {
    chosenTemplate = temp / "template.seq";
    WriteText(chosenTemplate, LegacyTemplate());
    WriteText(temp / "cli.seq", LegacyTemplate());
    auto window = Open();
    Choose({"Line1.a", "Line1.b"});

    Trigger(*window, "Seq1");

    EXPECT_TRUE(messages.shown.empty()) << messages.Texts().front();
    EXPECT_EQ(templateStarts, std::vector<fs::path>{window->SequenceFolder()});
    EXPECT_EQ(offered.size(), 3u); // the third time is Quit
    RunCli({"--format", "seq", "--to", QString::fromStdString((temp / "cli.seq").string()),
            "--sequence", "Line1.a", "--sequence", "Line1.b"});
    EXPECT_EQ(ReadText(chosenTemplate), ReadText(temp / "cli.seq"));
}

// Moved uses the electrode numbers of Line1.a at other places: one file
// cannot hold both, so it is refused, the file keeps Line1.a alone and the
// user may go on.
TEST_F(ExportWindow, SeqRefusesASequenceThatCannotShareTheFileAndGoesOn) {
    chosenTemplate = temp / "template.seq";
    WriteText(chosenTemplate, LegacyTemplate());
    WriteText(temp / "cli.seq", LegacyTemplate());
    auto window = Open();
    Choose({"Line1.a", "Moved", "Line1.b"}, false); // the list is empty then

    Trigger(*window, "Seq1");

    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& refusal = messages.shown[0].Text;
    EXPECT_EQ(messages.shown[0].Kind, "error");
    EXPECT_NE(refusal.find("template.seq"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("Moved fits a legacy file of its own"), std::string::npos) << refusal;
    EXPECT_EQ(offered.back(), std::vector<std::string>{"Line1.b"});
    RunCli({"--format", "seq", "--to", QString::fromStdString((temp / "cli.seq").string()),
            "--sequence", "Line1.a", "--sequence", "Line1.b"});
    EXPECT_EQ(ReadText(chosenTemplate), ReadText(temp / "cli.seq"));
}

// Said before any sequence is chosen: no choice could make it fit.
TEST_F(ExportWindow, SeqIntoAFileThatIsNoLegacyFileEndsWithItsReason) {
    chosenTemplate = temp / "notes.txt";
    WriteText(chosenTemplate, "just notes");
    auto window = Open();

    Trigger(*window, "Seq1");

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].Text.find("notes.txt: not a legacy sequence file"),
              std::string::npos)
        << messages.shown[0].Text;
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(ReadText(chosenTemplate), "just notes");
}

// The template changed behind the program's back while the selection was
// up, so the first sequence is refused; put right, the next one chosen is
// the first in the file.
TEST_F(ExportWindow, SeqOffersTheSelectionAgainAfterARefusedFirstSequence) {
    chosenTemplate = temp / "template.seq";
    WriteText(chosenTemplate, LegacyTemplate());
    WriteText(temp / "cli.seq", LegacyTemplate());
    auto window = Open();
    onOffer = [this](std::size_t pass) {
        if (pass == 1) WriteText(chosenTemplate, "damaged");
        if (pass == 2) WriteText(chosenTemplate, LegacyTemplate());
    };
    Choose({"Line1.a", "Line1.b"});

    Trigger(*window, "Seq1");

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Kind, "error");
    EXPECT_NE(messages.shown[0].Text.find("template.seq: not a legacy sequence file"),
              std::string::npos)
        << messages.shown[0].Text;
    EXPECT_EQ(offered, (std::vector<std::vector<std::string>>{
                           {"Line1.a", "Line1.b", "Moved"}, {"Line1.b", "Moved"}, {"Moved"}}));
    RunCli({"--format", "seq", "--to", QString::fromStdString((temp / "cli.seq").string()),
            "--sequence", "Line1.b"});
    EXPECT_EQ(ReadText(chosenTemplate), ReadText(temp / "cli.seq"));
}

TEST_F(ExportWindow, CancellingEndsTheExportWithoutAWord) {
    chosenTemplate.clear();
    auto window = Open();

    Choose({}); // Quit in the selection
    Trigger(*window, "Spreadsheet1");
    EXPECT_TRUE(folderStarts.empty());

    Choose({"Line1.a"}, false); // Cancel in the folder chooser
    Trigger(*window, "Dexlan1");
    EXPECT_EQ(folderStarts.size(), 1u);
    EXPECT_EQ(offered.size(), 2u);

    Trigger(*window, "Seq1"); // Cancel in the template chooser
    EXPECT_EQ(templateStarts.size(), 1u);
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_TRUE(messages.shown.empty());
}

// A folder that cannot be used names itself and sends the user back to the
// chooser; the next good one is written into.
TEST_F(ExportWindow, UnusableFoldersAreOfferedAgain) {
    WriteText(temp / "afile", "x");
    const fs::path underAFile = temp / "afile" / "sub";
    const fs::path good = temp / "good";
    auto window = Open();
    chosenFolders = {underAFile, temp / "afile", good};
    Choose({"Moved"});

    Trigger(*window, "Spreadsheet1");

    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].Kind, "error");
    EXPECT_EQ(messages.shown[0].Text, "Directory Error\n\n" + underAFile.string());
    EXPECT_EQ(messages.shown[1].Kind, "tell");
    EXPECT_EQ(messages.shown[1].Text,
              "Please create new directory\n\n" + (temp / "afile").string());
    EXPECT_EQ(folderStarts, (std::vector<fs::path>{home(), home(), home()}));
    EXPECT_TRUE(fs::exists(good / "Moved.txt"));
}

// A folder in the place of the coordinates file: the quadripoles are
// written, the export stops at the coordinates naming them, and says what
// it wrote.
TEST_F(ExportWindow, AFileThatCannotBeWrittenEndsTheExportNamingIt) {
    const fs::path target = temp / "out";
    fs::create_directories(target / "Moved_Coor.txt");
    auto window = Open();
    chosenFolders = {target};
    Choose({"Moved"}, false);

    Trigger(*window, "Dexlan1");

    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& text = messages.shown[0].Text;
    EXPECT_EQ(messages.shown[0].Kind, "error");
    EXPECT_NE(text.find((target / "Moved_Coor.txt").string()), std::string::npos) << text;
    EXPECT_NE(text.find("Written:\n" + (target / "Moved_Quad.txt").string()), std::string::npos)
        << text;
    EXPECT_EQ(offered.size(), 1u);
    EXPECT_FALSE(fs::exists(target / "Moved.cfg"));
}

TEST_F(ExportWindow, ProgressFollowsEachFileAndStopLeavesTheWrittenOnesComplete) {
    const fs::path target = temp / "out";
    RunCli({"--format", "dexlan", "--to", QString::fromStdString((temp / "cli").string()),
            "--sequence", "Moved"});
    progress.stopAt = 4; // the second file of the second sequence
    auto window = Open();
    chosenFolders = {target, target};
    Choose({"Moved", "Line1.a"}, false);

    Trigger(*window, "Dexlan1");

    using TStep = TProgressLog::TStep;
    EXPECT_EQ(progress.steps, (std::vector<TStep>{{"Moved_Quad.txt", 0, 3},
                                                  {"Moved_Coor.txt", 1, 3},
                                                  {"Moved.cfg", 2, 3},
                                                  {"Line1_Quad.txt", 0, 3},
                                                  {"Line1_Coor.txt", 1, 3}}));
    EXPECT_EQ(progress.finished, 2);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Text,
              "Export stopped.\n\nWritten:\n" + (target / "Moved_Quad.txt").string() + "\n" +
                  (target / "Moved_Coor.txt").string() + "\n" + (target / "Moved.cfg").string() +
                  "\n" + (target / "Line1_Quad.txt").string());
    EXPECT_EQ(offered.size(), 2u);
    auto written = FolderContents(target);
    EXPECT_EQ(written.size(), 4u);
    for (const auto& [name, bytes] : FolderContents(temp / "cli"))
        EXPECT_EQ(written[name], bytes) << name;
}

// The progress window of the program: it names the file and its Cancel
// stops the export.
TEST(ExportProgressWindow, ShowsTheFileAndTakesCancel) {
    QWidget owner;
    owner.show();
    TQtExportProgress progress(&owner);
    QProgressDialog& dialog = progress.Dialog();
    EXPECT_FALSE(dialog.isVisible());
    dialog.setMinimumDuration(0);

    // Up once the first file has taken its time (none, here).
    EXPECT_TRUE(progress.Writing("Line1_Quad.txt", 0, 3));
    EXPECT_TRUE(progress.Writing("Line1_Coor.txt", 1, 3));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.objectName(), "ExportProgressDlg");
    EXPECT_EQ(dialog.labelText(), "Writing Line1_Coor.txt");
    EXPECT_EQ(dialog.value(), 1);
    EXPECT_EQ(dialog.maximum(), 3);

    dialog.findChild<QPushButton*>()->click();
    EXPECT_FALSE(progress.Writing("Line1.cfg", 2, 3));
    progress.Finished();
    EXPECT_FALSE(dialog.isVisible());

    // A new sequence starts with Cancel forgotten.
    EXPECT_TRUE(progress.Writing("Line2_Quad.txt", 0, 3));
    progress.Finished();
}

// The chooser of the export folder makes a new folder, and the folder just
// named is the one chosen.
TEST(ExportFolderChooser, ANewFolderNamedInPlaceIsChosen) {
    TTempFolder temp;
    fs::create_directories(temp / "Old");
    WhenModal("ExportFolderDlg", [](QWidget* modal) {
        auto* newFolder = modal->findChild<QToolButton*>("newFolderButton");
        ASSERT_TRUE(newFolder);
        ASSERT_TRUE(newFolder->isEnabled());
        newFolder->click();
        // The name is typed where the new folder shows in the list.
        QLineEdit* editor = nullptr;
        for (QLineEdit* edit : modal->findChildren<QLineEdit*>())
            if (edit->objectName() != "fileNameEdit" && edit->isVisible()) editor = edit;
        ASSERT_TRUE(editor);
        editor->setText("Exports");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QApplication::processEvents(); // the name is committed from the event loop
        EXPECT_EQ(modal->findChild<QLineEdit*>("fileNameEdit")->text(), "Exports");
        QMetaObject::invokeMethod(modal, "accept");
    });
    EXPECT_EQ(ChooseExportFolder(nullptr, temp.Path()), temp / "Exports");
    EXPECT_TRUE(fs::is_directory(temp / "Exports"));
}

} // namespace
