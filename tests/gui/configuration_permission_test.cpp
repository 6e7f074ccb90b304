/*
 * Checks how DevicePermissionText turns the chosen instrument and modem lines and the four device
 * paths into a note that names each chosen port whose device is refused, followed by kDialoutHint.
 * Device access is stubbed through a TDeviceAccessCheck callback, so no real device is opened. The
 * last test watches the same note live in TConfigurationFrm as the port combo and a device edit
 * change, and shows that OK still accepts.
 */
#include "shell/configuration_frm.h"
#include "shell/configuration_rules.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <set>

namespace {

// Devices the user may not open; every other path opens.
TDeviceAccessCheck Refusing(std::set<std::string> refused) {
    // The set is captured by value, so the check stays valid after the argument is gone.
    return [refused](const std::string& path) {
        return refused.count(path) != 0 ? TDeviceAccess::Denied : TDeviceAccess::Allowed;
    };
}

// The expected note: the port lines, a newline, then the hint.
std::string Hinted(const std::string& lines) {
    return lines + "\n" + kDialoutHint;
}

TEST(DevicePermissionText, NamesEachChosenRefusedPortOnceThenTheHint) {
    struct TCase {
        const char* what;
        int vortanLine;
        int modemLine;
        std::array<std::string, 4> paths;
        std::set<std::string> refused;
        std::string text;
    };
    const TCase cases[] = {
        {"an empty edit stands for the usual device",
         0,
         2,
         {},
         {"/dev/ttyS0"},
         Hinted("Com 1: no permission to open /dev/ttyS0")},
        {"the modem port is checked while USB is chosen",
         4,
         2,
         {},
         {"/dev/ttyS2"},
         Hinted("Com 3: no permission to open /dev/ttyS2")},
        {"both ports, in list order",
         3,
         0,
         {"", "", "", " /dev/ttyUSB1 "},
         {"/dev/ttyS0", "/dev/ttyUSB1"},
         Hinted("Com 1: no permission to open /dev/ttyS0\n"
                "Com 4: no permission to open /dev/ttyUSB1")},
        {"one port for both is named once",
         1,
         1,
         {},
         {"/dev/ttyS1"},
         Hinted("Com 2: no permission to open /dev/ttyS1")},
        {"a refused device on a port not chosen", 0, 2, {}, {"/dev/ttyS1", "/dev/ttyS3"}, ""},
        {"nothing chosen", kNoLine, kNoLine, {}, {"/dev/ttyS0"}, ""},
    };
    for (const TCase& c : cases) {
        TConfigurationChoice choice;
        choice.VortanLine = c.vortanLine;
        choice.ModemLine = c.modemLine;
        choice.DevicePaths = c.paths;
        EXPECT_EQ(DevicePermissionText(choice, Refusing(c.refused)), c.text) << c.what;
    }
}

// Missing is not Denied: a device that does not exist adds neither a line nor the hint.
TEST(DevicePermissionText, AMissingDeviceIsNoPermissionMatter) {
    TConfigurationChoice choice;
    choice.VortanLine = 0;
    choice.ModemLine = 2;
    const auto nothingThere = [](const std::string&) { return TDeviceAccess::Missing; };
    EXPECT_EQ(DevicePermissionText(choice, nothingThere), "");
}

// The note follows the choice as it is made, and never holds OK back.
TEST(ConfigurationPermissionNote, FollowsThePortsAndDevicesAndLeavesOkFree) {
    TConfiguration configuration; // instrument Com 1, modem Com 3
    // A refused /dev/x lets a later edit make Com 3 refused as well.
    TConfigurationFrm dialog(configuration, nullptr, nullptr, Refusing({"/dev/ttyS0", "/dev/x"}));
    dialog.show();
    auto* note = dialog.findChild<QLabel*>("PermissionLbl");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text().toStdString(), Hinted("Com 1: no permission to open /dev/ttyS0"));

    // With USB chosen for the instrument, only the modem's Com 3 on the allowed /dev/ttyS2 is
    // left, so the note hides.
    dialog.findChild<QComboBox*>("VortanPortCB")->setCurrentIndex(4);
    EXPECT_FALSE(note->isVisible()) << "USB is linkprobe's to check";

    // Pointing Com 3 at the refused path brings the note back, naming the new path.
    dialog.findChild<QLineEdit*>("ComDevice3Edt")->setText("/dev/x");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text().toStdString(), Hinted("Com 3: no permission to open /dev/x"));

    // OK is accepted even while the note lists a refused device.
    dialog.OkBtnClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
