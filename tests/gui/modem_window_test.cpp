/*
 * Checks the phone directory window on its own, then the main window's modem session against a
 * simulated remote instrument on the modem port. Windows that open modally are answered by
 * WhenModal handlers, which must be registered before the command that opens them. TModalSentry
 * closes any modal window that comes up when none should. ModemCommandInterrupted drops the call
 * under each modem command and then presses Stop or closes the window. It times how long the
 * command takes to end and checks that a new session still reaches the instrument. Menu states are
 * compared against two fixed maps, one for connected and one for disconnected.
 */
#include "comm/dialogue_texts.h"
#include "comm/upload_fixture.h"
#include "files/sequence_file.h"
#include "gui/settings_fixture.h"
#include "shell/main_frm.h"
#include "shell/numero_frm.h"
#include "sim/sim_waits.h"
#include "sim/vortan_sim.h"
#include "support/file_contents.h"
#include "support/file_size_limit.h"
#include "support/modal.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "common/ui/wait_for.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Searches recursively by object name and returns null when nothing matches.
template <typename T = QWidget> T* Child(QWidget* window, const char* name) {
    return window->findChild<T*>(name);
}

// Sets the editable combo's text directly. The tests expect the window to react to this as it
// would to typing, by updating the number label and the Save button.
void Type(QWidget* directory, const QString& text) {
    Child<QComboBox>(directory, "DialCB")->lineEdit()->setText(text);
}

// The directory window on a data folder, loaded but never shown.
class PhoneDirectoryWindow : public ::testing::Test {
protected:
    // The directory file has a fixed name inside the folder the window is given.
    fs::path File() const { return temp.Path() / "PhoneNum.Dial"; }
    // Returns the combo's items in the order shown, so the tests can check their sorting.
    QStringList Entries(QWidget* window) {
        QStringList entries;
        auto* list = Child<QComboBox>(window, "DialCB");
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        return entries;
    }
    QString Number(QWidget* window) { return Child<QLabel>(window, "NumLbl")->text(); }
    bool SaveEnabled(QWidget* window) {
        return Child<QPushButton>(window, "SauverBtn")->isEnabled();
    }

    TTempFolder temp;
    TScriptedMessages messages;
};

// The main window with the modem port's COM device set to a simulated
// remote instrument behind its modem.
class ModemWindow : public ::testing::Test {
protected:
    // The simulator runs with a modem and two stored sequences, and its transfers time out after
    // 300 ms. Instrument port 1 and modem port 3 are stored before MakeWindow. ComDevice3 points
    // port 3 at the simulator's device, so the window reads all of this at construction.
    void SetUp() override {
        TSimOptions options;
        options.Modem = true;
        options.Stored = {"FIRST", "SECOND"};
        options.TransferTimeoutMs = 300;
        sim = std::make_unique<TVortanSim>(options);
        TSettingsFolder::Store("PortNumVortan", 1);
        TSettingsFolder::Store("PortNumModem", 3);
        TSettingsFolder::Store("ComDevice3", QString::fromStdString(sim->Path()));
        MakeWindow();
    }

    // Replaces any earlier window, which is destroyed once the new one is assigned. A test must
    // store any changed setting before calling this.
    void MakeWindow() {
        TMainFrmServices services;
        services.Messages = &messages;
        services.UsbDevicePresent = [] { return false; };
        // Import hands back importFile, which is an empty path unless a test sets it.
        services.ChooseSequenceFile = [this](QWidget*, const fs::path&) { return importFile; };
        window = std::make_unique<TMainFrm>(temp / "home", std::vector<std::string>{}, services);
    }

    void Trigger(const char* command) { Child<QAction>(window.get(), command)->trigger(); }

    // Connect through the directory, typing the entry; true when connected.
    bool ConnectTo(const QString& entry = "Office 0123") {
        WhenModal("NumeroFrm", [entry](QWidget* directory) {
            Type(directory, entry);
            Child<QPushButton>(directory, "OkBtn")->click();
        });
        Trigger("Connect1");
        return window->Modem().Connected() && messages.Texts().back() == kConnected;
    }

    // Reads the enabled state of the six actions that make up the modem menu.
    std::map<std::string, bool> MenuStates() {
        std::map<std::string, bool> states;
        for (const char* name : {"Connect1", "Disconnect1", "Viewsequence1", "Upload1",
                                 "Startsequence1", "Deletesequence1"})
            states[name] = Child<QAction>(window.get(), name)->isEnabled();
        return states;
    }

    // Answers the instrument's list: looks at it, or picks a line and OK.
    void InChooser(std::function<void(QWidget* chooser, QListWidget* list)> act) {
        WhenModal("ExportFrm", [act](QWidget* chooser) {
            act(chooser, Child<QListWidget>(chooser, "SequenceListBox"));
        });
    }
    // findItems returns an empty list when no line matches. value(0) then gives null, which leaves
    // no line selected.
    void PickLine(const QString& line) {
        InChooser([line](QWidget* chooser, QListWidget* list) {
            list->setCurrentItem(list->findItems(line, Qt::MatchExactly).value(0));
            Child<QPushButton>(chooser, "OkBtn")->click();
        });
    }

    TTempFolder temp;
    TSettingsFolder settings{temp / "settings"};
    TScriptedMessages messages;
    std::unique_ptr<TVortanSim> sim;
    std::unique_ptr<TMainFrm> window;
    fs::path importFile;
};

// Closes any modal window that comes up, remembering its name: a command
// that should show none fails its test instead of waiting on it.
class TModalSentry {
public:
    // Every 20 ms, records the name of the active modal window and closes it. The timer only fires
    // while events are processed, such as inside a modal loop or a command's own waiting. It is a
    // member, so its checks end with the sentry.
    TModalSentry() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown.push_back(modal->objectName().toStdString());
                modal->close();
            }
        });
        timer_.start();
    }

    std::vector<std::string> shown;

private:
    QTimer timer_;
};

const std::map<std::string, bool> kDisconnectedMenu{
    {"Connect1", true}, {"Disconnect1", false},    {"Viewsequence1", false},
    {"Upload1", false}, {"Startsequence1", false}, {"Deletesequence1", false}};
// While connected, Upload1 stays off with Connect1, and the session commands are on.
const std::map<std::string, bool> kConnectedMenu{
    {"Connect1", false}, {"Disconnect1", true},    {"Viewsequence1", true},
    {"Upload1", false},  {"Startsequence1", true}, {"Deletesequence1", true}};

} // namespace

TEST_F(PhoneDirectoryWindow, ListsTheFileSortedAndShowsTheNumberOfTheText) {
    {
        std::ofstream file(File(), std::ios::binary);
        // Entries in mixed case, not in order, each ending in CRLF.
        file << "office 0123\r\nDepot 77,W5\r\nalpha\r\n";
    }
    TNumeroFrm window(temp.Path(), messages, nullptr);
    window.Load("");
    // The list is expected sorted without regard to case: alpha, Depot, office.
    EXPECT_EQ(Entries(&window), (QStringList{"alpha", "Depot 77,W5", "office 0123"}));
    EXPECT_FALSE(SaveEnabled(&window));

    struct TCase {
        QString text;
        QString number;
        bool saveEnabled;
    };
    // Text matching an entry in any case shows that entry's number and keeps Save off. "Site 9 88
    // 12" shows only the last word, 12, and turns Save on. Text with no digits shows no number but
    // can still be saved.
    for (const TCase& c : {TCase{"DEPOT 77,W5", "77,W5", false}, TCase{"Site 9 88 12", "12", true},
                           TCase{"no digits", "", true}}) {
        Type(&window, c.text);
        EXPECT_EQ(Number(&window), c.number) << c.text.toStdString();
        EXPECT_EQ(SaveEnabled(&window), c.saveEnabled) << c.text.toStdString();
    }
    // Index 2 is "office 0123", the last entry once sorted.
    Child<QComboBox>(&window, "DialCB")->setCurrentIndex(2);
    EXPECT_EQ(Number(&window), "0123") << "choosing an entry";
}

// Saving keeps the typed text in the box and turns Save off. The file is rewritten in list order,
// with CRLF after each line.
TEST_F(PhoneDirectoryWindow, SaveAndDeleteKeepTheFileInStepWithTheList) {
    TNumeroFrm window(temp.Path(), messages, nullptr);
    window.Load("");
    for (const char* entry : {"Zeta 5", "beta 4"}) {
        Type(&window, entry);
        Child<QPushButton>(&window, "SauverBtn")->click();
        EXPECT_FALSE(SaveEnabled(&window));
        EXPECT_EQ(Child<QComboBox>(&window, "DialCB")->currentText(), entry) << "text kept";
    }
    EXPECT_EQ(Entries(&window), (QStringList{"beta 4", "Zeta 5"}));
    EXPECT_EQ(ReadText(File()), "beta 4\r\nZeta 5\r\n");

    // Delete matches the typed text without regard to case, so "ZETA 5" removes "Zeta 5" from both
    // the list and the file.
    Type(&window, "ZETA 5");
    Child<QPushButton>(&window, "EffacerBtn")->click();
    EXPECT_EQ(Entries(&window), (QStringList{"beta 4"}));
    EXPECT_EQ(ReadText(File()), "beta 4\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

// Each case uses a new window. Show runs it modally and returns true with the number only when the
// text holds one. With "Office" alone it returns false and leaves the number empty.
TEST_F(PhoneDirectoryWindow, OkGivesTheNumberOnlyWhenThereIsOne) {
    for (const auto& [text, accepted] :
         {std::pair{"Office 01 23 45,,67W8", true}, std::pair{"Office", false}}) {
        TNumeroFrm window(temp.Path(), messages, nullptr);
        WhenModal("NumeroFrm", [text](QWidget* modal) {
            Type(modal, text);
            Child<QPushButton>(modal, "OkBtn")->click();
        });
        std::string number;
        EXPECT_EQ(window.Show(number), accepted) << text;
        EXPECT_EQ(number, accepted ? "45,,67W8" : "") << text;
    }
}

TEST_F(PhoneDirectoryWindow, AFileThatCannotBeWrittenIsNamed) {
    // With a folder in place of the file, saving the directory fails. The test expects an error
    // naming the file by the time text has been typed.
    fs::create_directory(File()); // a folder where the file should be
    TNumeroFrm window(temp.Path(), messages, nullptr);
    window.Load("");
    Type(&window, "Office 0123");
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().Kind, "error");
    EXPECT_NE(messages.shown.back().Text.find("PhoneNum.Dial"), std::string::npos);
    EXPECT_EQ(Number(&window), "0123") << "the number is still there to dial";
}

// A directory file that cannot be read is said once and left alone (Save
// and Delete off); one that cannot be written is said once however much is
// typed.
TEST_F(PhoneDirectoryWindow, AFileProblemIsToldOnceWhileTyping) {
    struct TCase {
        const char* what;
        bool unreadable;
    };
    // Each case clears the file and the messages from the case before.
    for (const TCase& c : {TCase{"cannot be read", true}, TCase{"cannot be written", false}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(File());
        messages.shown.clear();
        if (c.unreadable)
            fs::create_directory(File());
        else
            WriteText(File(), "Base 1\r\n");
        TNumeroFrm window(temp.Path(), messages, nullptr);
        {
            // The limit holds only through Load and the typing. The file written just before it,
            // and the checks after it, fall outside its scope.
            TFileSizeLimit limit(4);
            window.Load("");
            for (const char* text : {"O", "Of", "Office", "Office 0", "Office 01"})
                Type(&window, text);
        }
        // Five texts are typed, yet exactly one error message is expected. Save and Delete stay on
        // unless the file could not be read, and the number is taken from the last text.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].Kind, "error");
        EXPECT_NE(messages.shown[0].Text.find(File().string()), std::string::npos);
        EXPECT_EQ(Child<QPushButton>(&window, "SauverBtn")->isEnabled(), !c.unreadable);
        EXPECT_EQ(Child<QPushButton>(&window, "EffacerBtn")->isEnabled(), !c.unreadable);
        EXPECT_EQ(Number(&window), "01");
    }
}

TEST_F(ModemWindow, ConnectViewStartDeleteDisconnectAndConnectAgain) {
    EXPECT_EQ(MenuStates(), kDisconnectedMenu);

    // The directory saves the entry before OK, and its number label already shows 0123.
    WhenModal("NumeroFrm", [](QWidget* directory) {
        Type(directory, "Office 0123");
        Child<QPushButton>(directory, "SauverBtn")->click();
        EXPECT_EQ(Child<QLabel>(directory, "NumLbl")->text(), "0123");
        Child<QPushButton>(directory, "OkBtn")->click();
    });
    Trigger("Connect1");
    ASSERT_EQ(messages.Texts().back(), kConnected);
    EXPECT_TRUE(SawEvent(*sim, "dialled 0123"));
    EXPECT_EQ(MenuStates(), kConnectedMenu);
    // The main window keeps its directory file in its own data folder.
    EXPECT_EQ(ReadText(temp / "home" / "PhoneNum.Dial"), "Office 0123\r\n");

    // Viewing only lists the remote instrument's lines, in a fixed format with the line number
    // padded, and hides OK so nothing can be chosen.
    InChooser([](QWidget* chooser, QListWidget* list) {
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), "  2 SECOND");
        EXPECT_TRUE(Child<QPushButton>(chooser, "OkBtn")->isHidden()) << "only to look at";
        Child<QPushButton>(chooser, "QuitBtn")->click();
    });
    Trigger("Viewsequence1");

    // The chooser's line picks the sequence, so Start sends the instrument number 2 and reports
    // the line.
    PickLine("  2 SECOND");
    Trigger("Startsequence1");
    EXPECT_TRUE(SawEvent(*sim, "start 2"));
    EXPECT_EQ(messages.Texts().back(), "Start with <  2 SECOND>");

    PickLine("  1 FIRST");
    Trigger("Deletesequence1");
    EXPECT_TRUE(SawEvent(*sim, "delete 1"));
    EXPECT_EQ(messages.Texts().back(), "<  1 FIRST> deleted");
    EXPECT_EQ(sim->StoredNames(), (std::vector<std::string>{"  2 SECOND"}));

    // Disconnect must restore the disconnected menu and bring the port's state back to 0.
    Trigger("Disconnect1");
    EXPECT_EQ(MenuStates(), kDisconnectedMenu);
    EXPECT_EQ(window->Port()->GetState(), 0);

    // The saved entry, chosen from the list, is dialled again.
    WhenModal("NumeroFrm", [](QWidget* directory) {
        Child<QComboBox>(directory, "DialCB")->setCurrentIndex(0);
        Child<QPushButton>(directory, "OkBtn")->click();
    });
    // Counts dial events for this number over the simulator's whole history. The expected 2 is the
    // first call plus this one.
    const auto dialled = [&] {
        const TSimEvents events = sim->Events();
        return std::count(events.begin(), events.end(), "dialled 0123");
    };
    Trigger("Connect1");
    EXPECT_EQ(messages.Texts().back(), kConnected);
    EXPECT_EQ(dialled(), 2);
    EXPECT_EQ(MenuStates(), kConnectedMenu);
    const std::vector<std::string> told = messages.Texts();
    EXPECT_EQ(std::count(told.begin(), told.end(), kCommunicationStopped), 0);
}

TEST_F(ModemWindow, CancelInTheDirectoryDialsNothing) {
    WhenModal("NumeroFrm", [](QWidget* directory) {
        Type(directory, "Office 0123");
        Child<QPushButton>(directory, "CancelBtn")->click();
    });
    Trigger("Connect1");
    EXPECT_EQ(MenuStates(), kDisconnectedMenu);
    EXPECT_FALSE(window->Modem().Connected());
    EXPECT_TRUE(sim->Events().empty());
}

// The session's call holds the port: an upload would point it at the local
// instrument, drop the call unsaid and leave the modem's commands talking
// to the wrong instrument. It is refused until Disconnect.
TEST_F(ModemWindow, AnUploadWaitsForTheModemToDisconnect) {
    // Importing one sequence gives the set something that could be uploaded.
    importFile = temp / "north.sqx";
    ASSERT_TRUE(WriteSequenceFile(importFile, *SurveyLine("NORTH", 24, 40)).Ok());
    window->ImportSeqBtnClick();
    ASSERT_EQ(window->Set().Count(), 1);
    ASSERT_TRUE(ConnectTo());
    const std::size_t events = sim->Events().size();

    for (const char* upload : {"VortanZentilT5T6", "VortanTamsaKor1"}) {
        SCOPED_TRACE(upload);
        // A fresh sentry for each command, so any modal window it opens is caught and named.
        TModalSentry sentry;
        Trigger(upload);
        EXPECT_EQ(messages.Texts().back(), kModemHoldsPort);
        // gtest streams the message only when the check fails, so front() is read only when a name
        // was recorded.
        EXPECT_TRUE(sentry.shown.empty()) << sentry.shown.front();
        EXPECT_EQ(window->Port()->GetState(), 3) << "still on the modem's port";
        EXPECT_EQ(MenuStates(), kConnectedMenu);
    }
    EXPECT_EQ(sim->Events().size(), events) << "the remote instrument saw nothing";

    InChooser([](QWidget* chooser, QListWidget* list) {
        EXPECT_EQ(list->count(), 2) << "the session still reaches the remote instrument";
        Child<QPushButton>(chooser, "QuitBtn")->click();
    });
    Trigger("Viewsequence1");
    Trigger("Disconnect1");
    EXPECT_EQ(MenuStates(), kDisconnectedMenu);
}

// With USB in force the one port object is the USB link, which has no
// modem behind it.
TEST_F(ModemWindow, ConnectIsRefusedWhileTheInstrumentPortIsUsb) {
    // The instrument port is set to 5 and the window rebuilt, so the window reads the USB setting
    // at construction.
    TSettingsFolder::Store("PortNumVortan", 5);
    MakeWindow();
    TModalSentry sentry;
    Trigger("Connect1");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kModemNeedsSerialPort});
    EXPECT_TRUE(sentry.shown.empty()) << "no directory, no connect message";
    EXPECT_EQ(MenuStates(), kDisconnectedMenu);
    EXPECT_TRUE(sim->Events().empty());
}

// Stop, or closing the window, during each modem command while it waits
// on a remote instrument whose call has just dropped (the carrier goes as
// the command begins; for Start and Delete, once a line is chosen).
class ModemCommandInterrupted : public ModemWindow {
protected:
    // connectFirst runs a full connect before the command. pickLine means the command opens the
    // chooser and needs a line chosen. menuAfter is the menu expected once the command has ended.
    struct TCase {
        const char* command;
        bool connectFirst;
        bool pickLine;
        std::map<std::string, bool> menuAfter;
    };
    static std::vector<TCase> Cases() {
        return {{"Connect1", false, false, kDisconnectedMenu},
                {"Viewsequence1", true, false, kConnectedMenu},
                {"Startsequence1", true, true, kConnectedMenu},
                {"Deletesequence1", true, true, kConnectedMenu},
                {"Disconnect1", true, false, kDisconnectedMenu}};
    }

    // Counts the simulator's dropped-call events. A rise above the count taken before the command
    // shows that the drop has happened.
    long Drops() const {
        const TSimEvents events = sim->Events();
        return std::count(events.begin(), events.end(), "no carrier");
    }

    // Runs the command with the call dropping under it, and does `act`
    // (Stop, or close) once the instrument is gone. Returns how long the
    // command took to end after that, in ms (-1: never acted).
    qint64 RunInterrupted(const TCase& c, std::function<void()> act) {
        // Records a failure and returns -1, so the caller's ASSERT_GE also stops that case.
        if (c.connectFirst && !ConnectTo()) {
            ADD_FAILURE() << "not connected";
            return -1;
        }
        const long drops = Drops();
        if (c.pickLine) {
            // For Start and Delete the hang-up is armed inside the chooser, just before OK. The
            // drop then hits the command itself and not the listing.
            InChooser([this](QWidget* chooser, QListWidget* list) {
                sim->HangUpAfter(0);
                list->setCurrentRow(0);
                Child<QPushButton>(chooser, "OkBtn")->click();
            });
        } else {
            sim->HangUpAfter(0);
            // Connect opens the directory first, so it needs an entry typed and OK.
            if (!c.connectFirst)
                WhenModal("NumeroFrm", [](QWidget* directory) {
                    Type(directory, "Office 0123");
                    Child<QPushButton>(directory, "OkBtn")->click();
                });
        }
        QElapsedTimer actedAt;
        QTimer watch;
        watch.setInterval(5);
        // Acts only while a link command is running and after a new drop has been counted. The
        // timer is stopped before act so act runs once. The timer is started before the trigger
        // because the command's waiting happens inside Trigger.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!window->LinkCommandRunning() || Drops() == drops) return;
            watch.stop();
            actedAt.start();
            act();
        });
        watch.start();
        Trigger(c.command);
        // The time from act to the command's return in ms, or -1 when the condition was never met.
        return actedAt.isValid() ? actedAt.elapsed() : -1;
    }
};

TEST_F(ModemCommandInterrupted, StopEndsEachCommandAndTheWindowGoesOn) {
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.command);
        window->show();
        // Stop is pressed through the window's own button, the same control a user would use.
        const qint64 toEnd = RunInterrupted(
            c, [this] { Child<QToolButton>(window.get(), "StopUpLoadBtn")->click(); });

        ASSERT_GE(toEnd, 0) << "the command never waited on the dropped call";
        EXPECT_LT(toEnd, 5000) << "a hang guard only";
        EXPECT_FALSE(Child<QToolButton>(window.get(), "StopUpLoadBtn")->isEnabled());
        EXPECT_TRUE(window->menuBar()->isEnabled());
        EXPECT_EQ(window->Port()->GetState(), 0) << "the call is down";
        EXPECT_EQ(MenuStates(), c.menuAfter);
        const std::vector<std::string> told = messages.Texts();
        // A Connect interrupted this way must never report a connection.
        if (!c.connectFirst) {
            EXPECT_EQ(std::count(told.begin(), told.end(), kConnected), 0);
        }

        // The session ends as ever and a new call reaches the instrument.
        if (window->Modem().Connected()) Trigger("Disconnect1");
        EXPECT_EQ(MenuStates(), kDisconnectedMenu);
        ASSERT_TRUE(ConnectTo()) << messages.Texts().back();
        InChooser([](QWidget* chooser, QListWidget* list) {
            EXPECT_EQ(list->count(), 2);
            Child<QPushButton>(chooser, "QuitBtn")->click();
        });
        Trigger("Viewsequence1");
        Trigger("Disconnect1");
        // Clearing the messages keeps the next case's count of kConnected from seeing this case's
        // messages.
        messages.shown.clear();
    }
}

TEST_F(ModemCommandInterrupted, ClosingDuringEachCommandClosesOnceItEnds) {
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.command);
        // A new window for each case, because the case before closed its window.
        MakeWindow();
        window->show();
        const qint64 toEnd = RunInterrupted(c, [this] {
            window->close();
            EXPECT_TRUE(window->isVisible()) << "the command keeps its port until it ends";
        });

        ASSERT_GE(toEnd, 0) << "the command never waited on the dropped call";
        EXPECT_LT(toEnd, 5000) << "a hang guard only";
        // The close must take effect within 3 s of the command ending, and the window's port must
        // go with it.
        EXPECT_TRUE(WaitFor([&] { return !window->isVisible(); }, 3000)) << "closed once it ended";
        EXPECT_EQ(window->Port(), nullptr) << "the port closed with the window";
        messages.shown.clear();
    }
}
