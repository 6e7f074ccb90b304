#include "comm/dialogue_texts.h"
#include "gui/settings_fixture.h"
#include "shell/main_frm.h"
#include "shell/numero_frm.h"
#include "sim/sim_waits.h"
#include "sim/vortan_sim.h"
#include "support/file_contents.h"
#include "support/modal.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

template <typename T = QWidget> T* Child(QWidget* window, const char* name) {
    return window->findChild<T*>(name);
}

void Type(QWidget* directory, const QString& text) {
    Child<QComboBox>(directory, "DialCB")->lineEdit()->setText(text);
}

// The directory window on a data folder, loaded but never shown.
class PhoneDirectoryWindow : public ::testing::Test {
protected:
    fs::path File() const { return temp.Path() / "PhoneNum.Dial"; }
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
    void SetUp() override {
        TSimOptions options;
        options.Modem = true;
        options.Stored = {"FIRST", "SECOND"};
        options.TransferTimeoutMs = 300;
        sim = std::make_unique<TVortanSim>(options);
        TSettingsFolder::Store("PortNumVortan", 1);
        TSettingsFolder::Store("PortNumModem", 3);
        TSettingsFolder::Store("ComDevice3", QString::fromStdString(sim->Path()));
        TMainFrmServices services;
        services.Messages = &messages;
        services.UsbDevicePresent = [] { return false; };
        window = std::make_unique<TMainFrm>(temp / "home", std::vector<std::string>{}, services);
    }

    void Trigger(const char* command) { Child<QAction>(window.get(), command)->trigger(); }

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
};

const std::map<std::string, bool> kDisconnectedMenu{
    {"Connect1", true}, {"Disconnect1", false},    {"Viewsequence1", false},
    {"Upload1", false}, {"Startsequence1", false}, {"Deletesequence1", false}};
const std::map<std::string, bool> kConnectedMenu{
    {"Connect1", false}, {"Disconnect1", true},    {"Viewsequence1", true},
    {"Upload1", false},  {"Startsequence1", true}, {"Deletesequence1", true}};

} // namespace

TEST_F(PhoneDirectoryWindow, ListsTheFileSortedAndShowsTheNumberOfTheText) {
    {
        std::ofstream file(File(), std::ios::binary);
        file << "office 0123\r\nDepot 77,W5\r\nalpha\r\n";
    }
    TNumeroFrm window(temp.Path(), messages, nullptr);
    window.Load("");
    EXPECT_EQ(Entries(&window), (QStringList{"alpha", "Depot 77,W5", "office 0123"}));
    EXPECT_FALSE(SaveEnabled(&window));

    struct TCase {
        QString text;
        QString number;
        bool saveEnabled;
    };
    for (const TCase& c : {TCase{"DEPOT 77,W5", "77,W5", false}, TCase{"Site 9 88 12", "12", true},
                           TCase{"no digits", "", true}}) {
        Type(&window, c.text);
        EXPECT_EQ(Number(&window), c.number) << c.text.toStdString();
        EXPECT_EQ(SaveEnabled(&window), c.saveEnabled) << c.text.toStdString();
    }
    Child<QComboBox>(&window, "DialCB")->setCurrentIndex(2);
    EXPECT_EQ(Number(&window), "0123") << "choosing an entry";
}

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

    Type(&window, "ZETA 5");
    Child<QPushButton>(&window, "EffacerBtn")->click();
    EXPECT_EQ(Entries(&window), (QStringList{"beta 4"}));
    EXPECT_EQ(ReadText(File()), "beta 4\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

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
    fs::create_directory(File()); // a folder where the file should be
    TNumeroFrm window(temp.Path(), messages, nullptr);
    window.Load("");
    Type(&window, "Office 0123");
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().Kind, "error");
    EXPECT_NE(messages.shown.back().Text.find("PhoneNum.Dial"), std::string::npos);
    EXPECT_EQ(Number(&window), "0123") << "the number is still there to dial";
}

TEST_F(ModemWindow, ConnectViewStartDeleteDisconnectAndConnectAgain) {
    EXPECT_EQ(MenuStates(), kDisconnectedMenu);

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
    EXPECT_EQ(ReadText(temp / "home" / "PhoneNum.Dial"), "Office 0123\r\n");

    InChooser([](QWidget* chooser, QListWidget* list) {
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), "  2 SECOND");
        EXPECT_TRUE(Child<QPushButton>(chooser, "OkBtn")->isHidden()) << "only to look at";
        Child<QPushButton>(chooser, "QuitBtn")->click();
    });
    Trigger("Viewsequence1");

    PickLine("  2 SECOND");
    Trigger("Startsequence1");
    EXPECT_TRUE(SawEvent(*sim, "start 2"));
    EXPECT_EQ(messages.Texts().back(), "Start with <  2 SECOND>");

    PickLine("  1 FIRST");
    Trigger("Deletesequence1");
    EXPECT_TRUE(SawEvent(*sim, "delete 1"));
    EXPECT_EQ(messages.Texts().back(), "<  1 FIRST> deleted");
    EXPECT_EQ(sim->StoredNames(), (std::vector<std::string>{"  2 SECOND"}));

    Trigger("Disconnect1");
    EXPECT_EQ(MenuStates(), kDisconnectedMenu);
    EXPECT_EQ(window->Port()->GetState(), 0);

    // The saved entry, chosen from the list, is dialled again.
    WhenModal("NumeroFrm", [](QWidget* directory) {
        Child<QComboBox>(directory, "DialCB")->setCurrentIndex(0);
        Child<QPushButton>(directory, "OkBtn")->click();
    });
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
