#include "shell/configuration_frm.h"
#include "shell/configuration_rules.h"
#include "support/scripted_messages.h"

#include <QApplication>
#include <QTextBrowser>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// New and Import are off, unlike the default configuration, so applying the choice shows the flags
// copied; the paths mix a padded entry and an empty one.
TConfigurationChoice ChoiceOf(int vortanLine, int modemLine) {
    TConfigurationChoice choice;
    choice.NewEnabled = false;
    choice.ModifyEnabled = true;
    choice.ImportEnabled = false;
    choice.DeleteEnabled = true;
    choice.VortanLine = vortanLine;
    choice.ModemLine = modemLine;
    choice.DevicePaths = {"/dev/ttyUSB0", " /dev/pts/7 ", "", "/dev/ttyS3"};
    return choice;
}

TEST(ConfigurationRules, OkAppliesButtonsAlwaysAndPortsOnlyWhenUnlocked) {
    const TConfiguration inForce; // Com 1, modem Com 3, all buttons on
    const TConfigurationChoice choice = ChoiceOf(4, 1);

    const TConfigurationOutcome unlocked = ApplyConfigurationChoice(inForce, choice, false);
    EXPECT_FALSE(unlocked.PortLocked);
    EXPECT_EQ(unlocked.Configuration.PortNumVortan, 5);
    EXPECT_EQ(unlocked.Configuration.PortNumModem, 2);
    // The emptied third path becomes /dev/ttyS2, the usual device of Com 3.
    const std::array<std::string, 4> expectedPaths{"/dev/ttyUSB0", "/dev/pts/7", "/dev/ttyS2",
                                                   "/dev/ttyS3"};
    EXPECT_EQ(unlocked.Configuration.Devices.Paths, expectedPaths)
        << "paths are trimmed and an emptied one returns to its usual device";

    // Locked keeps the ports and paths in force, while the loop below shows the button flags still
    // taken from the choice.
    const TConfigurationOutcome locked = ApplyConfigurationChoice(inForce, choice, true);
    EXPECT_TRUE(locked.PortLocked);
    EXPECT_EQ(locked.Configuration.PortNumVortan, 1);
    EXPECT_EQ(locked.Configuration.PortNumModem, 3);
    EXPECT_EQ(locked.Configuration.Devices.Paths, inForce.Devices.Paths);

    for (const TConfigurationOutcome& outcome : {unlocked, locked}) {
        EXPECT_FALSE(outcome.Configuration.NewEnabled);
        EXPECT_TRUE(outcome.Configuration.ModifyEnabled);
        EXPECT_FALSE(outcome.Configuration.ImportEnabled);
        EXPECT_TRUE(outcome.Configuration.DeleteEnabled);
    }
}

TEST(ConfigurationRules, PortNumbersOutsideTheListsShowNoLineAndOkStoresZero) {
    struct TCase {
        int portNumber;
        int lineCount;
        int line;
    };
    for (const TCase& c : {TCase{1, 5, 0}, TCase{5, 5, 4}, TCase{5, 4, kNoLine},
                           TCase{9, 5, kNoLine}, TCase{0, 5, kNoLine}, TCase{-3, 4, kNoLine}})
        EXPECT_EQ(PortLine(c.portNumber, c.lineCount), c.line)
            << c.portNumber << " in " << c.lineCount << " lines";

    TConfiguration stored;
    stored.PortNumVortan = 9;
    // Stored number 9 has no line, and applying that untouched choice stores 0 in place of 9.
    const TConfigurationChoice untouched = ChoiceFrom(stored);
    EXPECT_EQ(untouched.VortanLine, kNoLine);
    EXPECT_EQ(ApplyConfigurationChoice(stored, untouched, false).Configuration.PortNumVortan, 0);
}

TEST(ConfigurationRules, LinkprobeStartsOnlyWhenUsbIsAlreadyInForce) {
    // Among these cases only numbers from 5 up start linkprobe; 4 is still Com 4.
    for (const auto& [portNumVortan, starts] :
         {std::pair{1, false}, std::pair{4, false}, std::pair{5, true}, std::pair{9, true}}) {
        TConfiguration inForce;
        inForce.PortNumVortan = portNumVortan;
        EXPECT_EQ(LinkprobeStartsOnOk(inForce), starts) << portNumVortan;
    }
}

// Runs action on the modal dialog as soon as it is shown, so that no test
// waits on it.
void WhenModal(std::function<void(QWidget&)> action) {
    QTimer::singleShot(0, [action] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

void Press(QWidget& dialog, const char* button) {
    // A missing button fails the test and nothing is clicked.
    auto* found = dialog.findChild<QPushButton*>(button);
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

class ConfigurationDialog : public ::testing::Test {
protected:
    // Arms the script, then runs the dialog on the fixture's configuration; the return tells OK
    // from Cancel and the callback counts linkprobe starts.
    bool Edit(bool portLocked, std::function<void(QWidget&)> action) {
        WhenModal(std::move(action));
        return EditConfiguration(nullptr, configuration, portLocked, messages,
                                 [this] { ++linkprobeStarts; });
    }

    TConfiguration configuration;
    TScriptedMessages messages;
    int linkprobeStarts = 0;
};

TEST_F(ConfigurationDialog, OpensOnTheConfiguration) {
    configuration.DeleteEnabled = false;
    // Number 9 has no instrument line, so the combo shows none, while modem Com 4 is the last
    // entry of a four-line list that holds no USB.
    configuration.PortNumVortan = 9;
    configuration.PortNumModem = 4;
    configuration.Devices.Paths[1] = "/dev/pts/3";
    TConfigurationFrm dialog(configuration, nullptr);

    EXPECT_EQ(dialog.findChild<QComboBox*>("VortanPortCB")->currentIndex(), kNoLine);
    EXPECT_EQ(dialog.findChild<QComboBox*>("VortanPortCB")->itemText(4), "USB");
    EXPECT_EQ(dialog.findChild<QComboBox*>("ModemPortCB")->currentText(), "Com 4");
    EXPECT_EQ(dialog.findChild<QComboBox*>("ModemPortCB")->count(), 4);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("ComDevice2Edt")->text(), "/dev/pts/3");
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("NewCB")->isChecked());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("DeleteCB")->isChecked());
}

TEST_F(ConfigurationDialog, ChoosingUsbStartsLinkprobeOnlyAtTheNextOk) {
    // The first OK only moves the instrument to USB; linkprobe starts on the second OK, when USB
    // is already in force.
    EXPECT_TRUE(Edit(false, [](QWidget& dialog) {
        dialog.findChild<QComboBox*>("VortanPortCB")->setCurrentIndex(4);
        Press(dialog, "OkBtn");
    }));
    EXPECT_EQ(configuration.PortNumVortan, 5);
    EXPECT_EQ(linkprobeStarts, 0);

    EXPECT_TRUE(Edit(false, [](QWidget& dialog) { Press(dialog, "OkBtn"); }));
    EXPECT_EQ(linkprobeStarts, 1);
    // An unlocked edit shows no message.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ConfigurationDialog, LockedPortKeepsPortsAndDevicesAndSaysSo) {
    // While locked, the port and device edits are dropped but the Import box applies, and
    // kPortLockedText is shown once.
    EXPECT_TRUE(Edit(true, [](QWidget& dialog) {
        dialog.findChild<QComboBox*>("VortanPortCB")->setCurrentIndex(1);
        dialog.findChild<QLineEdit*>("ComDevice1Edt")->setText("/dev/ttyUSB0");
        dialog.findChild<QCheckBox*>("ImportCB")->setChecked(false);
        Press(dialog, "OkBtn");
    }));
    EXPECT_EQ(configuration.PortNumVortan, 1);
    EXPECT_EQ(configuration.Devices.Paths[0], "/dev/ttyS0");
    EXPECT_FALSE(configuration.ImportEnabled);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kPortLockedText});
}

TEST_F(ConfigurationDialog, CancelChangesNothingAndStartsNothing) {
    configuration.PortNumVortan = 5;
    // Cancel returns false and leaves even the button flags as they were; with USB in force it
    // starts nothing either.
    EXPECT_FALSE(Edit(true, [](QWidget& dialog) {
        dialog.findChild<QComboBox*>("VortanPortCB")->setCurrentIndex(0);
        dialog.findChild<QCheckBox*>("NewCB")->setChecked(false);
        Press(dialog, "CancelBtn");
    }));
    EXPECT_EQ(configuration.PortNumVortan, 5);
    EXPECT_TRUE(configuration.NewEnabled);
    EXPECT_EQ(linkprobeStarts, 0);
    EXPECT_TRUE(messages.shown.empty());
}

// A modal dialog blocks every window outside its own family, so the help
// window it opens must belong to it to be readable.
TEST_F(ConfigurationDialog, HelpOpensItsTopicInAWindowOfTheDialog) {
    QString shownPage;
    Edit(false, [&](QWidget& dialog) {
        Press(dialog, "HelpBtn");
        auto* browser = dialog.findChild<QTextBrowser*>("HelpBrowser");
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->isVisible());
        // The source is read while the browser is open, before Cancel closes the dialog.
        shownPage = browser->source().toString();
        Press(dialog, "CancelBtn");
    });
    // Topic 1200 is loaded from the application's compiled-in Qt resources.
    EXPECT_EQ(shownPage, "qrc:/help/1200.html");
}

} // namespace
