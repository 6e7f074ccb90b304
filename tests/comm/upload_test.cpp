/*
 * Drives whole uploads through TUploadDesk against a simulated instrument link, then checks what
 * the instrument received, the messages shown, the progress controls, the port state and the
 * stored-image folder. Multi-channel uploads go through VortanTamsaKor1Click and are either
 * compared byte for byte with MultiChannelBytes or read back with ReadStoredSequence.
 * Single-channel uploads go through VortanUpLoad and are compared with SingleChannelBytes and the
 * stored image file. Faults are injected through TSimOptions::Faults, and stops through the
 * progress bar's onMove callback, which fires as the upload moves the bar. Each test builds its
 * own desk, so no state passes from one test to the next.
 */
#include "comm/dialogue_texts.h"
#include "comm/instrument_image.h"
#include "comm/vortan_storage.h"
#include "sim/sim_waits.h"
#include "stored_sequence.h"
#include "support/grid_sequence.h"
#include "upload_fixture.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The default 536870915 is 0x20000003, at or above both thresholds ReadStoredSequence tests, so
// the image carries three values per electrode plus the extra entries. The 300 ms transfer timeout
// keeps tests that break a transfer short.
TSimOptions MultiChannel(int32_t versionWord = 536870915) {
    TSimOptions options;
    options.VersionWord = versionWord;
    options.TransferTimeoutMs = 300;
    return options;
}

// Family 1 is the single-channel instrument, as the fault cases show by naming family 2 a
// multi-channel one; every other option, the timeout included, comes from the multi-channel
// defaults.
TSimOptions SingleChannel() {
    TSimOptions options = MultiChannel();
    options.Family = 1;
    return options;
}

} // namespace

// One parameterized multi-channel store. name becomes the gtest suffix, versionWord picks the
// image form, faults go to the simulated instrument, and storeCommand is the event the instrument
// must have seen.
struct TStoreCase {
    const char* name;
    int32_t versionWord;
    int electrodes;
    int quadripoles;
    TSimFaults faults;
    const char* storeCommand;
};

class MultiChannelStores : public ::testing::TestWithParam<TStoreCase> {};

// The expected bytes come from the same image builder the upload uses, so this checks the transfer
// (blocks, retries, progress, messages) rather than the image layout.
TEST_P(MultiChannelStores, TheInstrumentReceivesTheImageByteForByte) {
    const TStoreCase& c = GetParam();
    TSimOptions options = MultiChannel(c.versionWord);
    options.Faults = c.faults;
    TUploadDesk desk(options);
    auto line = SurveyLine("PROFILE12", c.electrodes, c.quadripoles);
    // SurveyLine can only cut the count down, so this fails if the generated line had fewer
    // quadripoles than the case asks for.
    ASSERT_EQ(line->NbQuadripole, c.quadripoles);
    // Built before the line is moved into the set. MultiChannelBytes works on a copy, so the
    // sequence reaches the upload untouched. Memory 1 matches the "On Memory 1" the upload
    // reports.
    const Bytes expected = MultiChannelBytes(*line, 1, c.versionWord);
    desk.Add(std::move(line));
    desk.chooser.picks = {"PROFILE12"};
    auto context = desk.Context();

    EXPECT_EQ(VortanTamsaKor1Click(context, desk.set), 1);

    // Exactly one image must arrive, even in the damaged case where blocks are asked for again.
    const auto received = ReceivedImages(desk.link.sim, 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], expected);
    // The cases pair 0x20000001 and 0x20000002 images with command 170, and the 0x20000003 form
    // with extra entries with command 172.
    EXPECT_TRUE(SawEvent(desk.link.sim, c.storeCommand));
    EXPECT_EQ(desk.link.messages.Texts().back(), "PROFILE12 correctly loaded  On Memory 1");
    // The bar must end full with its end reported once and Stop disabled. Port state 1 here,
    // against 0 after a stop, shows that the upload leaves the link open for the next one.
    EXPECT_GT(desk.progress.bar.Maximum(), 0);
    EXPECT_EQ(desk.progress.bar.Position(), desk.progress.bar.Maximum()) << "the bar is full";
    EXPECT_EQ(desk.progress.ended, 1);
    EXPECT_FALSE(desk.progress.stopEnabled);
    EXPECT_EQ(desk.link.port.GetState(), 1) << "the port stays open after an upload";
}

// The simulated instrument asks for blocks 2 and 4 again and drops received byte 700. The case
// still expects the exact image, so the upload has to resend what is asked for and get past the
// lost byte.
TSimFaults DamagedBlocks() {
    TSimFaults faults;
    faults.RerequestBlocks = {2, 4};
    faults.DropReceivedByte = 700;
    return faults;
}

// 536870913, 536870914 and 536870915 are 0x20000001, 0x20000002 and 0x20000003. They give two
// values per electrode, three values, and three values with 4 × 12 bytes of extra entries, as
// ReadStoredSequence lays them out. Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    , MultiChannelStores,
    ::testing::Values(TStoreCase{"two_values", 536870913, 48, 601, {}, "command 170"},
                      TStoreCase{"three_values", 536870914, 48, 601, {}, "command 170"},
                      TStoreCase{"extra_entries", 536870915, 48, 601, {}, "command 172"},
                      // 243 quadripole blocks: the block number wraps after 127.
                      TStoreCase{
                          "full_table", 536870913, 600, kMultiChannelLimit, {}, "command 170"},
                      TStoreCase{"repeated_and_damaged_blocks", 536870915, 96, 1200,
                                 DamagedBlocks(), "command 172"}),
    [](const auto& info) { return std::string(info.param.name); });

// The instrument measures a grid with every electrode where the layout put
// it, on each form of the electrode block, and is told of no array.
TEST(MultiChannelUpload, TheInstrumentHoldsTheGridAsLaidOut) {
    // 0x20000001 reads back X and Y only. 0x20000003 adds Z and places the quadripoles after the
    // 48 extra bytes.
    for (const int32_t versionWord : {536870913, 536870915}) {
        SCOPED_TRACE(versionWord);
        TUploadDesk desk(MultiChannel(versionWord));
        grid_fixture::TGridSetup setup;
        setup.shape = {4, 6, 2.5f, TGridLayout::Snake};
        // Starting at electrode 3 leaves entries 0 to 2 in front of the grid. This checks that
        // entries are indexed by electrode number and not packed.
        setup.firstElectrode = 3;
        desk.Add(grid_fixture::MakeGrid("GRID", setup));
        desk.chooser.picks = {"GRID"};
        auto context = desk.Context();

        ASSERT_EQ(VortanTamsaKor1Click(context, desk.set), 1);

        const auto received = ReceivedImages(desk.link.sim, 1);
        ASSERT_EQ(received.size(), 1u);
        // The image is parsed by its layout alone, so an error in the image builder shows here
        // instead of matching itself as it would in a byte comparison.
        const TStoredSequence stored = ReadStoredSequence(received[0], versionWord);
        const TSequence& grid = desk.set.At(0);
        // The grid is expected to store array code 7 in the header word at offset 28.
        EXPECT_EQ(stored.ArrayCode, 7);
        // There is one entry per electrode number from 0 to LastElectrode, so the count is
        // LastElectrode + 1 whatever FirstElectrode is.
        ASSERT_EQ(stored.Entries.size(), std::size_t(grid.LastElectrode) + 1);
        // In two-value form ReadStoredSequence leaves Z at 0, so the expected Z is 0 there.
        const bool withZ = versionWord >= kThreeValueVersion;
        for (int n = grid.FirstElectrode; n <= grid.LastElectrode; ++n) {
            const TElectrode& e = grid.Electrodes[n];
            ASSERT_EQ(e.Kind, ekActive) << n;
            EXPECT_EQ(stored.Entries[n], (std::array{e.X, e.Y, withZ ? e.Z : 0.0f})) << n;
        }
        // ReadStoredSequence takes the word at offset 104 plus one as the count, so a grid of N
        // quadripoles must store N − 1 there.
        ASSERT_EQ(stored.Quadripoles.size(), std::size_t(grid.NbQuadripole));
        for (int i = 0; i < grid.NbQuadripole; ++i) {
            const TQuadripole& q = grid.Quadripoles[i];
            EXPECT_EQ(stored.Quadripoles[i], (std::array<int, 4>{q.A, q.B, q.M, q.N})) << i;
        }
    }
}

TEST(MultiChannelUpload, FullMemoryIsToldAndTheNextChoiceIsStillOffered) {
    TSimOptions options = MultiChannel();
    // With eleven sequences already on the instrument, A goes to memory 12 and the memory is then
    // full for B.
    options.Stored = std::vector<std::string>(11, "OLD");
    TUploadDesk desk(options);
    desk.Add(SurveyLine("A", 24, 50));
    desk.Add(SurveyLine("B", 24, 50));
    desk.chooser.picks = {"A", "B"};
    auto context = desk.Context();

    // The count returned is not checked here; the messages tell the outcome of each of the two
    // picks.
    VortanTamsaKor1Click(context, desk.set);

    const auto texts = desk.link.messages.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "A correctly loaded  On Memory 12"),
              texts.end());
    EXPECT_EQ(texts.back(), kMemoryFull);
    // Only A's image arrives.
    EXPECT_EQ(desk.link.sim.Received().size(), 1u) << "nothing but the store command for B";
}

// An unconfirmed store command is followed by no memory number: the upload
// fails at once, saying so, and the instrument is put back to sleep.
TEST(MultiChannelUpload, AStoreCommandTheInstrumentRefusesFailsTheUpload) {
    TSimOptions options = MultiChannel();
    // Refusing 172, the store command of the default 0x20000003 form, makes the very first store
    // fail.
    options.Faults.RefusedCommands = {172};
    TUploadDesk desk(options);
    desk.Add(SurveyLine("P1", 24, 50));
    desk.Add(SurveyLine("P2", 24, 50));
    desk.chooser.picks = {"P1", "P2"};
    auto context = desk.Context();

    EXPECT_EQ(VortanTamsaKor1Click(context, desk.set), 0);

    const auto texts = desk.link.messages.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[texts.size() - 2],
              "The instrument did not confirm the store command for P1; nothing of it was sent");
    EXPECT_EQ(texts.back(), kUploadError);
    EXPECT_EQ(desk.chooser.shown.size(), 1u) << "the command ends at the first failure";
    EXPECT_TRUE(desk.link.sim.Received().empty());
    EXPECT_TRUE(SawEvent(desk.link.sim, "command 0"));
    EXPECT_EQ(desk.progress.ended, 1);
}

TEST(MultiChannelUpload, SilentInstrumentEndsTheCommandWithinItsLimits) {
    TSimOptions options = MultiChannel();
    // With SilenceAfterBytes at 0 the instrument never answers anything, not even the wake-up.
    options.Faults.SilenceAfterBytes = 0;
    TUploadDesk desk(options);
    desk.Add(SurveyLine("P1", 24, 50));
    desk.chooser.picks = {"P1"};
    auto context = desk.Context();

    // Timed around the whole command: waiting on a silent line must end within 10 s.
    const auto start = std::chrono::steady_clock::now();
    VortanTamsaKor1Click(context, desk.set);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_LT(took, std::chrono::seconds(10));
    const auto texts = desk.link.messages.Texts();
    // "Unknown Baudrate" is shown on the way, before the final explanation.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Unknown Baudrate"), texts.end());
    EXPECT_EQ(texts.back(), "The instrument on COM 1 did not answer its wake-up: check that it is "
                            "a multi-channel instrument (a single-channel one takes \"Vortan "
                            "Zentil,T5,T6\"), that its upload menu is selected, and the cable.");
    // The stopped-link message must not appear, because the user stopped nothing.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), kCommunicationStopped), texts.end())
        << "nobody stopped the link";
    for (const auto& shown : desk.link.messages.shown)
        EXPECT_NE(shown.Kind, "error") << "no closing command to a silent line: " << shown.Text;
    // The chooser is never shown, so the wake-up is tried before any sequence is picked.
    EXPECT_TRUE(desk.chooser.shown.empty());
}

TEST(MultiChannelUpload, StopDuringTheTransferEndsItAndThePortServesAgain) {
    TUploadDesk desk(MultiChannel());
    // 96 electrodes and 1200 quadripoles make a transfer long enough to reach the 3000th bar move.
    desk.Add(SurveyLine("P1", 96, 1200));
    desk.chooser.picks = {"P1"};
    // The callback gets the number of bar moves so far. Closing the port at move 3000 breaks the
    // transfer midway, as Stop upload does.
    desk.progress.bar.onMove = [&](long moves) {
        if (moves == 3000) desk.link.port.ClosePort(); // Stop upload
    };
    auto context = desk.Context();

    VortanTamsaKor1Click(context, desk.set);
    EXPECT_EQ(desk.link.messages.Texts().back(), kCommunicationStopped);
    // Nothing counts as received from a broken transfer, and the port is left closed (state 0).
    EXPECT_TRUE(desk.link.sim.Received().empty());
    EXPECT_EQ(desk.link.port.GetState(), 0);

    // Once the instrument has given the broken transfer up, the same port
    // object uploads again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // The 1000 ms wait above outlasts the 300 ms transfer timeout set by MultiChannel. The
    // callback is cleared so that the second upload runs to its end.
    desk.progress.bar.onMove = nullptr;
    desk.chooser.picks = {"P1"};
    // The same context and port object are reused, so the upload has to reopen the closed port
    // itself.
    VortanTamsaKor1Click(context, desk.set);
    EXPECT_EQ(desk.link.messages.Texts().back(), "P1 correctly loaded  On Memory 1");
    EXPECT_EQ(ReceivedImages(desk.link.sim, 1).size(), 1u);
}

// The expected bytes are the header for stored number 1 followed by every record. They are built
// before the line is moved into the set.
TEST(SingleChannelUpload, SendsHeaderAndAcknowledgedRecordsAndStoresTheImage) {
    TUploadDesk desk(SingleChannel());
    auto line = SurveyLine("PROFILE12", 48, 601);
    const Bytes expected = SingleChannelBytes(*line, 1);
    desk.Add(std::move(line));
    desk.chooser.picks = {"PROFILE12"};
    auto context = desk.Context();

    VortanUpLoad(context, desk.set);

    // The stored image is named by the title cut to eight characters, the electrode and quadripole
    // counts, and number 1.
    const auto stored = desk.vortan.Path() / "PROFILE1_E48_Q601_#1.ele";
    EXPECT_TRUE(std::filesystem::exists(stored));
    EXPECT_EQ(std::filesystem::file_size(stored), kVortanStorageSize);
    const auto texts = desk.link.messages.Texts();
    ASSERT_GE(texts.size(), 2u);
    // The stored-image message comes just before the success text, which ends with a space.
    EXPECT_EQ(texts[texts.size() - 2], StoredImageMessage(stored));
    EXPECT_EQ(texts.back(), "PROFILE12 correctly loaded ");
    const auto received = ReceivedImages(desk.link.sim, 1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], expected);
    EXPECT_EQ(desk.chooser.shown.size(), 1u) << "a set of one is not offered again";
}

// Two unchanged uploads reuse stored number 1. Changing one quadripole electrode makes the third
// upload a different image, stored as number 2.
TEST(SingleChannelUpload, AnUnchangedSequenceKeepsItsStoredImageNumber) {
    TUploadDesk desk(SingleChannel());
    desk.Add(SurveyLine("L1", 24, 120));
    auto context = desk.Context();
    for (int upload = 0; upload < 2; ++upload) {
        desk.chooser.picks = {"L1"};
        VortanUpLoad(context, desk.set);
    }
    desk.set.At(0).Quadripoles[3].M = 20;
    desk.chooser.picks = {"L1"};
    VortanUpLoad(context, desk.set);

    const auto received = ReceivedImages(desk.link.sim, 3);
    ASSERT_EQ(received.size(), 3u);
    // Byte 21 of what the instrument received carries the stored image number, which
    // SingleChannelHeader is built with.
    EXPECT_EQ(received[0][21], 1);
    EXPECT_EQ(received[1][21], 1);
    EXPECT_EQ(received[2][21], 2);
    EXPECT_TRUE(std::filesystem::exists(desk.vortan.Path() / "L1_E24_Q120_#2.ele"));
}

// One single-channel fault run. family sets the instrument on the line, and imageKept says whether
// the stored image file must remain afterwards.
struct TSingleFaultCase {
    const char* name;
    int family; // of the instrument on the line
    TSimFaults faults;
    const char* reason; // told before the last message, "" for none
    bool imageKept;
};

class SingleChannelFaults : public ::testing::TestWithParam<TSingleFaultCase> {};

// This is appended to each failure reason, so a reason is matched only as the whole sentence.
const std::string kCheck =
    ": check that it is a single-channel instrument (a multi-channel one takes \"Vortan Kor, "
    "Tamsa Kor\"), that its upload menu is selected, and the cable.";

// A failure says why, and the stored image of a sequence the instrument
// never got whole is not left behind. Once every record went out the
// instrument may hold the sequence: its image stays, and the user is told.
TEST_P(SingleChannelFaults, EndAsTheInstrumentAnswersWithTheReason) {
    const TSingleFaultCase& c = GetParam();
    TSimOptions options = SingleChannel();
    options.Family = c.family;
    options.Faults = c.faults;
    TUploadDesk desk(options);
    desk.Add(SurveyLine("P1", 24, 60));
    desk.chooser.picks = {"P1"};
    auto context = desk.Context();

    const int loaded = VortanUpLoad(context, desk.set);

    // The image gets number 1, since the folder starts empty.
    const auto image = desk.vortan.Path() / "P1_E24_Q60_#1.ele";
    const auto texts = desk.link.messages.Texts();
    const std::string reason = c.reason;
    if (reason.empty()) {
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(texts.back(), "P1 correctly loaded ");
    } else {
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(texts.back(), kUploadError);
        // The reason is looked for as a whole message, and the stored-image message only after it,
        // so an image announced before the failure does not count.
        const auto told = std::find(texts.begin(), texts.end(), reason + kCheck);
        EXPECT_NE(told, texts.end()) << reason;
        const bool imageTold =
            std::find(told, texts.end(), StoredImageMessage(image)) != texts.end();
        EXPECT_EQ(imageTold, c.imageKept) << "told of the image after the reason";
    }
    // Checked in every case, successes included: the file remains exactly when imageKept is set.
    EXPECT_EQ(std::filesystem::exists(image), c.imageKept);
    EXPECT_FALSE(desk.progress.stopEnabled);
}

TSimFaults Refusing() {
    TSimFaults faults;
    faults.Refuse = true;
    return faults;
}

// WrongAckAtRecord counts from 0, as the cases show: record 10 is reported as quadripole 11 and
// record 59 as quadripole 60.
TSimFaults WrongAck(int record) {
    TSimFaults faults;
    faults.WrongAckAtRecord = record;
    return faults;
}

TSimFaults Stray() {
    TSimFaults faults;
    faults.StrayBeforeGoAhead = {7, 9, 200};
    return faults;
}

TSimFaults Silent(long afterBytes = 0) {
    TSimFaults faults;
    faults.SilenceAfterBytes = afterBytes;
    return faults;
}

// With 60 quadripoles, a wrong acknowledgement at record 59 comes after every record went out, so
// the image stays; at record 10 it is removed. Stray bytes before the go-ahead do not stop the
// upload. In the records case, 30 + 20 × 8 = 190 bytes pass before the silence, so the
// acknowledgement of quadripole 20 never comes. A multi-channel instrument on the line fails like
// a silent one, at the header.
INSTANTIATE_TEST_SUITE_P(
    , SingleChannelFaults,
    ::testing::Values(
        TSingleFaultCase{"refusal", 1, Refusing(), "The instrument refused P1", false},
        TSingleFaultCase{"wrong_ack", 1, WrongAck(10),
                         "The instrument acknowledged quadripole 11 of P1 wrongly", false},
        TSingleFaultCase{"wrong_last_ack", 1, WrongAck(59),
                         "The instrument acknowledged quadripole 60 of P1 wrongly", true},
        TSingleFaultCase{"stray_bytes", 1, Stray(), "", true},
        TSingleFaultCase{"silence", 1, Silent(),
                         "The instrument on COM 1 did not answer the header of P1 within 5 seconds",
                         false},
        // header, then 20 records of 8 bytes
        TSingleFaultCase{"silence_in_the_records", 1, Silent(30 + 20 * 8),
                         "The instrument did not acknowledge quadripole 20 of P1 within 5 "
                         "seconds",
                         false},
        TSingleFaultCase{"multi_channel_instrument",
                         2,
                         {},
                         "The instrument on COM 1 did not answer the header of P1 within 5 seconds",
                         false}),
    [](const auto& info) { return std::string(info.param.name); });

// A single-channel instrument knows a grid's electrodes by their numbers
// only, as a line's.
TEST(SingleChannelUpload, AGridGoesAsTheNumbersOfItsElectrodes) {
    TUploadDesk desk(SingleChannel());
    desk.Add(grid_fixture::MakeGrid("GRID"));
    desk.chooser.picks = {"GRID"};
    auto context = desk.Context();

    VortanUpLoad(context, desk.set);

    EXPECT_EQ(desk.link.messages.Texts().back(), "GRID correctly loaded ");
    const auto received = ReceivedImages(desk.link.sim, 1);
    ASSERT_EQ(received.size(), 1u);
    const TSequence& grid = desk.set.At(0);
    // The image is the header plus 8 bytes per quadripole, with no room for the grid's
    // coordinates.
    ASSERT_EQ(received[0].size(), kSingleChannelHeaderSize + 8u * grid.NbQuadripole);
    for (int i = 0; i < grid.NbQuadripole; ++i) {
        const TQuadripole& q = grid.Quadripoles[i];
        // Only the first 4 bytes of each record are checked, each an electrode number narrowed to
        // a byte.
        const auto record = received[0].begin() + kSingleChannelHeaderSize + 8 * i;
        EXPECT_EQ(Bytes(record, record + 4),
                  Bytes({uint8_t(q.A), uint8_t(q.B), uint8_t(q.M), uint8_t(q.N)}))
            << i;
    }
}

// Three parallel lines of 100 electrodes 2 m apart, at one level, so electrode numbers go past
// 255.
std::unique_ptr<TSequence> WideGrid() {
    grid_fixture::TGridSetup setup;
    setup.shape = {3, 100, 2.0f, TGridLayout::Parallel};
    setup.levels = 1;
    return grid_fixture::MakeGrid("WIDEGRID", setup);
}

// Each refused case must leave the link silent and the stored-image folder empty, so the sequence
// is checked before its image is written.
TEST(SingleChannelUpload, RefusedSequencesSendNothing) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<TSequence>()> make;
        std::string told;
    } cases[] = {
        {"BIG", [] { return SurveyLine("BIG", 100, 1501); }, kTooManyQuadripoles},
        {"WIDE",
         [] {
             auto wide = SurveyLine("WIDE", 24, 60);
             // One quadripole electrode above 255 is enough to refuse the whole line.
             wide->Quadripoles[5].M = 300;
             return wide;
         },
         "Electrode 300 of WIDE cannot be sent to this instrument, which takes electrode numbers "
         "up to 255"},
        // Line 3 runs from electrode 201 to 300; its readings come before any
        // between the lines.
        {"WIDEGRID", WideGrid,
         "Electrode 256 of WIDEGRID cannot be sent to this instrument, which takes electrode "
         "numbers up to 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUploadDesk desk(SingleChannel());
        desk.Add(c.make());
        desk.chooser.picks = {c.name};
        auto context = desk.Context();

        VortanUpLoad(context, desk.set);

        const auto texts = desk.link.messages.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.told), texts.end());
        EXPECT_EQ(texts.back(), kUploadError);
        EXPECT_TRUE(desk.link.sim.Received().empty());
        EXPECT_TRUE(std::filesystem::is_empty(desk.vortan.Path()));
    }
}

// Stop upload may close the port while an acknowledgement is awaited: the
// user stopped the link, the instrument did not fail. The stored image stays
// only once every record went out, and the user is told of it then.
TEST(SingleChannelUpload, StopWhileAnAnswerIsAwaitedEndsAsStopped) {
    struct TCase {
        const char* what;
        long stopAtMove; // the bar's first move is to 0, then one per record sent
        bool imageKept;
    };
    // With 60 records the bar moves 61 times. Move 10 comes after record 9, and move 61 after the
    // last record.
    for (const TCase c :
         {TCase{"in the records", 10, false}, TCase{"at the last record", 61, true}}) {
        SCOPED_TRACE(c.what);
        TUploadDesk desk(SingleChannel());
        desk.Add(SurveyLine("P1", 24, 60));
        desk.chooser.picks = {"P1"};
        desk.progress.bar.onMove = [&](long moves) {
            // The close is put into the link's pump instead of being done here, so it comes from
            // the link's side while an answer is awaited.
            if (moves == c.stopAtMove) desk.link.pump = [&] { desk.link.port.ClosePort(); };
        };
        auto context = desk.Context();

        VortanUpLoad(context, desk.set);

        const auto texts = desk.link.messages.Texts();
        EXPECT_EQ(texts.back(), kCommunicationStopped);
        EXPECT_EQ(desk.link.port.GetState(), 0);
        const auto image = desk.vortan.Path() / "P1_E24_Q60_#1.ele";
        EXPECT_EQ(std::filesystem::exists(image), c.imageKept);
        const bool told =
            std::find(texts.begin(), texts.end(), StoredImageMessage(image)) != texts.end();
        EXPECT_EQ(told, c.imageKept);
    }
}

// Without its stored image the instrument's data cannot be read: a folder
// that cannot take it stops the upload before anything is sent, naming the
// file or folder and the reason.
TEST(SingleChannelUpload, AStoredImageThatCannotBeWrittenIsNamedAndNothingIsSent) {
    struct TCase {
        const char* what;
        std::function<void(const std::filesystem::path& folder)> spoil;
        const char* reason;
    };
    const TCase cases[] = {
        {"missing folder", [](const auto& folder) { std::filesystem::remove(folder); },
         "No such file or directory"},
        {"a file in its place",
         [](const auto& folder) {
             std::filesystem::remove(folder);
             std::ofstream(folder) << "";
         },
         "not a folder"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TUploadDesk desk(SingleChannel());
        desk.Add(SurveyLine("P1", 24, 60));
        desk.chooser.picks = {"P1"};
        // The folder is spoiled after the sequence is added but before the context is taken and
        // the upload runs.
        c.spoil(desk.vortan.Path());
        auto context = desk.Context();

        EXPECT_EQ(VortanUpLoad(context, desk.set), 0);

        const auto texts = desk.link.messages.Texts();
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts.back(), kUploadError);
        const std::string& told = texts[texts.size() - 2];
        // The message quotes the folder path and then gives the system's reason.
        EXPECT_NE(told.find("\"" + desk.vortan.Path().string() + "\": " + c.reason),
                  std::string::npos)
            << told;
        EXPECT_TRUE(told.ends_with("; P1 was not sent: the instrument's data cannot be read "
                                   "without this file"))
            << told;
        EXPECT_TRUE(desk.link.sim.Received().empty());
        // No event at all: the folder is checked before the instrument is even woken.
        EXPECT_TRUE(desk.link.sim.Events().empty());
    }
}

TEST(SingleChannelUpload, CancelledConnectionStopsTheCommand) {
    TUploadDesk desk(SingleChannel());
    desk.Add(SurveyLine("P1", 24, 60));
    desk.chooser.picks = {"P1"};
    // The first question is answered Cancel. The port is then expected in state -1, and nothing is
    // sent.
    desk.link.messages.answers = {TMessageButton::Cancel};
    auto context = desk.Context();

    VortanUpLoad(context, desk.set);

    EXPECT_EQ(desk.link.messages.Texts().back(), kCommunicationStopped);
    EXPECT_EQ(desk.link.port.GetState(), -1);
    EXPECT_TRUE(desk.link.sim.Received().empty());
}

// An empty or damaged sequence is refused, named, before anything of it goes
// out: the instrument would otherwise be left waiting for what never comes,
// while the program reported success.
TEST(UploadRefusals, ASequenceWithNoQuadripoleSendsNothingAndFails) {
    struct TCase {
        int family;
        int32_t count;
    };
    // Counts 0 and −3 on each family, so either upload must refuse both an empty and a negative
    // count.
    for (const TCase c : {TCase{1, 0}, TCase{1, -3}, TCase{2, 0}, TCase{2, -3}}) {
        SCOPED_TRACE("family " + std::to_string(c.family) + ", " + std::to_string(c.count));
        TUploadDesk desk(c.family == 1 ? SingleChannel() : MultiChannel());
        auto empty = SurveyLine("EMPTY", 24, 60);
        empty->NbQuadripole = c.count;
        desk.Add(std::move(empty));
        desk.chooser.picks = {"EMPTY"};
        auto context = desk.Context();

        const int stored = c.family == 1 ? VortanUpLoad(context, desk.set)
                                         : VortanTamsaKor1Click(context, desk.set);

        EXPECT_EQ(stored, 0);
        const auto texts = desk.link.messages.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(),
                            "Sequence EMPTY has no quadripole to send; nothing was sent"),
                  texts.end());
        EXPECT_EQ(texts.back(), kUploadError);
        const TSimEvents events = desk.link.sim.Events();
        // The prefix covers commands 170 and 172, the store commands seen in the multi-channel
        // cases.
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const std::string& e) { return e.starts_with("command 17"); }),
                  0);
        EXPECT_TRUE(desk.link.sim.Received().empty());
        // No stored image is left behind for a refused sequence.
        EXPECT_TRUE(std::filesystem::is_empty(desk.vortan.Path()));
    }
}

TEST(UploadRefusals, ABlockThatCannotBeSentFailsTheUpload) {
    TUploadDesk desk(MultiChannel());
    auto damaged = SurveyLine("DAMAGED", 24, 60);
    damaged->LastElectrode = -1; // leaves the electrode block empty
    desk.Add(std::move(damaged));
    desk.chooser.picks = {"DAMAGED"};
    auto context = desk.Context();

    EXPECT_EQ(VortanTamsaKor1Click(context, desk.set), 0);

    const auto texts = desk.link.messages.Texts();
    // The block failure shows as "Err. Buffer" before the general upload error.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Err. Buffer"), texts.end());
    EXPECT_EQ(texts.back(), kUploadError);
    EXPECT_TRUE(desk.link.sim.Received().empty());
}
