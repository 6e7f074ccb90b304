#include "comm/dialogue_texts.h"
#include "comm/modem_dialogues.h"
#include "sim/sim_waits.h"
#include "upload_fixture.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

TSimOptions RemoteInstrument() {
    TSimOptions options;
    options.Modem = true;
    options.Stored = {"FIRST", "SECOND"};
    options.TransferTimeoutMs = 300;
    return options;
}

struct TModemDesk : TUploadDesk {
    explicit TModemDesk(TSimOptions options) : TUploadDesk(std::move(options)) {}

    void Connect(const std::string& number = "0123") {
        TFixedDirectory directory(number);
        auto context = Context();
        session.Connect1Click(context, directory);
    }

    TModemSession session;
};

} // namespace

TEST(ModemSession, ConnectListStartDeleteDisconnect) {
    TModemDesk desk(RemoteInstrument());
    desk.Connect();
    ASSERT_TRUE(desk.session.Connected());
    EXPECT_EQ(desk.link.messages.Texts().back(), kConnected);
    EXPECT_TRUE(SawEvent(desk.link.sim, "dialled 0123"));
    EXPECT_FALSE(desk.session.Menu().Connect);
    EXPECT_TRUE(desk.session.Menu().ViewSequence && desk.session.Menu().StartSequence &&
                desk.session.Menu().DeleteSequence && desk.session.Menu().Disconnect);
    EXPECT_FALSE(desk.session.Menu().UploadSequence);

    auto context = desk.Context();
    desk.session.Viewsequence1Click(context);
    ASSERT_EQ(desk.chooser.shown.size(), 1u);
    EXPECT_EQ(desk.chooser.shown[0], (std::vector<std::string>{"  1 FIRST", "  2 SECOND"}));
    EXPECT_FALSE(desk.chooser.okVisible[0]);

    desk.chooser.picks = {"  2 SECOND"};
    desk.session.Startsequence1Click(context);
    EXPECT_TRUE(SawEvent(desk.link.sim, "start 2"));
    EXPECT_EQ(desk.link.messages.Texts().back(), "Start with <  2 SECOND>");

    desk.chooser.picks = {"  1 FIRST"};
    desk.session.Deletesequence1Click(context);
    EXPECT_TRUE(SawEvent(desk.link.sim, "delete 1"));
    EXPECT_EQ(desk.link.messages.Texts().back(), "<  1 FIRST> deleted");
    EXPECT_EQ(desk.link.sim.StoredNames(), (std::vector<std::string>{"  2 SECOND"}));

    desk.session.Disconnect1Click(context);
    EXPECT_FALSE(desk.session.Connected());
    EXPECT_TRUE(desk.session.Menu().Connect);
    EXPECT_FALSE(desk.session.Menu().ViewSequence);
    EXPECT_EQ(desk.link.port.GetState(), 0);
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
    desk.session.Viewsequence1Click(context);
    ASSERT_EQ(desk.chooser.shown.size(), 1u);
    EXPECT_EQ(desk.chooser.shown[0], (std::vector<std::string>{"  1 FIRST", "  2 SECOND"}));
}

TEST(ModemSession, AModemThatNeverAnswersEndsConnectQuietly) {
    TSimOptions options = RemoteInstrument();
    options.Faults.SilenceAfterBytes = 0;
    TModemDesk desk(options);

    const auto start = std::chrono::steady_clock::now();
    desk.Connect();

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(desk.session.Connected());
    EXPECT_TRUE(desk.session.Menu().Connect);
    for (const std::string& text : desk.link.messages.Texts())
        EXPECT_NE(text, kConnected);
}

TEST(ModemSession, CancelledDirectoryDialsNothing) {
    TModemDesk desk(RemoteInstrument());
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
        if (desk.progress.stopEnabled &&
            std::chrono::steady_clock::now() - desk.link.port.LastActivity() >
                std::chrono::milliseconds(300))
            desk.link.port.ClosePort();
    };
    const std::size_t told = desk.link.messages.Texts().size();
    auto context = desk.Context();
    desk.link.sim.HangUpAfter(8); // within the list transfer
    desk.session.Viewsequence1Click(context);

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
    desk.link.port.ClosePort();
    const auto eventsBefore = desk.link.sim.Events().size();

    auto context = desk.Context();
    desk.session.Disconnect1Click(context);

    EXPECT_FALSE(desk.session.Connected());
    EXPECT_TRUE(desk.session.Menu().Connect);
    EXPECT_EQ(desk.link.sim.Events().size(), eventsBefore);
}
