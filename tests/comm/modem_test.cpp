/*
 * Exercises the modem session against a simulated remote instrument: TModemDesk adds a
 * TModemSession to the upload desk, and each test dials through Connect1Click, then clicks View,
 * Start, Delete or Disconnect and checks the menu flags, the last message shown, the lists given
 * to the chooser, and the simulator's events and stored names. Connect has to come first; the
 * other clicks run on the call it made, and Disconnect hangs up and puts the menus back at
 * Connect. Fault options make the modem or instrument fall silent, drop the carrier, damage blocks
 * or refuse commands.
 */
#include "comm/dialogue_texts.h"
#include "comm/modem_dialogues.h"
#include "sim/sim_waits.h"
#include "upload_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A remote instrument reached over a modem, with two stored sequences and the simulator's transfer
// time-out at 300 ms.
TSimOptions RemoteInstrument() {
    TSimOptions options;
    options.Modem = true;
    options.Stored = {"FIRST", "SECOND"};
    options.TransferTimeoutMs = 300;
    return options;
}

// The desk a modem test clicks on, counting how often the phone directory was shown over all its
// connects.
struct TModemDesk : TUploadDesk {
    explicit TModemDesk(TSimOptions options) : TUploadDesk(std::move(options)) {}

    // This overload takes a fresh context from the desk; the other takes one the test may change
    // first, as the USB test does with InstrumentPort.
    void Connect(const std::string& number = "0123") {
        auto context = Context();
        Connect(context, number);
    }
    void Connect(TDialogueContext& context, const std::string& number = "0123") {
        // The directory answers with number; an empty number dials nothing, as
        // CancelledDirectoryDialsNothing shows.
        TFixedDirectory directory(number);
        session.Connect1Click(context, directory);
        directoryShows += directory.shows;
    }

    TModemSession session;
    int directoryShows = 0;
};

} // namespace

TEST(ModemSession, ConnectListStartDeleteDisconnect) {
    TModemDesk desk(RemoteInstrument());
    desk.Connect();
    ASSERT_TRUE(desk.session.Connected());
    EXPECT_EQ(desk.link.messages.Texts().back(), kConnected);
    EXPECT_TRUE(SawEvent(desk.link.sim, "dialled 0123"));
    // Once connected, Connect is off and View, Start, Delete and Disconnect are on, while Upload
    // stays off over the modem.
    EXPECT_FALSE(desk.session.Menu().Connect);
    EXPECT_TRUE(desk.session.Menu().ViewSequence && desk.session.Menu().StartSequence &&
                desk.session.Menu().DeleteSequence && desk.session.Menu().Disconnect);
    EXPECT_FALSE(desk.session.Menu().UploadSequence);

    auto context = desk.Context();
    desk.session.Viewsequence1Click(context);
    ASSERT_EQ(desk.chooser.shown.size(), 1u);
    EXPECT_EQ(desk.chooser.shown[0], (std::vector<std::string>{"  1 FIRST", "  2 SECOND"}));
    // View only shows the list; with OK hidden nothing can be picked from it.
    EXPECT_FALSE(desk.chooser.okVisible[0]);

    // The chooser answers with this pick, and Start sends the number in front of it: "start 2".
    desk.chooser.picks = {"  2 SECOND"};
    EXPECT_EQ(desk.session.Startsequence1Click(context), TModemResult::Done);
    EXPECT_TRUE(SawEvent(desk.link.sim, "start 2"));
    EXPECT_EQ(desk.link.messages.Texts().back(), "Start with <  2 SECOND>");

    desk.chooser.picks = {"  1 FIRST"};
    EXPECT_EQ(desk.session.Deletesequence1Click(context), TModemResult::Done);
    EXPECT_TRUE(SawEvent(desk.link.sim, "delete 1"));
    EXPECT_EQ(desk.link.messages.Texts().back(), "<  1 FIRST> deleted");
    // The remaining entry keeps its number 2 after entry 1 is deleted.
    EXPECT_EQ(desk.link.sim.StoredNames(), (std::vector<std::string>{"  2 SECOND"}));

    desk.session.Disconnect1Click(context);
    EXPECT_FALSE(desk.session.Connected());
    EXPECT_TRUE(desk.session.Menu().Connect);
    EXPECT_FALSE(desk.session.Menu().ViewSequence);
    EXPECT_EQ(desk.link.port.GetState(), 0);
    // Three progress runs are expected to have ended over this session.
    EXPECT_EQ(desk.progress.ended, 3);
}

// Disconnect hangs the modem up, so the next call must be dialled again.
TEST(ModemSession, ConnectAfterDisconnectDialsAgain) {
    TModemDesk desk(RemoteInstrument());
    desk.Connect("0123");
    ASSERT_TRUE(desk.session.Connected());
    auto context = desk.Context();
    desk.session.Disconnect1Click(context);
    ASSERT_FALSE(desk.session.Connected());

    // A different number, so "dialled 4567" proves a new dial and not reuse of the line hung up
    // before.
    desk.Connect("4567");

    EXPECT_TRUE(desk.session.Connected());
    EXPECT_TRUE(SawEvent(desk.link.sim, "dialled 4567"));
    EXPECT_EQ(desk.link.messages.Texts().back(), kConnected);
    desk.session.Viewsequence1Click(context);
    ASSERT_EQ(desk.chooser.shown.size(), 1u);
    EXPECT_EQ(desk.chooser.shown[0], (std::vector<std::string>{"  1 FIRST", "  2 SECOND"}));
}

TEST(ModemSession, DamagedListBlocksAreAskedForAgain) {
    TSimOptions options = RemoteInstrument();
    options.Faults.CorruptSentBlocks = 2; // the greeting block and the list
    TModemDesk desk(options);
    desk.Connect();
    ASSERT_TRUE(desk.session.Connected());

    auto context = desk.Context();
    // The list block is damaged too, yet the whole list reaches the chooser, so each bad block was
    // asked for again.
    desk.session.Viewsequence1Click(context);
    ASSERT_EQ(desk.chooser.shown.size(), 1u);
    EXPECT_EQ(desk.chooser.shown[0], (std::vector<std::string>{"  1 FIRST", "  2 SECOND"}));
}

TEST(ModemSession, AModemThatNeverAnswersEndsConnectQuietly) {
    TSimOptions options = RemoteInstrument();
    // Silent from the first byte: the modem answers nothing at all.
    options.Faults.SilenceAfterBytes = 0;
    TModemDesk desk(options);

    const auto start = std::chrono::steady_clock::now();
    desk.Connect();

    // Connect has to end on its own time-outs; 5 s is far above them and far below a hang.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(desk.session.Connected());
    EXPECT_TRUE(desk.session.Menu().Connect);
    // kConnected is not shown even briefly before the failure.
    for (const std::string& text : desk.link.messages.Texts())
        EXPECT_NE(text, kConnected);
}

TEST(ModemSession, CancelledDirectoryDialsNothing) {
    TModemDesk desk(RemoteInstrument());
    // An empty number: nothing is dialled and the port stays closed, state 0.
    desk.Connect("");
    EXPECT_FALSE(desk.session.Connected());
    EXPECT_EQ(desk.link.port.GetState(), 0);
}

TEST(ModemSession, HangingUpDuringTheListEndsItQuietlyAndDisconnectStillWorks) {
    TSimOptions options = RemoteInstrument();
    TModemDesk desk(options);
    desk.Connect();
    ASSERT_TRUE(desk.session.Connected());
    // The carrier drops in the middle of the next transfer; Stop upload is
    // what the user has then. Press it once the line has been still a while.
    desk.link.pump = [&] {
        // The pump runs inside every wait; closing the port is how it presses Stop, and it does so
        // only while Stop is enabled and no byte has come for over 300 ms.
        if (desk.progress.stopEnabled &&
            std::chrono::steady_clock::now() - desk.link.port.LastActivity() >
                std::chrono::milliseconds(300))
            desk.link.port.ClosePort();
    };
    // Message count before View, so the test can prove View adds none.
    const std::size_t told = desk.link.messages.Texts().size();
    auto context = desk.Context();
    desk.link.sim.HangUpAfter(8); // within the list transfer
    desk.session.Viewsequence1Click(context);

    // Stop is disabled again once View has ended.
    EXPECT_EQ(desk.link.messages.Texts().size(), told) << "View fails without a word";
    EXPECT_FALSE(desk.progress.stopEnabled);
    desk.session.Disconnect1Click(context);
    EXPECT_FALSE(desk.session.Connected());
    EXPECT_TRUE(desk.session.Menu().Connect);
}

TEST(ModemSession, DisconnectOnALostLinkSendsNothingAndResetsTheMenus) {
    TModemDesk desk(RemoteInstrument());
    desk.Connect();
    ASSERT_TRUE(desk.session.Connected());
    // The link is lost before Disconnect; the simulator's event count must not grow, so nothing is
    // sent.
    desk.link.port.ClosePort();
    const auto eventsBefore = desk.link.sim.Events().size();

    auto context = desk.Context();
    desk.session.Disconnect1Click(context);

    EXPECT_FALSE(desk.session.Connected());
    EXPECT_TRUE(desk.session.Menu().Connect);
    EXPECT_EQ(desk.link.sim.Events().size(), eventsBefore);
}

// The one port object is the USB link when the instrument port is USB: it
// cannot dial, so Connect says why before anything else.
TEST(ModemSession, ConnectIsRefusedWhileTheInstrumentPortIsUsb) {
    TModemDesk desk(RemoteInstrument());
    auto context = desk.Context();
    // The port number in the context, not the port itself, is what makes Connect refuse.
    context.InstrumentPort = kUsbPortNumber;

    desk.Connect(context);

    // The only message is the refusal; the directory was never shown and the simulator saw no
    // byte.
    EXPECT_EQ(desk.link.messages.Texts(), std::vector<std::string>{kModemNeedsSerialPort});
    EXPECT_EQ(desk.directoryShows, 0);
    EXPECT_FALSE(desk.session.Connected());
    EXPECT_EQ(desk.link.port.GetState(), 0);
    EXPECT_TRUE(desk.link.sim.Events().empty());
}

// Whatever fails once the line is raised, the call is hung up: the port
// closed with DTR down, the menus back at Connect.
TEST(ModemSession, EveryFailedConnectHangsUp) {
    // Each case is a fault and the last message it must leave, if any.
    struct TCase {
        const char* what;
        TSimFaults faults;
        const char* told; // the last message, or nullptr for none
    };
    TSimFaults silentModem;
    silentModem.SilenceAfterBytes = 0;
    TSimFaults noConnect; // answers ATZ, then nothing
    noConnect.SilenceAfterBytes = 6;
    TSimFaults silentInstrument; // "ATZ\r\n" and "ATDT0123\r\n" taken, then nothing
    silentInstrument.SilenceAfterBytes = 16;
    TSimFaults carrierLost;
    carrierLost.HangUpAfterBytes = 1; // at the first wake-up byte
    TSimFaults refused;
    refused.RefusedCommands = {28};
    const TCase cases[] = {
        {"the modem never answers", silentModem, nullptr},
        {"the call is not answered", noConnect, nullptr},
        {"the instrument stays silent", silentInstrument, kCommunicationStopped},
        {"the carrier drops at once", carrierLost, kCommunicationStopped},
        {"the instrument refuses the connection", refused, kConnectRefused},
    };
    // A new desk per case, so no case inherits the line or menus of another.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TSimOptions options = RemoteInstrument();
        options.Faults = c.faults;
        TModemDesk desk(options);

        desk.Connect();

        EXPECT_FALSE(desk.session.Connected());
        EXPECT_TRUE(desk.session.Menu().Connect);
        EXPECT_FALSE(desk.session.Menu().Disconnect);
        EXPECT_EQ(desk.link.port.GetState(), 0);
        // DTR down as well as the port closed: the modem has been hung up.
        EXPECT_EQ(desk.link.port.GetDtr(), 0);
        const std::vector<std::string> told = desk.link.messages.Texts();
        EXPECT_EQ(std::count(told.begin(), told.end(), kConnected), 0);
        // For a silent modem or unanswered call no last message is checked, only that kConnected
        // never appeared.
        if (c.told) {
            ASSERT_FALSE(told.empty());
            EXPECT_EQ(told.back(), c.told);
        }
    }
}

// A command the remote instrument refuses is told as such and carried out
// not at all; the session goes on, and Disconnect still ends the call.
TEST(ModemSession, ARefusedCommandIsToldAndNothingIsDone) {
    struct TCase {
        uint8_t refused;
        // A pointer to the click method lets one loop drive View, Start and Delete alike.
        TModemResult (TModemSession::*click)(TDialogueContext&);
        const char* pick;
        const char* told;
    };
    const TCase cases[] = {
        {39, &TModemSession::Viewsequence1Click, nullptr, kListRefused},
        {37, &TModemSession::Startsequence1Click, "  2 SECOND",
         "The remote instrument refused to start <  2 SECOND>"},
        {40, &TModemSession::Deletesequence1Click, "  1 FIRST",
         "The remote instrument refused to delete <  1 FIRST>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.told);
        TSimOptions options = RemoteInstrument();
        options.Faults.RefusedCommands = {c.refused};
        TModemDesk desk(options);
        desk.Connect();
        ASSERT_TRUE(desk.session.Connected());
        // Start and Delete ask the chooser for an entry; View needs no pick.
        if (c.pick) desk.chooser.picks = {c.pick};

        auto context = desk.Context();
        EXPECT_EQ((desk.session.*c.click)(context), TModemResult::Refused);

        EXPECT_EQ(desk.link.messages.Texts().back(), c.told);
        EXPECT_TRUE(SawEvent(desk.link.sim, "command " + std::to_string(c.refused) + " refused"));
        // Start and Delete show the chooser before their command is refused; a refused View shows
        // no list at all.
        EXPECT_EQ(desk.chooser.shown.size(), c.pick ? 1u : 0u);
        // Both stored sequences are still there: the refused command changed nothing.
        EXPECT_EQ(desk.link.sim.StoredNames(),
                  (std::vector<std::string>{"  1 FIRST", "  2 SECOND"}));
        EXPECT_FALSE(desk.progress.stopEnabled);
        EXPECT_TRUE(desk.session.Connected());

        desk.session.Disconnect1Click(context);
        EXPECT_TRUE(SawEvent(desk.link.sim, "hung up")) << "still in step with the instrument";
        // rfind with position 0 tests whether an event begins with "start" or "delete"; no such
        // event may appear.
        for (const std::string& event : desk.link.sim.Events())
            EXPECT_TRUE(event.rfind("start", 0) != 0 && event.rfind("delete", 0) != 0) << event;
    }
}
