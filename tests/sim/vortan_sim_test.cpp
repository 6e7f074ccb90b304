/*
 * Drives the simulated instrument through the serial device at sim.Path(), playing the program's
 * side of each exchange byte by byte. The exchanges covered are wake-up, command phases,
 * single-channel record upload, modem AT commands, block transfers in both directions, and
 * listing, storing and deleting sequences. The encoding helpers (Le16, Le32, BlockChecksum, Block)
 * build the wire bytes on their own, without the simulator's code. TRawClient opens the device raw
 * and waits on poll with a time-out, so a silent instrument shortens a read instead of hanging the
 * test. Fault settings in TSimOptions steer the simulator into its retry and refusal paths. Each
 * test checks both the bytes on the line and the simulator's Events, Received and StoredNames.
 */
#include "sim/vortan_sim.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// The wire format is spelt out again here rather than borrowed from the
// simulator, so that a mistake there cannot agree with itself.
using TBytes = std::vector<uint8_t>;

// Applies to each wait inside TRawClient::Read, not to the whole read.
constexpr int kReadTimeoutMs = 3000;

TBytes Bytes(const std::string& text) {
    return TBytes(text.begin(), text.end());
}

// Little-endian, low byte first: 0x1234 becomes 34 12.
TBytes Le16(uint16_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

// The cast to uint32_t makes negative values go out in two's complement; Le32(2) is 02 00 00 00.
TBytes Le32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

TBytes Joined(std::initializer_list<TBytes> parts) {
    TBytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The cast wraps the byte total modulo 65536.
uint16_t Sum16(const TBytes& bytes) {
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    return static_cast<uint16_t>(sum);
}

// Sums the two little-endian length bytes and then the data bytes. For data {1, 2}, the length
// bytes 2 and 0 give 2 and the data gives 3, so the checksum is 5.
uint16_t BlockChecksum(const TBytes& data) {
    return static_cast<uint16_t>(Sum16(Le16(static_cast<uint16_t>(data.size()))) + Sum16(data));
}

// The program's end of the line, as plain as a serial device gets.
class TRawClient {
public:
    // O_NOCTTY keeps the device from becoming the test's controlling terminal. cfmakeraw turns off
    // echo, line editing and character translation, so every byte passes unchanged. If open fails,
    // fd_ is -1 and IsOpen reports it.
    explicit TRawClient(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {
        termios settings{};
        tcgetattr(fd_, &settings);
        cfmakeraw(&settings);
        tcsetattr(fd_, TCSANOW, &settings);
    }
    ~TRawClient() { close(fd_); }
    TRawClient(const TRawClient&) = delete;
    TRawClient& operator=(const TRawClient&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    void Write(const TBytes& bytes) {
        // ASSERT inside a void function only leaves Write, and the test carries on with a recorded
        // failure.
        ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Up to count bytes; fewer when the line stays quiet for the time-out.
    TBytes Read(std::size_t count, int timeoutMs = kReadTimeoutMs) {
        TBytes bytes;
        // Each pass waits at most timeoutMs for input, so a line that stops short ends the loop
        // with fewer bytes.
        while (bytes.size() < count) {
            pollfd input{fd_, POLLIN, 0};
            if (poll(&input, 1, timeoutMs) <= 0) break;
            uint8_t chunk[512];
            // Never reads past count, so bytes that belong to the next answer stay in the device
            // for the next Read.
            const auto got = read(fd_, chunk, std::min(sizeof chunk, count - bytes.size()));
            if (got <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        return bytes;
    }

    uint8_t ReadByte() {
        const TBytes byte = Read(1);
        EXPECT_EQ(byte.size(), 1u) << "the instrument did not answer";
        // Returns 0 on silence so the caller can continue; the EXPECT above has already recorded
        // the failure.
        return byte.empty() ? 0 : byte[0];
    }

    uint16_t ReadNumber16() {
        const TBytes bytes = Read(2);
        EXPECT_EQ(bytes.size(), 2u);
        // Assembles the two bytes low first, the reverse of Le16.
        return bytes.size() == 2 ? static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)) : 0;
    }

private:
    int fd_;
};

// Attention byte, then the command and its complement; returns the answer.
uint8_t CommandPhase(TRawClient& line, uint8_t command) {
    // The instrument must echo the attention byte before it takes a command. The command is
    // followed by 255 minus itself, so 35 goes out as 35, 220. The answer returned is the command
    // when taken, 255 when the phase is refused, and 21 when the command is refused.
    line.Write({64});
    EXPECT_EQ(line.ReadByte(), 64);
    line.Write({command, static_cast<uint8_t>(255 - command)});
    return line.ReadByte();
}

// The length sits shifted left by 6 in its 16-bit field: 528 bytes go out as 33792, and the reader
// recovers it with >> 6. The checksum is passed in separately so a caller can spoil it.
TBytes Block(uint16_t number, const TBytes& data, uint16_t checksum) {
    return Joined(
        {Le16(number), Le16(static_cast<uint16_t>(data.size() << 6)), data, Le16(checksum)});
}

// The program's side of a transfer to the instrument. The first block goes
// out once with a wrong checksum when asked. Returns the numbers requested.
std::vector<uint16_t> ProgramSendsBlock(TRawClient& line, const TBytes& data, bool spoilFirst) {
    // The instrument opens with 85 and then 0, and each byte is echoed before the four-byte total
    // follows.
    for (uint8_t start : {85, 0}) {
        EXPECT_EQ(line.ReadByte(), start);
        line.Write({start});
    }
    line.Write(Le32(static_cast<int32_t>(data.size())));
    std::vector<uint16_t> requests;
    TBytes last;
    std::size_t offset = 0;
    uint16_t next = 1;
    // The cap of 20 requests ends the exchange if the instrument keeps asking.
    while (requests.size() < 20) {
        const uint16_t request = line.ReadNumber16();
        // Number 0 ends the transfer; a timed-out ReadNumber16 also returns 0.
        if (request == 0) break;
        requests.push_back(request);
        // A number other than the next one is a request for a repeat, so the last block goes out
        // again with its correct checksum.
        if (request != next) {
            line.Write(Block(request, last, BlockChecksum(last)));
            continue;
        }
        // Once all data is out, the next request is answered with its number alone as the end
        // mark. For the 136-byte header with spoilFirst set, the requests are 1 (spoiled), 1
        // (resent) and 2 (end), giving {1, 1, 2}.
        if (offset >= data.size()) {
            line.Write(Le16(request));
            break;
        }
        const std::size_t length = std::min<std::size_t>(528, data.size() - offset);
        last.assign(data.begin() + offset, data.begin() + offset + length);
        offset += length;
        ++next;
        // Only the very first transmission is spoiled, because requests holds exactly one number
        // only then.
        const bool spoil = spoilFirst && requests.size() == 1;
        line.Write(Block(request, last, BlockChecksum(last) + (spoil ? 1 : 0)));
    }
    return requests;
}

// The program's side of a transfer from the instrument; checksums are
// verified and bad blocks asked for again. Returns the data.
TBytes ProgramReceivesBlock(TRawClient& line, int& badChecksums) {
    // Only the two low bytes of the four-byte total are used as the remaining count.
    line.Write({0});
    EXPECT_EQ(line.ReadByte(), 0);
    const TBytes totalBytes = line.Read(4);
    EXPECT_EQ(totalBytes.size(), 4u);
    if (totalBytes.size() != 4) return {};
    std::size_t remaining = totalBytes[0] | (totalBytes[1] << 8);
    TBytes data;
    uint16_t number = 1;
    // Each block is asked for by number, and the instrument echoes the number before the shifted
    // length, the data and the checksum.
    do {
        line.Write(Le16(number));
        EXPECT_EQ(line.ReadNumber16(), number);
        const std::size_t length = line.ReadNumber16() >> 6;
        // A zero length ends the loop at once, which is how an empty memory comes back as no data.
        if (length == 0) break;
        const TBytes block = line.Read(length);
        // In a do-while, continue goes to the loop test, so a bad block is asked for again under
        // the same number; the badChecksums limit of 10 stops an endless run.
        if (line.ReadNumber16() != BlockChecksum(block)) {
            ++badChecksums;
            continue;
        }
        data.insert(data.end(), block.begin(), block.end());
        remaining -= length;
        ++number;
    } while (remaining > 0 && badChecksums < 10);
    // A last request for the next number, echoed by the instrument, closes the transfer.
    line.Write(Le16(number));
    EXPECT_EQ(line.ReadNumber16(), number);
    return data;
}

// Reads two bytes as text, ":>" when the instrument is back at its prompt.
std::string Prompt(TRawClient& line) {
    const TBytes prompt = line.Read(2);
    return std::string(prompt.begin(), prompt.end());
}

// Line2 comes before Line1, each with CR LF, then the version word little-endian (0x20000003 as 03
// 00 00 20), then the prompt.
TEST(VortanSimWakeUp, AnswersSecondLineFirstThenVersionAndPrompt) {
    TSimOptions options;
    options.Line1 = "KOR 48";
    options.Line2 = "SN 0042";
    options.VersionWord = 0x20000003;
    TVortanSim sim(options);
    const TBytes identification =
        Joined({Bytes("SN 0042\r\nKOR 48\r\n"), {0x03, 0x00, 0x00, 0x20}, Bytes(":>")});

    // A client that closes the device and opens it again finds the same instrument.
    for (int session = 0; session < 2; ++session) {
        TRawClient line(sim.Path());
        ASSERT_TRUE(line.IsOpen());
        line.Write({64});
        EXPECT_EQ(line.Read(1), TBytes{64});
        EXPECT_EQ(line.Read(identification.size()), identification);
    }
    EXPECT_THAT(sim.Events(), ElementsAre("wake-up", "wake-up"));
}

TEST(VortanSimCommands, RefusedPhasesAreRepeatedUntilTheCommandIsTaken) {
    TSimOptions options;
    // With Answers255 at 2, the first two complete phases get 255. A non-complement pair is also
    // answered 255, making three such events before command 35 is taken.
    options.VersionWord = 536870914;
    options.Faults.Answers255 = 2;
    TVortanSim sim(options);
    TRawClient line(sim.Path());

    EXPECT_EQ(CommandPhase(line, 35), 255);
    // A fresh attention byte between phases is echoed and changes nothing.
    EXPECT_EQ(CommandPhase(line, 35), 255);
    line.Write({35, 200}); // not a complement
    EXPECT_EQ(line.ReadByte(), 255);
    line.Write({35, 220});
    EXPECT_EQ(line.ReadByte(), 35);
    // Command 35 answers with the configured version word and then the prompt.
    EXPECT_EQ(line.Read(6), Joined({Le32(536870914), Bytes(":>")}));
    EXPECT_THAT(sim.Events(), ElementsAre("answer 255", "answer 255", "answer 255", "command 35"));
}

// A refused command is answered 21 and not carried out; the instrument is
// back at its prompt.
TEST(VortanSimCommands, ARefusedCommandIsAnsweredWithTheRefusalByteAndThePrompt) {
    // Command 40 is the delete (see the list test), so refusing it leaves the one stored name in
    // place.
    TSimOptions options;
    options.Stored = {"FIRST"};
    options.Faults.RefusedCommands = {40};
    TVortanSim sim(options);
    TRawClient line(sim.Path());

    EXPECT_EQ(CommandPhase(line, 40), 21);
    EXPECT_EQ(line.Read(2), Bytes(":>"));
    EXPECT_EQ(CommandPhase(line, 35), 35); // ready for the next one at once
    EXPECT_THAT(sim.Events(), ElementsAre("command 40 refused", "command 35"));
    EXPECT_EQ(sim.StoredNames(), std::vector<std::string>{"  1 FIRST"});
}

// A 30-byte header with the record count little-endian at bytes 10–11 and the name from byte 12.
TBytes SingleChannelHeader(uint16_t records, const std::string& name) {
    TBytes header(30, 0);
    header[10] = static_cast<uint8_t>(records);
    header[11] = static_cast<uint8_t>(records >> 8);
    std::copy(name.begin(), name.end(), header.begin() + 12);
    return header;
}

TEST(VortanSimSingleChannel, AcknowledgesEachRecordWithItsByteSumAndKeepsTheImage) {
    // The process id in the folder name keeps separate test runs from sharing a folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("vortan-sim-test-" + std::to_string(getpid()));
    TSimOptions options;
    options.Family = 1;
    options.Folder = folder;
    // The stray bytes 7 and 9 come before the go-ahead byte 1, so the first three bytes read are
    // 7, 9, 1.
    options.Faults.StrayBeforeGoAhead = {7, 9};
    TVortanSim sim(options);
    TRawClient line(sim.Path());
    const TBytes header = SingleChannelHeader(2, "L1");
    const std::vector<TBytes> records = {{1, 2, 3, 4, 0, 0, 0, 0}, {100, 100, 50, 50, 0, 0, 0, 0}};

    line.Write(header);
    EXPECT_EQ(line.Read(3), (TBytes{7, 9, 1}));
    line.Write(records[0]);
    // Each ack is the byte sum of the record modulo 256: 1+2+3+4 = 10.
    EXPECT_EQ(line.ReadByte(), 10);
    line.Write(records[1]);
    EXPECT_EQ(line.ReadByte(), 44); // 300 modulo 256

    const TBytes image = Joined({header, records[0], records[1]});
    // The event is filed on the simulator's thread, so the test waits up to half a second for it.
    for (int i = 0; i < 50 && sim.Events().empty(); ++i)
        usleep(10000);
    EXPECT_THAT(sim.Events(), ElementsAre("upload 1 L1"));
    EXPECT_THAT(sim.Received(), ElementsAre(image));
    std::ifstream file(folder / "received-1.img", std::ios::binary);
    EXPECT_EQ(TBytes(std::istreambuf_iterator<char>(file), {}), image);
    std::filesystem::remove_all(folder);
}

// Refusal answers the header with 0 and takes no records. WrongAckAtRecord 1 gives go-ahead 1, the
// correct sum 8 for the first record of eight ones, then 9 for the second. TransferTimeoutMs lets
// the simulator give up, and the following 400 ms read expects silence and no received image.
TEST(VortanSimSingleChannel, FaultsChangeTheAnswersTheProgramChecks) {
    struct TCase {
        const char* fault;
        TSimFaults faults;
        std::size_t recordsSent;
        TBytes answers;
    };
    TSimFaults refuse;
    refuse.Refuse = true;
    TSimFaults wrongAck;
    wrongAck.WrongAckAtRecord = 1;
    const TBytes record = {1, 1, 1, 1, 1, 1, 1, 1};
    for (const auto& c :
         {TCase{"refusal", refuse, 0, {0}}, TCase{"wrong ack", wrongAck, 2, {1, 8, 9}}}) {
        SCOPED_TRACE(c.fault);
        TSimOptions options;
        options.Family = 1;
        options.Faults = c.faults;
        options.TransferTimeoutMs = 200;
        TVortanSim sim(options);
        TRawClient line(sim.Path());
        line.Write(SingleChannelHeader(3, "SEQ"));
        TBytes answers = line.Read(1);
        for (std::size_t i = 0; i < c.recordsSent; ++i) {
            line.Write(record);
            const TBytes ack = line.Read(1);
            answers.insert(answers.end(), ack.begin(), ack.end());
        }
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(line.Read(1, 400), TBytes{});
        EXPECT_TRUE(sim.Received().empty());
    }
}

// AT commands get OK, and a dial command gets CONNECT 9600 with the number in the events. The
// wake-up is 13 bytes here: the echo, "B\r\nA\r\n", the version word and the prompt. With
// HangUpAfterBytes at 2, the second attention byte gets NO CARRIER, after which AT commands are
// answered again.
TEST(VortanSimModem, AnswersAtCommandsConnectsAndDropsTheCarrier) {
    TSimOptions options;
    options.Modem = true;
    options.Line1 = "A";
    options.Line2 = "B";
    options.Faults.HangUpAfterBytes = 2;
    TVortanSim sim(options);
    TRawClient line(sim.Path());
    const std::string ok = "\r\nOK\r\n";

    line.Write(Bytes("ATZ\r\n"));
    EXPECT_EQ(line.Read(ok.size()), Bytes(ok));
    line.Write(Bytes("ATDT0123\r\n"));
    EXPECT_EQ(line.Read(16), Bytes("\r\nCONNECT 9600\r\n"));
    line.Write({64});
    EXPECT_EQ(line.Read(1 + 6 + 4 + 2).size(), 13u); // echo, identification, version, prompt
    line.Write({64});
    EXPECT_EQ(line.Read(14), Bytes("\r\nNO CARRIER\r\n"));
    line.Write(Bytes("ATZ\r"));
    EXPECT_EQ(line.Read(ok.size()), Bytes(ok));
    EXPECT_THAT(sim.Events(), ElementsAre("dialled 0123", "wake-up", "no carrier"));
}

// The store command sends four blocks in order: a 136-byte header with the name at byte 92, 60
// electrode bytes, 48 extra bytes, and 1000 quadripole bytes, which go out as blocks of 528 and
// 472.
TEST(VortanSimStore, AsksAgainForBadOrFaultedBlocksAndStoresTheSequence) {
    TSimOptions options;
    options.Stored = {"OLD"};
    options.Faults.RerequestBlocks = {4};
    TVortanSim sim(options);
    TRawClient line(sim.Path());
    TBytes header(136, 0);
    const std::string name = "PROFILE1";
    std::copy(name.begin(), name.end(), header.begin() + 92);
    const TBytes electrodes(5 * 12, 3);
    const TBytes extra(48, 4);
    TBytes quadripoles(1000);
    for (std::size_t i = 0; i < quadripoles.size(); ++i)
        quadripoles[i] = static_cast<uint8_t>(i);

    ASSERT_EQ(CommandPhase(line, 172), 172);
    // The four bytes read as 2 match the slot the sequence ends up stored under.
    EXPECT_EQ(line.Read(4), Le32(2));
    EXPECT_THAT(ProgramSendsBlock(line, header, true), ElementsAre(1, 1, 2));
    EXPECT_THAT(ProgramSendsBlock(line, electrodes, false), ElementsAre(1, 2));
    EXPECT_THAT(ProgramSendsBlock(line, extra, false), ElementsAre(1, 2));
    EXPECT_THAT(ProgramSendsBlock(line, quadripoles, false), ElementsAre(1, 1, 2, 3));
    EXPECT_EQ(Prompt(line), ":>");

    EXPECT_THAT(sim.Received(), ElementsAre(Joined({header, electrodes, extra, quadripoles})));
    EXPECT_THAT(sim.StoredNames(), ElementsAre("  1 OLD", "  2 PROFILE1"));
    const auto events = sim.Events();
    EXPECT_THAT(events, Contains("block 1 re-requested"));
    EXPECT_THAT(events, Contains("block 4 re-requested"));
    EXPECT_THAT(events, Contains("stored 2 PROFILE1"));
}

// With CorruptSentBlocks at 1, exactly one block arrives with a bad checksum and is asked for
// again. Each listed name is "  n NAME" followed by 0 and 0xFF.
TEST(VortanSimList, SendsTheListResendingACorruptBlockThenDeletes) {
    TSimOptions options;
    options.Stored = {"ALPHA", "BETA"};
    options.Faults.CorruptSentBlocks = 1;
    TVortanSim sim(options);
    TRawClient line(sim.Path());

    ASSERT_EQ(CommandPhase(line, 39), 39);
    int badChecksums = 0;
    const TBytes list = ProgramReceivesBlock(line, badChecksums);
    EXPECT_EQ(badChecksums, 1);
    EXPECT_EQ(list, Joined({Bytes("  1 ALPHA"), {0, 0xFF}, Bytes("  2 BETA"), {0, 0xFF}}));
    EXPECT_EQ(Prompt(line), ":>");

    ASSERT_EQ(CommandPhase(line, 40), 40);
    // Command 40 takes the entry number as four bytes, and the entry left keeps its own number, 2.
    line.Write(Le32(1));
    EXPECT_EQ(Prompt(line), ":>");
    EXPECT_THAT(sim.StoredNames(), ElementsAre("  2 BETA"));
    EXPECT_THAT(sim.Events(), Contains("block 1 resent"));
    EXPECT_THAT(sim.Events(), Contains("delete 1"));
}

// With nothing stored, the first block has length 0, so the transfer ends after the closing
// request for block 1.
TEST(VortanSimList, AnEmptyMemoryIsListedAsOneEmptyBlock) {
    TVortanSim sim(TSimOptions{});
    TRawClient line(sim.Path());

    ASSERT_EQ(CommandPhase(line, 39), 39);
    int badChecksums = 0;
    EXPECT_EQ(ProgramReceivesBlock(line, badChecksums), TBytes{});
    EXPECT_EQ(Prompt(line), ":>");
}

} // namespace

// An instrument that says "stored" and keeps nothing misleads the test it
// serves: a folder that cannot take the images stops it from starting.
TEST(VortanSimFolder, AFolderThatCannotTakeTheImagesIsRefusedAtTheStart) {
    // A plain file cannot serve as the folder, and neither can a path below it. Either way the
    // constructor must throw TSimFolderError, and if the simulator starts anyway, ADD_FAILURE
    // marks the test failed.
    TTempFolder temp;
    const auto file = temp / "plain-file";
    std::ofstream(file) << "not a folder";
    for (const std::filesystem::path& folder : {file, file / "below"}) {
        SCOPED_TRACE(folder.string());
        TSimOptions options;
        options.Folder = folder;
        try {
            TVortanSim sim(options);
            ADD_FAILURE() << "started";
        } catch (const TSimFolderError& error) {
            EXPECT_THAT(error.what(), ::testing::StartsWith("cannot keep received images in " +
                                                            folder.string() + ": "));
        }
    }
}
