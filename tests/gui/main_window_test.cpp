/*
 * Drives TMainFrm through start, commands and close, with every desktop service in
 * TMainFrmServices replaced by a lambda that records its calls in fixture members. Each test opens
 * a window on a fresh data folder under temp/home and a fresh settings folder. It triggers actions
 * or calls handlers directly, then checks the recorded calls, the enabled and checked states, and
 * what TSettingsFolder holds. The tests expect settings to be written only when FormCloseQuery
 * returns true. They also expect the port to be made on FormActivate or after a configuration
 * edit, not at construction.
 */
#include "cable/cable_files.h"
#include "comm/make_port.h"
#include "gui/settings_fixture.h"
#include "shell/main_frm.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// A first run in a fresh data folder and settings folder, with every desktop
// service replaced by a recorder.
class MainWindow : public ::testing::Test {
protected:
    // Builds a fresh set of services on each call. Every lambda captures this, so calls from any
    // window opened by a test land in the same fixture members. The arguments are moved into the
    // window as its command line.
    std::unique_ptr<TMainFrm> Open(std::vector<std::string> arguments = {}) {
        TMainFrmServices services;
        services.Messages = &messages;
        // Records the port setting each time a port is made, then delegates to the real MakePort
        // so the window gets a working port object.
        services.MakePort = [this](int setting, const TComDevices& devices) {
            madePorts.push_back(setting);
            return MakePort(setting, devices);
        };
        services.UsbDevicePresent = [this] { return usbPresent; };
        // Records whether the port was locked, applies the test's edit to the window's
        // configuration, and reports the dialog as accepted.
        services.EditConfiguration = [this](QWidget*, TConfiguration& configuration,
                                            bool portLocked, TMessages&) {
            lockedAtEdit.push_back(portLocked);
            edit(configuration);
            return true;
        };
        services.OpenWebPage = [this](const std::string& location) {
            openedPages.push_back(location);
        };
        services.ShowHelpTopic = [this](QWidget*, int topic) { helpTopics.push_back(topic); };
        services.EditCableSet = [this](QWidget*, bool modify, const std::filesystem::path& folder,
                                       const TCable& cable, TMessages&) {
            cableEdits.push_back({modify, folder, cable.Name()});
        };
        // Returns chosenCableFile, which is an empty path until a test sets it. The cable test
        // relies on that empty path for its cancelled Modify.
        services.ChooseCableSetFile = [this](QWidget*, const std::filesystem::path& folder) {
            cableChooserFolders.push_back(folder);
            return chosenCableFile;
        };
        // Always returns an empty path. The tests only inspect the recorded start folder and kind
        // of choice.
        services.ChooseSetFolder = [this](QWidget*, const std::filesystem::path& start,
                                          TSetFolderChoice choice) {
            setChooserRequests.push_back({start, choice});
            return std::filesystem::path();
        };
        return std::make_unique<TMainFrm>(temp / "home", std::move(arguments), services);
    }

    // Records a failure naming the object when it is missing and returns null. The enablement
    // loops read a missing object as disabled, on top of that failure.
    template <typename T = QWidget> static T* Find(TMainFrm& window, const char* name) {
        T* found = window.findChild<T*>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }

    // A missing action has already been reported by Find, so it is simply not triggered.
    static void Trigger(TMainFrm& window, const char* name) {
        if (QAction* action = Find<QAction>(window, name)) action->trigger();
    }

    // Declared before settingsFolder, which is built on a path inside it. Members are constructed
    // in declaration order and destroyed in reverse, so the temp folder outlives the settings
    // folder.
    TTempFolder temp;
    TSettingsFolder settingsFolder{temp / "config"};
    TScriptedMessages messages;
    std::vector<int> madePorts;
    bool usbPresent = false;
    std::vector<bool> lockedAtEdit;
    // The default edit leaves the configuration as it was, so Configuration1Click changes nothing
    // unless a test sets edit.
    std::function<void(TConfiguration&)> edit = [](TConfiguration&) {};
    std::vector<std::string> openedPages;
    std::vector<int> helpTopics;
    // Holds what each cable editor call received: New or Modify, the folder, and the name of the
    // cable passed in.
    struct TCableEdit {
        bool Modify;
        std::filesystem::path Folder;
        std::string Name;
    };
    std::vector<TCableEdit> cableEdits;
    std::vector<std::filesystem::path> cableChooserFolders;
    std::filesystem::path chosenCableFile;
    std::vector<std::pair<std::filesystem::path, TSetFolderChoice>> setChooserRequests;
};

// A first run must show no message, create the three data folders, and check Space1 as the
// separator.
TEST_F(MainWindow, AFirstRunStartsWithItsDefaultsAndWritesEverySettingAtClose) {
    auto window = Open();
    ASSERT_TRUE(window->Ready());
    EXPECT_TRUE(messages.shown.empty());
    for (const char* folder : {"Vortan", "Cable", "Sequence"})
        EXPECT_TRUE(std::filesystem::is_directory(temp / "home" / folder)) << folder;
    EXPECT_TRUE(Find<QAction>(*window, "Space1")->isChecked());

    ASSERT_TRUE(window->FormCloseQuery());

    // The defaults expected in the settings file after a successful close.
    const std::pair<const char*, int> written[] = {
        {"New", 1},          {"Modify", 1},         {"Import", 1},
        {"Delete", 1},       {"TabSeparateur", 32}, {"PortNumVortan", 1},
        {"PortNumModem", 3},
    };
    for (const auto& [key, value] : written)
        EXPECT_EQ(TSettingsFolder::Stored(key), QVariant(value).toString()) << key;
    EXPECT_EQ(TSettingsFolder::Stored("ComDevice1").toString(), "/dev/ttyS0");
}

// Each entry pairs an action's object name with the enabled state expected just after opening.
TEST_F(MainWindow, OnlyTheCommandsBuiltSoFarAreEnabled) {
    auto window = Open();
    const std::pair<const char*, bool> actions[] = {
        {"NewSeq", true},         {"OpenSeq", true},           {"SaveSeq", true},
        {"Saveas1", true},        {"VortanZentilT5T6", false}, {"VortanTamsaKor1", false},
        {"Dexlan1", false},       {"Spreadsheet1", false},     {"Seq1", false},
        {"UnifiedData1", false},  {"Connect1", true},          {"Deletesequence1", false},
        {"NewCable", true},       {"ModifyCable", true},       {"Comma1", true},
        {"Configuration1", true}, {"HelponOrdanix1", true},    {"Homepage1", true},
        {"About1", true},
    };
    for (const auto& [name, enabled] : actions) {
        const QAction* action = Find<QAction>(*window, name);
        EXPECT_EQ(action && action->isEnabled(), enabled) << name;
    }
    // The same check for widgets, found by object name anywhere under the window.
    const std::pair<const char*, bool> controls[] = {
        {"NewSeqBtn", true},       {"ImportSeqBtn", true},   {"ModifySeqBtn", false},
        {"DeleteSeqBtn", false},   {"StopUpLoadBtn", false}, {"UpLoadLbl", false},
        {"UploadTBtn", true},      {"ToolButton6", false},   {"TGraphReportFrame1", false},
        {"SequenceListBox", true},
    };
    for (const auto& [name, enabled] : controls) {
        const QWidget* control = Find(*window, name);
        EXPECT_EQ(control && control->isEnabled(), enabled) << name;
    }
    EXPECT_TRUE(Find<QProgressBar>(*window, "ProgressBar")->isHidden());
}

TEST_F(MainWindow, TheStoredSeparatorChecksOneEntryAndAnUnknownOneBecomesSpace) {
    struct TCase {
        int Stored;
        const char* Checked;
        int WrittenBack;
    };
    // Each case stores a value, opens a fresh window, expects exactly one of the three entries
    // checked, then closes and reads back the value. 59 matches none of the entries, so Space1 is
    // checked and 32 is written back, which is the value that goes with Space1.
    const TCase cases[] = {{9, "Tabulation1", 9}, {44, "Comma1", 44}, {59, "Space1", 32}};
    for (const TCase& c : cases) {
        // The settings folder persists across the loop, so each case overwrites the value left by
        // the one before.
        TSettingsFolder::Store("TabSeparateur", c.Stored);
        auto window = Open();
        for (const char* entry : {"Comma1", "Space1", "Tabulation1"})
            EXPECT_EQ(Find<QAction>(*window, entry)->isChecked(), std::string(entry) == c.Checked)
                << "stored " << c.Stored << ", entry " << entry;
        ASSERT_TRUE(window->FormCloseQuery());
        EXPECT_EQ(TSettingsFolder::Stored("TabSeparateur").toInt(), c.WrittenBack);
    }
}

TEST_F(MainWindow, ChoosingASeparatorChecksOnlyItAndIsWrittenAtClose) {
    auto window = Open();
    // The entries act as one exclusive group, so after Comma1 and then Tabulation1 only
    // Tabulation1 stays checked.
    Trigger(*window, "Comma1");
    Trigger(*window, "Tabulation1");

    EXPECT_FALSE(Find<QAction>(*window, "Comma1")->isChecked());
    EXPECT_FALSE(Find<QAction>(*window, "Space1")->isChecked());
    EXPECT_TRUE(Find<QAction>(*window, "Tabulation1")->isChecked());
    EXPECT_FALSE(TSettingsFolder::Stored("TabSeparateur").isValid()); // only at close
    ASSERT_TRUE(window->FormCloseQuery());
    EXPECT_EQ(TSettingsFolder::Stored("TabSeparateur").toInt(), 9);
}

// A plain file where the Sequence folder should go makes folder creation fail at start.
TEST_F(MainWindow, ADataFolderThatCannotBeMadeEndsTheStartWithoutWritingSettings) {
    std::filesystem::create_directories(temp / "home");
    std::ofstream(temp / "home" / "Sequence") << "a file, not a folder";

    auto window = Open();

    EXPECT_FALSE(window->Ready());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Kind, "error");
    // rfind with position 0 is a starts-with test: the message must begin with "Directory Error".
    EXPECT_EQ(messages.shown[0].Text.rfind("Directory Error", 0), 0u) << messages.shown[0].Text;
    EXPECT_NE(messages.shown[0].Text.find((temp / "home" / "Sequence").string()),
              std::string::npos);
    // The settings file must not exist at all, which proves a failed start writes nothing.
    EXPECT_FALSE(std::filesystem::exists(TSettingsFolder::FileName().toStdString()));
}

TEST_F(MainWindow, ASettingsProblemIsShownAndTheStartGoesOn) {
    // Delete holds a number in the defaults, so "yes" is a value the window must report. Even so,
    // the window must still come up Ready.
    TSettingsFolder::Store("Delete", "yes");

    auto window = Open();

    EXPECT_TRUE(window->Ready());
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("Delete"), std::string::npos);
}

TEST_F(MainWindow, TheArgumentsFolderBecomesTheSequenceFolderWhenShown) {
    const std::filesystem::path folder = temp / "survey";
    // The argument names a file, and its folder is expected as the sequence folder. Until the
    // window is shown, the default home/Sequence stays in force.
    auto window = Open({(folder / "line1.sqx").string()});
    EXPECT_EQ(window->SequenceFolder(), temp / "home" / "Sequence");

    window->show();

    EXPECT_EQ(window->SequenceFolder(), folder);
    QCoreApplication::processEvents(); // the set's Open... runs once the window is up
    ASSERT_EQ(setChooserRequests.size(), 1u);
    EXPECT_EQ(setChooserRequests[0].first, folder);
    EXPECT_EQ(setChooserRequests[0].second, TSetFolderChoice::Open);
    window->hide();
}

// The answers are used in order. The first close hears No, runs Save as, returns false and writes
// nothing. The second hears Yes, quits and writes the settings.
TEST_F(MainWindow, UnsavedWorkIsAskedAboutAndNoKeepsTheWindowOpen) {
    auto window = Open();
    window->SetModified(true);
    messages.answers = {TMessageButton::No, TMessageButton::Yes};

    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_FALSE(TSettingsFolder::Stored("TabSeparateur").isValid());
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_TRUE(TSettingsFolder::Stored("TabSeparateur").isValid());

    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].Text, "Quit without saving the set of sequences");
    EXPECT_EQ(messages.shown[0].Caption, "Are you sure ?");
    ASSERT_EQ(setChooserRequests.size(), 1u); // No ran Save as...
    EXPECT_EQ(setChooserRequests[0].second, TSetFolderChoice::SaveAs);
}

// Setting 2 shows the Com2 picture. Setting 5 shows the USB picture, which depends on whether the
// converter is present. Setting 9 shows no picture and leaves the label's pixmap null. The picture
// is only expected after FormActivate.
TEST_F(MainWindow, ThePortPictureFollowsTheSettingAndTheConverter) {
    struct TCase {
        int Setting;
        bool UsbPresent;
        std::optional<TPortPicture> Picture;
    };
    const TCase cases[] = {{2, false, TPortPicture::Com2},
                           {5, false, TPortPicture::UsbAbsent},
                           {5, true, TPortPicture::UsbPresent},
                           {9, true, std::nullopt}};
    for (const TCase& c : cases) {
        TSettingsFolder::Store("PortNumVortan", c.Setting);
        usbPresent = c.UsbPresent;
        auto window = Open();
        window->FormActivate();
        EXPECT_EQ(window->ShownPortPicture(), c.Picture) << "setting " << c.Setting;
        EXPECT_EQ(Find<QLabel>(*window, "Image2")->pixmap().isNull(), !c.Picture);
    }
}

TEST_F(MainWindow, APortNeverOpenedIsMadeAgainAndAnOpenedOneLocksTheConfiguration) {
    auto window = Open();
    window->FormActivate();
    // FormActivate makes a port for the default setting 1, which is the first entry expected in
    // madePorts.
    ASSERT_TRUE(window->Port());
    edit = [](TConfiguration& configuration) { configuration.PortNumVortan = 5; };

    // The port has never been opened, so the edit is not locked. Changing the setting to 5 makes a
    // new port, giving madePorts {1, 5}. That port is the USB link, and its picture shows the
    // converter absent because usbPresent is false.
    window->Configuration1Click();

    EXPECT_EQ(madePorts, (std::vector<int>{1, 5}));
    EXPECT_EQ(window->ShownPortPicture(), TPortPicture::UsbAbsent);
    std::string kind;
    EXPECT_EQ(window->Port()->GetPortKind(kind), "USB");

    window->Port()->SetState(5); // as an upload opening the link leaves it
    window->Port()->SetState(0);
    TPortVirt* opened = window->Port();
    // After the port has been opened once, the second edit is expected to be locked. Neither the
    // edit nor a later FormActivate may replace the port object or make another one.
    window->Configuration1Click();
    window->FormActivate();

    EXPECT_EQ(lockedAtEdit, (std::vector<bool>{false, true}));
    EXPECT_EQ(window->Port(), opened);
    EXPECT_EQ(madePorts.size(), 2u);
}

// Changes accepted in the configuration dialog are held by the window and only reach the settings
// file at close.
TEST_F(MainWindow, ConfigurationChangesAreKeptForTheClose) {
    auto window = Open();
    edit = [](TConfiguration& configuration) {
        configuration.ModifyEnabled = false;
        configuration.PortNumModem = 4;
    };

    window->Configuration1Click();
    ASSERT_TRUE(window->FormCloseQuery());

    EXPECT_EQ(TSettingsFolder::Stored("Modify").toInt(), 0);
    EXPECT_EQ(TSettingsFolder::Stored("PortNumModem").toInt(), 4);
}

TEST_F(MainWindow, HelpAndWebCommandsOpenTheirTopicsAndStoredPages) {
    TSettingsFolder::Store("HomePage", "https://home.example/");
    TSettingsFolder::Store("LastUpdate", "file:///usr/bin/xterm");
    auto window = Open();

    // The two help commands record topics 100 and 500. The three web commands lead to two opened
    // pages and a single message that names the stored file: location.
    for (const char* command :
         {"HelponOrdanix1", "Helponarraytype1", "Homepage1", "Productsupport1", "Lastupdate1"})
        Trigger(*window, command);

    EXPECT_EQ(helpTopics, (std::vector<int>{100, 500}));
    ASSERT_EQ(openedPages.size(), 2u);
    EXPECT_EQ(openedPages[0], "https://home.example/");
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("file:///usr/bin/xterm"), std::string::npos);
}

// New edits an empty cable set; Modify edits the chosen file's cable set,
// and a file that is no cable set opens nothing and says why.
TEST_F(MainWindow, TheCableCommandsOpenTheEditorInTheCableFolder) {
    auto window = Open();
    // Every cable command must work in the Cable folder of the data folder, which the chooser
    // check at the end confirms for all three Modify calls.
    const std::filesystem::path cables = temp / "home" / "Cable";
    Trigger(*window, "NewCable");
    ASSERT_EQ(cableEdits.size(), 1u);
    EXPECT_FALSE(cableEdits[0].Modify);
    EXPECT_EQ(cableEdits[0].Folder, cables);

    Trigger(*window, "ModifyCable"); // cancelled
    EXPECT_EQ(cableEdits.size(), 1u);

    TCable line;
    line.SetName("Line7");
    // Writes a real cable set file, so the chooser hands back a file the window can read.
    ASSERT_TRUE(WriteCableFile(cables / "Line7.cbl", line));
    chosenCableFile = cables / "Line7.cbl";
    Trigger(*window, "ModifyCable");
    ASSERT_EQ(cableEdits.size(), 2u);
    EXPECT_TRUE(cableEdits[1].Modify);
    EXPECT_EQ(cableEdits[1].Name, "Line7");

    // A file in the Cable folder that holds no cable set must open no editor and produce a message
    // naming the file.
    std::ofstream(cables / "broken.cbl") << "not a cable set";
    chosenCableFile = cables / "broken.cbl";
    Trigger(*window, "ModifyCable");
    EXPECT_EQ(cableEdits.size(), 2u);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_NE(messages.shown.back().Text.find("broken.cbl"), std::string::npos)
        << messages.shown.back().Text;
    EXPECT_EQ(cableChooserFolders, std::vector<std::filesystem::path>(3, cables));
}

} // namespace
