/*
 * Checks the shell's settings rules and the main settings store. Pure helpers are checked against
 * tables of inputs and expected results: separator filtering, the web-address test, the port
 * picture, the folder taken from the arguments, and data folder creation on disk. The
 * SettingsStore fixture points QSettings at a temporary folder. Its tests write raw keys with
 * TSettingsFolder, or write through WriteMainSettings, then check what ReadMainSettings returns:
 * an empty string on success, or a problem text.
 */
#include "gui/settings_fixture.h"
#include "shell/data_folders.h"
#include "shell/main_settings.h"
#include "shell/port_picture.h"
#include "shell/settings_store.h"
#include "support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Each pair is the stored value and the one in use: only 9 and 44 pass through, and every other
// value, including negatives and values above 255, falls back to 32.
TEST(SettingsRules, OnlyTabAndCommaSurviveAsSeparators) {
    const std::pair<int, int> cases[] = {{9, 9},  {44, 44}, {32, 32}, {59, 32},
                                         {1, 32}, {0, 32},  {-9, 32}, {300, 32}};
    for (const auto& [stored, used] : cases)
        EXPECT_EQ(KnownSeparator(stored), used) << "stored " << stored;
}

TEST(SettingsRules, OnlyWebAddressesCountAsWebPages) {
    const std::pair<const char*, bool> cases[] = {
        {"https://www.kelm-instruments.example/", true},
        {"http://intranet/updates", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"HTTPS://upper.example", false},
    };
    for (const auto& [location, web] : cases)
        EXPECT_EQ(IsWebLocation(location), web) << location;
}

// Settings 1 and 4 give their COM picture whatever the converter does. 5 chooses between the two
// USB pictures by converter presence. 0, 6, 9 and -1 give no picture at all.
TEST(PortPicture, FollowsThePortSettingAndTheConverter) {
    struct TCase {
        int Setting;
        bool UsbPresent;
        std::optional<TPortPicture> Picture;
    };
    const TCase cases[] = {
        {1, false, TPortPicture::Com1},
        {4, true, TPortPicture::Com4},
        {5, false, TPortPicture::UsbAbsent},
        {5, true, TPortPicture::UsbPresent},
        {0, true, std::nullopt},
        {6, true, std::nullopt},
        {9, false, std::nullopt},
        {-1, false, std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PortPictureFor(c.Setting, c.UsbPresent), c.Picture)
            << "setting " << c.Setting << " usb " << c.UsbPresent;
}

// Only the first argument counts. A bare file name gives no folder, a trailing slash gives the
// path itself, and a relative path is resolved against the current directory, so "sub/line1.sqx"
// becomes current_path()/"sub".
TEST(ArgumentFolder, IsTheFolderOfTheFirstArgument) {
    const std::filesystem::path here = std::filesystem::current_path();
    struct TCase {
        std::vector<std::string> Arguments;
        std::optional<std::filesystem::path> Folder;
    };
    const TCase cases[] = {
        {{}, std::nullopt},
        {{"line1.sqx"}, std::nullopt},
        {{"/data/F/line1.sqx", "/other/x.txt"}, "/data/F"},
        {{"/data/F/"}, "/data/F"},
        {{"sub/line1.sqx"}, here / "sub"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ArgumentFolder(c.Arguments), c.Folder)
            << (c.Arguments.empty() ? "" : c.Arguments.front());
}

TEST(DataFolders, MissingFoldersAreMade) {
    TTempFolder temp;
    const TDataFolders folders(temp / "home");
    std::filesystem::create_directories(folders.Cable); // an existing one is kept as it is
    // A file inside the existing folder shows that creation leaves its contents alone.
    std::ofstream(folders.Cable / "Line.cbl") << "kept";

    EXPECT_EQ(CreateMissingFolders(folders), std::nullopt);
    for (const auto& folder : {folders.Vortan, folders.Cable, folders.Sequence})
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    EXPECT_TRUE(std::filesystem::exists(folders.Cable / "Line.cbl"));
}

// Folders are made in the order Vortan, Cable, Sequence. A regular file at the Cable path makes
// creation fail with a message naming that path, leaves Vortan made, and stops before Sequence.
TEST(DataFolders, AFileInTheWayIsNamedAndStopsTheFoldersAfterIt) {
    TTempFolder temp;
    const TDataFolders folders(temp.Path());
    std::ofstream(folders.Cable) << "not a folder";

    const std::optional<std::string> problem = CreateMissingFolders(folders);

    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find(folders.Cable.string()), std::string::npos) << *problem;
    EXPECT_TRUE(std::filesystem::is_directory(folders.Vortan));
    EXPECT_FALSE(std::filesystem::exists(folders.Sequence));
}

// temp is declared first so it exists before settingsFolder uses its path; members are built in
// declaration order.
class SettingsStore : public ::testing::Test {
protected:
    TTempFolder temp;
    TSettingsFolder settingsFolder{temp / "config"};
};

// With an empty store, every field keeps its first-run default, and the device paths are filled
// per index, for example index 3 holds "/dev/ttyS3".
TEST_F(SettingsStore, NothingStoredGivesTheFirstRunValues) {
    TMainSettings settings;
    EXPECT_EQ(ReadMainSettings(settings), "");

    const TConfiguration& c = settings.Configuration;
    EXPECT_TRUE(c.NewEnabled && c.ModifyEnabled && c.ImportEnabled && c.DeleteEnabled);
    EXPECT_EQ(settings.TabSeparateur, 32);
    EXPECT_EQ(c.PortNumVortan, 1);
    EXPECT_EQ(c.PortNumModem, 3);
    EXPECT_EQ(c.Devices.Paths[0], "/dev/ttyS0");
    EXPECT_EQ(c.Devices.Paths[3], "/dev/ttyS3");
    EXPECT_TRUE(IsWebLocation(settings.WebPages.HomePage));
}

// Besides the round trip, writing also stores the data folder under a separate full key, and
// TComDevices reads its device paths from the same store.
TEST_F(SettingsStore, WrittenValuesReadBackAndTellTheProcessingSoftwareTheDataFolder) {
    TMainSettings written;
    TConfiguration& c = written.Configuration;
    c.NewEnabled = false;
    c.DeleteEnabled = false;
    c.PortNumVortan = 5;
    c.PortNumModem = 2;
    c.Devices.Paths[1] = "/dev/pts/7";
    written.TabSeparateur = 9;
    written.WebPages.LastUpdate = "https://example.org/new";

    ASSERT_EQ(WriteMainSettings(written, temp / "home"), "");
    TMainSettings read;
    ASSERT_EQ(ReadMainSettings(read), "");

    EXPECT_FALSE(read.Configuration.NewEnabled);
    EXPECT_TRUE(read.Configuration.ModifyEnabled);
    EXPECT_TRUE(read.Configuration.ImportEnabled);
    EXPECT_FALSE(read.Configuration.DeleteEnabled);
    EXPECT_EQ(read.Configuration.PortNumVortan, 5);
    EXPECT_EQ(read.Configuration.PortNumModem, 2);
    EXPECT_EQ(read.Configuration.Devices.Paths, c.Devices.Paths);
    EXPECT_EQ(read.TabSeparateur, 9);
    EXPECT_EQ(read.WebPages.LastUpdate, "https://example.org/new");
    // StoredAt is needed because this key lies outside the initialisation prefix that Stored adds.
    EXPECT_EQ(TSettingsFolder::StoredAt("Vortan/Initialisation/Invrex/OrdanixII").toString(),
              QString::fromStdString((temp / "home").string()));
    // The port object reads the device paths from the same place.
    EXPECT_EQ(TComDevices::FromSettings().Paths, c.Devices.Paths);
}

// Integers are read as booleans by zero or non-zero, so 2 and -1 both count as true; port numbers
// 9 and 0 are kept without any range check.
TEST_F(SettingsStore, AnyNonZeroNumberIsTrueAndOutOfRangePortsAreKept) {
    TSettingsFolder::Store("New", 0);
    TSettingsFolder::Store("Modify", 2);
    TSettingsFolder::Store("Import", -1);
    TSettingsFolder::Store("PortNumVortan", 9);
    TSettingsFolder::Store("PortNumModem", 0);

    TMainSettings settings;
    ASSERT_EQ(ReadMainSettings(settings), "");

    EXPECT_FALSE(settings.Configuration.NewEnabled);
    EXPECT_TRUE(settings.Configuration.ModifyEnabled);
    EXPECT_TRUE(settings.Configuration.ImportEnabled);
    EXPECT_EQ(settings.Configuration.PortNumVortan, 9);
    EXPECT_EQ(settings.Configuration.PortNumModem, 0);
}

// Keys are read in a fixed order. The string "COM2" where an integer belongs stops reading, and
// the problem text names both the key and the settings file. Keys read before it keep their stored
// values, while the failing key and all later ones keep their defaults.
TEST_F(SettingsStore, AValueOfTheWrongKindStopsReadingAndIsNamed) {
    TSettingsFolder::Store("Modify", 0);
    TSettingsFolder::Store("TabSeparateur", 44);
    TSettingsFolder::Store("PortNumVortan", "COM2");
    TSettingsFolder::Store("PortNumModem", 4);

    TMainSettings settings;
    const std::string problem = ReadMainSettings(settings);

    EXPECT_NE(problem.find("PortNumVortan"), std::string::npos) << problem;
    EXPECT_NE(problem.find(TSettingsFolder::FileName().toStdString()), std::string::npos)
        << problem;
    EXPECT_FALSE(settings.Configuration.ModifyEnabled); // read before the problem
    EXPECT_EQ(settings.TabSeparateur, 44);
    EXPECT_EQ(settings.Configuration.PortNumVortan, 1); // the problem and after: defaults
    EXPECT_EQ(settings.Configuration.PortNumModem, 3);
}

// A regular file stands where the settings folder's parent should be, so the store cannot be
// created. The second redirect replaces the fixture's redirect for the rest of this test.
TEST_F(SettingsStore, ASettingsFileThatCannotBeWrittenIsReported) {
    std::ofstream(temp / "blocker") << "in the way";
    TSettingsFolder inAFile(temp / "blocker" / "config");

    const std::string problem = WriteMainSettings(TMainSettings{}, temp / "home");

    EXPECT_NE(problem.find("cannot be written"), std::string::npos) << problem;
}

} // namespace
