#include "comm/dialogue_texts.h"
#include "comm/fake_d2xx.h"
#include "comm/make_port.h"
#include "comm/port_usb.h"
#include "comm/upload_fixture.h"
#include "comm/vortan_storage.h"
#include "common/ui/wait_for.h"
#include "files/sequence_file.h"
#include "gui/settings_fixture.h"
#include "model/generation.h"
#include "shell/main_frm.h"
#include "sim/sim_waits.h"
#include "support/modal.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cctype>
#include <deque>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Records the messages and lets a test look at the window as each is shown.
class TWatchingMessages : public TScriptedMessages {
public:
    void Tell(const std::string& text) override {
        TScriptedMessages::Tell(text);
        if (onTell) onTell(text);
    }
    TMessageButton Ask(const std::string& text, const std::string& caption,
                       const std::vector<TMessageButton>& buttons, TMessageButton defaultButton,
                       TMessageIcon icon) override {
        if (onAsk) onAsk(text);
        return TScriptedMessages::Ask(text, caption, buttons, defaultButton, icon);
    }
    std::function<void(const std::string&)> onTell;
    std::function<void(const std::string&)> onAsk;
};

// Picks the names in the selection dialog, one per showing, as a user
// clicks a line and OK.
void PickInChooser(std::deque<std::string> names) {
    WhenModal("ExportFrm", [names](QWidget* chooser) mutable {
        auto* list = chooser->findChild<QListWidget*>("SequenceListBox");
        const QList<QListWidgetItem*> found =
            list->findItems(QString::fromStdString(names.front()), Qt::MatchExactly);
        if (!found.isEmpty()) list->setCurrentItem(found.front());
        names.pop_front();
        chooser->findChild<QPushButton*>("OkBtn")->click();
        if (!names.empty()) PickInChooser(names);
    });
}

void QuitChooser() {
    WhenModal("ExportFrm",
              [](QWidget* chooser) { chooser->findChild<QPushButton*>("QuitBtn")->click(); });
}

enum class TLink { Serial, Usb };

// The main window on a fresh data folder with the simulated instrument on the
// instrument port: "Com 1" set to its terminal as a user sets it in the
// configuration dialog, or USB, with a converter whose far end is that
// terminal.
class UploadWindow : public ::testing::Test {
protected:
    void Start(TSimOptions options, TLink link = TLink::Serial) {
        options.TransferTimeoutMs = 300;
        sim = std::make_unique<TVortanSim>(std::move(options));
        converterCalls.clear();
        const bool usb = link == TLink::Usb;
        TSettingsFolder::Store("PortNumVortan", usb ? kUsbPortNumber : 1);
        TSettingsFolder::Store("ComDevice1", QString::fromStdString(sim->Path()));
        TMainFrmServices services;
        services.Messages = &messages;
        services.UsbDevicePresent = [usb] { return usb; };
        services.MakePort = [this](int setting, const TComDevices& devices) {
            std::unique_ptr<TPortVirt> port =
                setting != kUsbPortNumber ? MakePort(setting, devices)
                                          : std::make_unique<TPortUSB>(std::make_unique<TFakeD2xx>(
                                                converterCalls, sim->Path()));
            if (shortLimits) port->SetLimits(ShortLimits());
            return port;
        };
        services.ChooseSequenceFile = [this](QWidget*, const fs::path&) { return importFile; };
        window = std::make_unique<TMainFrm>(temp / "home", std::vector<std::string>{}, services);
        window->show();
    }

    // Adds the line to the window's set as Open in the set box does.
    const TSequence& Add(const std::string& name, int electrodes, int quadripoles) {
        importFile = temp / (name + ".sqx");
        EXPECT_TRUE(WriteSequenceFile(importFile, *SurveyLine(name, electrodes, quadripoles)).Ok());
        window->ImportSeqBtnClick();
        return window->Set().At(window->Set().Count() - 1);
    }

    template <typename T = QWidget> T* Find(const char* name) {
        return window->findChild<T*>(name);
    }

    // How far the bar stands, in percent.
    int Percent() {
        const auto* bar = Find<QProgressBar>("ProgressBar");
        const int span = bar->maximum() - bar->minimum();
        return span > 0 ? (bar->value() - bar->minimum()) * 100 / span : -1;
    }

    // What a user sees of the transfer: caption, bar, Stop and the menus.
    struct TLook {
        bool Caption, Bar, Stop, Menus;
        bool operator==(const TLook&) const = default;
    };
    TLook Look() {
        return {Find<QLabel>("UpLoadLbl")->isEnabled(),
                Find<QProgressBar>("ProgressBar")->isVisible(),
                Find<QToolButton>("StopUpLoadBtn")->isEnabled(), window->menuBar()->isEnabled()};
    }

    fs::path Vortan() const { return temp / "home" / "Vortan"; }

    // Presses Stop upload once the condition holds, from inside the
    // command's waits; remembers when.
    void PressStopWhen(std::function<bool()> condition) {
        stopWatch.disconnect();
        stopWatch.setInterval(5);
        QObject::connect(&stopWatch, &QTimer::timeout, [this, condition] {
            if (!condition()) return;
            stopWatch.stop();
            pressedAt.start();
            Find<QToolButton>("StopUpLoadBtn")->click();
        });
        stopWatch.start();
    }

    TCallLog converterCalls;
    bool shortLimits = false; // a silent line ends in seconds
    TTempFolder temp;
    TSettingsFolder settings{temp / "settings"};
    TWatchingMessages messages;
    std::unique_ptr<TVortanSim> sim;
    std::unique_ptr<TMainFrm> window;
    fs::path importFile;
    QTimer stopWatch;
    QElapsedTimer pressedAt;
};

// The instrument has fallen silent: what it receives now goes unanswered.
bool Silent(const TVortanSim& sim) {
    const TSimEvents events = sim.Events();
    return std::find(events.begin(), events.end(), "silent") != events.end();
}

TSimOptions Instrument(int family) {
    TSimOptions options;
    options.Family = family;
    return options;
}

} // namespace

TEST_F(UploadWindow, SingleChannelUploadOfTwoChosenSequences) {
    Start(Instrument(1));
    const TSequence first = Add("NORTH", 24, 60);
    const TSequence second = Add("SOUTH", 32, 90);
    std::vector<TLook> looks;
    std::vector<int> percents;
    messages.onTell = [&](const std::string&) {
        looks.push_back(Look());
        percents.push_back(Percent());
    };

    PickInChooser({"SOUTH", "NORTH"});
    Find<QAction>("VortanZentilT5T6")->trigger();

    std::vector<std::string> expected;
    std::vector<Bytes> images;
    for (const TSequence* s : {&second, &first}) {
        const TStoredImage stored = FindOrStoreImage(Vortan(), *s);
        expected.push_back(StoredImageMessage(stored.Path));
        expected.push_back(s->Title() + " correctly loaded ");
        images.push_back(SingleChannelBytes(*s, stored.Number));
    }
    std::vector<std::string> told;
    for (const auto& shown : messages.shown)
        if (shown.Kind == "tell") told.push_back(shown.Text);
    EXPECT_EQ(told, expected);
    EXPECT_EQ(ReceivedImages(*sim, 2), images);
    const TLook transferring{true, true, true, false};
    ASSERT_EQ(looks.size(), 4u);
    EXPECT_EQ(looks[1], transferring) << "at the first \"correctly loaded\"";
    EXPECT_EQ(looks[3], transferring);
    EXPECT_EQ(percents, (std::vector<int>{100, 100, 100, 100})) << "a full bar when done";
    const TLook idle{false, false, false, true};
    EXPECT_EQ(Look(), idle);
    EXPECT_EQ(window->Port()->GetState(), 1) << "the port stays open";
}

// Stored, a full memory, a store command refused: the message, nothing but
// the store command sent when it was not stored, and a full bar when it was.
TEST_F(UploadWindow, MultiChannelUploadStoresOrSaysWhyNot) {
    struct TCase {
        const char* what;
        TSimFaults faults;
        std::vector<std::string> lastTold;
        bool offeredAgain; // the next choice is offered
    };
    TSimFaults full;
    full.MemoryFull = true;
    TSimFaults refusing;
    refusing.RefusedCommands = {172};
    const TCase cases[] = {
        {"stored", {}, {"EAST correctly loaded  On Memory 1"}, true},
        {"memory full", full, {kMemoryFull}, true},
        {"refused",
         refusing,
         {"The instrument did not confirm the store command for EAST; nothing of it was sent",
          kUploadError},
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TSimOptions options = Instrument(2);
        options.Faults = c.faults;
        Start(options);
        const TSequence line = Add("EAST", 48, 300);
        Add("WEST", 24, 40);
        int percentWhenTold = -1;
        messages.onTell = [&](const std::string& text) {
            if (text.find(kCorrectlyLoaded) != std::string::npos) percentWhenTold = Percent();
        };

        PickInChooser({"EAST"});
        if (c.offeredAgain) QuitChooser();
        Find<QAction>("VortanTamsaKor1")->trigger();

        const auto texts = messages.Texts();
        ASSERT_GE(texts.size(), c.lastTold.size());
        EXPECT_EQ(std::vector<std::string>(texts.end() - c.lastTold.size(), texts.end()),
                  c.lastTold);
        const bool stored = c.faults.RefusedCommands.empty() && !c.faults.MemoryFull;
        if (stored) {
            EXPECT_EQ(ReceivedImages(*sim, 1),
                      std::vector<Bytes>{MultiChannelBytes(line, 1, options.VersionWord)});
            EXPECT_EQ(percentWhenTold, 100);
        } else {
            EXPECT_TRUE(sim->Received().empty());
        }
        EXPECT_TRUE(SawEvent(*sim, "command 172"));
        EXPECT_TRUE(window->menuBar()->isEnabled());
        messages.onTell = nullptr;
        window.reset();
        messages.shown.clear();
    }
}

// A pole-dipole reciprocal (remote electrode on the potential side) cannot be
// declared in the multi-channel header: refused by name, nothing of it sent,
// and the upload reported as failed.
TEST_F(UploadWindow, MultiChannelUploadRefusesAPoleDipoleReciprocal) {
    Start(Instrument(2));
    auto west = SurveyLine("WEST", 24, 60);
    west->ArrayType = atPoleDipole;
    GenerateQuadripoles(*west, false);
    importFile = temp / "west.sqx";
    ASSERT_TRUE(WriteSequenceFile(importFile, *west).Ok());
    window->ImportSeqBtnClick();
    Find<QToolButton>("ReciprocalBtn")->click();
    ASSERT_EQ(window->Set().Count(), 2);
    messages.shown.clear();

    PickInChooser({"WEST_R"});
    Find<QAction>("VortanTamsaKor1")->trigger();

    const std::vector<std::string> texts = messages.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(std::vector(texts.end() - 2, texts.end()),
              (std::vector<std::string>{MultiChannelRefusal(window->Set().At(1)), kUploadError}));
    EXPECT_TRUE(texts.end()[-2].starts_with("WEST_R cannot be sent")) << texts.end()[-2];
    EXPECT_TRUE(sim->Received().empty());
    EXPECT_FALSE(SawEvent(*sim, "command 172"));
    EXPECT_TRUE(window->menuBar()->isEnabled());
}

// The wrong instrument for the command: the reason and what to check, and no
// stored image of a sequence the instrument never took.
TEST_F(UploadWindow, SingleChannelUploadToAMultiChannelInstrumentSaysWhy) {
    Start(Instrument(2));
    Add("NORTH", 24, 60);

    PickInChooser({"NORTH"});
    Find<QAction>("VortanZentilT5T6")->trigger();

    const auto texts = messages.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2],
              "The instrument on COM 1 did not answer the header of NORTH within 5 seconds: check "
              "that "
              "it is a single-channel instrument (a multi-channel one takes \"Vortan Kor, Tamsa "
              "Kor\"), that its upload menu is selected, and the cable.");
    EXPECT_EQ(texts.back(), kUploadError);
    for (const std::string& text : texts)
        EXPECT_EQ(text.find(kStoredImageRequired), std::string::npos) << text;
    EXPECT_TRUE(fs::is_empty(Vortan()));
}

// An instrument that never answers its wake-up is said to be silent on its
// port, with what to check, on either link; nobody pressed Stop, so the link
// is not said to be stopped, and nothing more is sent to the silent line.
TEST_F(UploadWindow, AMultiChannelInstrumentThatDoesNotWakeIsNamedByItsPort) {
    for (const auto& [link, port] : {std::pair{TLink::Serial, "COM 1"}, {TLink::Usb, "USB"}}) {
        SCOPED_TRACE(port);
        TSimOptions options = Instrument(2);
        options.Faults.SilenceAfterBytes = 0;
        shortLimits = true;
        Start(options, link);
        Add("EAST", 24, 60);

        Find<QAction>("VortanTamsaKor1")->trigger();

        const auto texts = messages.Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), "The instrument on " + std::string(port) +
                                    " did not answer its wake-up: check that it is a "
                                    "multi-channel instrument (a single-channel one takes "
                                    "\"Vortan Zentil,T5,T6\"), that its upload menu is "
                                    "selected, and the cable.");
        for (const auto& shown : messages.shown) {
            EXPECT_NE(shown.Text, kCommunicationStopped);
            EXPECT_NE(shown.Kind, "error") << shown.Text;
        }
        EXPECT_EQ(Look(), (TLook{false, false, false, true}));
        window.reset();
        messages.shown.clear();
    }
}

TEST_F(UploadWindow, StopMidTransferEndsTheUploadAndTheNextOneSucceeds) {
    Start(Instrument(1));
    const TSequence line = Add("NORTH", 48, 601);
    auto* bar = Find<QProgressBar>("ProgressBar");
    PressStopWhen([bar] { return bar->isVisible() && bar->value() >= 50; });

    PickInChooser({"NORTH"});
    Find<QAction>("VortanZentilT5T6")->trigger();

    EXPECT_EQ(messages.Texts().back(), kCommunicationStopped);
    EXPECT_EQ(Look(), (TLook{false, false, false, true}));
    EXPECT_EQ(window->Port()->GetState(), 0);

    messages.shown.clear();
    PickInChooser({"NORTH"});
    Find<QAction>("VortanZentilT5T6")->trigger();

    EXPECT_EQ(messages.Texts().back(), "NORTH correctly loaded ");
    const auto received = ReceivedImages(*sim, 1);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back(), SingleChannelBytes(line, FindOrStoreImage(Vortan(), line).Number));
}

// An instrument that falls silent holds the user only until Stop upload, on
// either link: inside a transfer, at the store command (whose answer may be
// awaited for minutes) and while it is being woken (before any transfer).
TEST_F(UploadWindow, StopEndsTheWaitOnASilentInstrument) {
    struct TCase {
        const char* what;
        long silentAfter;
        bool barShown;
    };
    const TCase cases[] = {
        {"in a transfer", 2000, true},
        {"at the store command", 2, true}, // the wake-up byte is answered, the store command not
        {"waking it", 0, false},
    };
    for (const TLink link : {TLink::Serial, TLink::Usb}) {
        for (const TCase& c : cases) {
            const std::string where =
                std::string(link == TLink::Usb ? "usb, " : "serial, ") + c.what;
            SCOPED_TRACE(where);
            TSimOptions options = Instrument(2);
            options.Faults.SilenceAfterBytes = c.silentAfter;
            Start(options, link);
            Add("EAST", 48, 601);
            auto* stop = Find<QToolButton>("StopUpLoadBtn");
            PressStopWhen([&] {
                TPortVirt* port = window->Port();
                if (!port) return false;
                const bool still = std::chrono::steady_clock::now() - port->LastActivity() >
                                   std::chrono::milliseconds(300);
                return window->LinkCommandRunning() && stop->isEnabled() && port->GetState() > 0 &&
                       still && Silent(*sim) &&
                       Find<QProgressBar>("ProgressBar")->isVisible() == c.barShown;
            });

            if (c.barShown) PickInChooser({"EAST"});
            Find<QAction>("VortanTamsaKor1")->trigger();
            const auto stopToEnd = pressedAt.isValid() ? pressedAt.elapsed() : -1;

            ASSERT_GE(stopToEnd, 0) << "Stop upload was never on offer";
            std::string property = "stop_to_end_ms_" + where;
            std::replace_if(
                property.begin(), property.end(), [](char ch) { return !std::isalnum(ch); }, '_');
            RecordProperty(property, static_cast<int>(stopToEnd));
            EXPECT_LT(stopToEnd, 3000) << "a hang guard only";
            EXPECT_EQ(messages.Texts().back(), kCommunicationStopped);
            EXPECT_EQ(Look(), (TLook{false, false, false, true}));
            EXPECT_EQ(dynamic_cast<TPortUSB*>(window->Port()) != nullptr, link == TLink::Usb);
            window.reset();
            messages.shown.clear();
            pressedAt.invalidate();
        }
    }
}

// While a command holds the port, nothing replaces it (not even before the
// port has been opened once), no second command or configuration starts,
// and closing stops the command and waits for it to end.
TEST_F(UploadWindow, TheWindowLeavesARunningCommandItsPort) {
    Start(Instrument(1));
    Add("NORTH", 24, 60);
    window->SetModified(false); // closing asks nothing
    window->FormActivate();
    TPortVirt* port = window->Port();
    ASSERT_EQ(port->OpenedOnce(), 0);
    bool checked = false;
    messages.onAsk = [&](const std::string& text) {
        if (checked || text.find("Connect Serial link") == std::string::npos) return;
        checked = true;
        window->FormActivate(); // a box of the command closed
        EXPECT_EQ(window->Port(), port);
        for (const char* command : {"VortanTamsaKor1", "Configuration1", "Connect1", "NewSeq"}) {
            const QAction* action = Find<QAction>(command);
            EXPECT_FALSE(action->isEnabled() && window->menuBar()->isEnabled()) << command;
        }
        EXPECT_FALSE(Find("GroupBox4")->isEnabled());
        window->VortanTamsaKor1Click(); // a second command is refused
        window->close();
        EXPECT_TRUE(window->isVisible());
    };

    PickInChooser({"NORTH"});
    Find<QAction>("VortanZentilT5T6")->trigger();

    EXPECT_TRUE(checked);
    EXPECT_EQ(messages.Texts().back(), kCommunicationStopped) << "closing stopped the upload";
    EXPECT_TRUE(sim->Received().empty());
    EXPECT_TRUE(WaitFor([&] { return !window->isVisible(); }, 2000)) << "closed once it ended";
}

// The picture follows a converter being plugged in or out within about a
// second, and the converters are looked for only while USB is chosen.
TEST_F(UploadWindow, ThePortPictureWatchesForAConverterOnlyWhileUsbIsChosen) {
    TSettingsFolder::Store("PortNumVortan", 5);
    bool present = false;
    int looks = 0;
    TMainFrmServices services;
    services.Messages = &messages;
    services.UsbDevicePresent = [&] {
        ++looks;
        return present;
    };
    services.EditConfiguration = [](QWidget*, TConfiguration& configuration, bool, TMessages&) {
        configuration.PortNumVortan = 2;
        return true;
    };
    window = std::make_unique<TMainFrm>(temp / "home", std::vector<std::string>{}, services);
    window->FormActivate();
    ASSERT_EQ(window->ShownPortPicture(), TPortPicture::UsbAbsent);

    present = true;
    EXPECT_TRUE(
        WaitFor([&] { return window->ShownPortPicture() == TPortPicture::UsbPresent; }, 1500));
    present = false;
    EXPECT_TRUE(
        WaitFor([&] { return window->ShownPortPicture() == TPortPicture::UsbAbsent; }, 1500));

    window->Configuration1Click();
    EXPECT_EQ(window->ShownPortPicture(), TPortPicture::Com2);
    const int looksAtCom = looks;
    WaitFor([] { return false; }, 1300);
    EXPECT_EQ(looks, looksAtCom);
}
