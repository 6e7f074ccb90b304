#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Faults the simulated instrument can play, to test how the program copes
// with a bad line. -1 / 0 / false leave the instrument well-behaved.
// Received bytes are counted over the whole session, modem commands
// included, except for the hang-up, which counts from the CONNECT and
// strikes once. The byte that reaches a silence or hang-up count is not acted on.
struct TSimFaults {
    long SilenceAfterBytes = -1; // after receiving this many bytes it never answers again
    int WrongAckAtRecord = -1; // single-channel: this record (0-based) gets a wrong acknowledgement
    std::vector<int> RerequestBlocks; // blocks it receives (1-based count over the session) it asks
                                      // for again as if their checksum had been bad
    int CorruptSentBlocks = 0;        // the first N blocks it sends carry a wrong checksum
    int Answers255 = 0;               // the first N command phases are answered 255
    bool Refuse = false;              // single-channel: go-ahead 0
    std::vector<uint8_t> StrayBeforeGoAhead; // single-channel: bytes sent before the go-ahead
    bool MemoryFull = false;                 // store command answered with memory number 13
    std::vector<uint8_t> RefusedCommands;    // multi-channel: answered with the refusal byte 21 (a
                                             // command it will not carry out), then the prompt
    long DropReceivedByte = -1; // this received byte (0-based count) is lost on the line
    long HangUpAfterBytes = -1; // modem: carrier lost after receiving this many bytes
};

struct TSimOptions {
    int Family = 2;     // 1 single-channel, 2 multi-channel
    bool Modem = false; // answers AT commands until dialled
    int32_t VersionWord = 536870915;
    std::string Line1 =
        "VORTAN KOR SIMULATOR";      // identification line read first by the program's caller
    std::string Line2 = "SN 0001";   // the line the program reads first
    std::filesystem::path Folder;    // where received images go (empty: kept in memory only)
    std::vector<std::string> Stored; // names already in memory, numbered from 1
    int TransferTimeoutMs = 2000;    // silence that abandons a block transfer
    TSimFaults Faults;
    // Called on the simulator's thread with each event as it happens.
    std::function<void(const std::string&)> OnEvent;
};

// One thing the instrument saw or did, in order: "wake-up", "command 172",
// "answer 255", "memory 3", "stored 3 NAME", "start 2", "delete 2",
// "dialled 0123", "no carrier", "upload 1 NAME", "record 5 bad ack",
// "block 2 re-requested", "block 1 resent", "transfer abandoned", ...
// Also "refused", "command 37 refused", "block 1 sent corrupt", "byte 20 dropped" and
// "silent".
using TSimEvents = std::vector<std::string>;

// The folder given for received images cannot take them. An instrument that
// reported "stored" and kept nothing would mislead whoever relies on it, so
// the simulator does not start.
struct TSimFolderError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A simulated instrument on a pseudo-terminal, run on its own thread. The
// program under test opens Path() like a serial device.
class TVortanSim {
public:
    explicit TVortanSim(TSimOptions options);
    ~TVortanSim(); // stops the thread and closes the terminal
    TVortanSim(const TVortanSim&) = delete;
    TVortanSim& operator=(const TVortanSim&) = delete;

    // The device path of the terminal's program side, e.g. /dev/pts/7.
    const std::string& Path() const;
    TSimEvents Events() const;
    // Every image received, in order: single-channel header and records, or
    // the blocks of one store (header, electrodes, [extra entries,] quadripoles)
    // concatenated. Also written to the folder when one is given.
    std::vector<std::vector<uint8_t>> Received() const;
    // The instrument's memory as it would list it.
    // One line per stored sequence: its number right-aligned on three
    // characters, a blank and its name, e.g. "  3 PROFILE1".
    std::vector<std::string> StoredNames() const;
    // Modem: the carrier drops once this many more bytes have come in.
    void HangUpAfter(long moreBytes);

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};
