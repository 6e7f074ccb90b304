/*
 * Checks how a serial device that is missing or refused is told to the user: DeviceAccessOf
 * classifies a path without opening it, and a port made by MakePort for Com 1 on that path reports
 * its failed open through scripted messages. The fixture creates, in a temporary folder, one empty
 * file with no permissions and one the owner may read and write, and names a third path that does
 * not exist.
 */
#include "comm/make_port.h"
#include "comm/permission_hint.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A device stand-in nobody may read or write; root may all the same, so the
// cases that need a refusal are skipped there.
class RefusedDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is created empty first, then all its permissions are removed.
        std::ofstream(refused) << "";
        fs::permissions(refused, fs::perms::none);
        std::ofstream(allowed) << "";
        fs::permissions(allowed, fs::perms::owner_read | fs::perms::owner_write);
    }
    static bool RunsAsRoot() { return geteuid() == 0; }

    // What opening Com 1 on path tells the user.
    std::string OpenFailureText(const fs::path& path) {
        TComDevices devices;
        devices.Paths[0] = path.string();
        // Port number 1 takes its device from Paths[0].
        const std::unique_ptr<TPortVirt> port = MakePort(1, devices);
        TScriptedMessages messages;
        TLinkHost host;
        host.Messages = &messages;
        port->SetHost(host);
        // A failed open returns 0 and shows one message.
        EXPECT_EQ(port->OpenPort(1, 9600, 0, "", ""), 0);
        // An empty string when nothing was shown, so the prefix checks below fail and print it.
        return messages.shown.empty() ? std::string() : messages.shown.back().Text;
    }

    TTempFolder folder;
    fs::path refused = folder / "ttyRefused";
    fs::path allowed = folder / "ttyAllowed";
    fs::path missing = folder / "ttyMissing";
};

TEST_F(RefusedDevice, AccessIsReadWithoutOpening) {
    EXPECT_EQ(DeviceAccessOf(missing.string()), TDeviceAccess::Missing);
    EXPECT_EQ(DeviceAccessOf(allowed.string()), TDeviceAccess::Allowed);
    if (RunsAsRoot()) GTEST_SKIP() << "root may open any device";
    EXPECT_EQ(DeviceAccessOf(refused.string()), TDeviceAccess::Denied);
}

TEST_F(RefusedDevice, SerialLinkNamesTheDeviceAndOnlyARefusalGetsTheGroupHint) {
    const std::string noDevice = OpenFailureText(missing);
    // rfind with position 0 is a prefix test: the text starts with the path and ": ".
    EXPECT_EQ(noDevice.rfind(missing.string() + ": ", 0), 0u) << noDevice;
    EXPECT_EQ(noDevice.find("dialout"), std::string::npos) << noDevice;

    if (RunsAsRoot()) GTEST_SKIP() << "root may open any device";
    const std::string noPermission = OpenFailureText(refused);
    EXPECT_EQ(noPermission.rfind(refused.string() + ": ", 0), 0u) << noPermission;
    // The hint must be the last line: the text ends with a line break and kDialoutHint.
    const std::string hintLine = std::string("\n") + kDialoutHint;
    // Checked first so that substr below cannot start before the text.
    ASSERT_GT(noPermission.size(), hintLine.size());
    EXPECT_EQ(noPermission.substr(noPermission.size() - hintLine.size()), hintLine) << noPermission;
}

} // namespace
