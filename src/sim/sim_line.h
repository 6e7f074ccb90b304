#pragma once

#include "sim/sim_wire.h"
#include "sim/vortan_sim.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

class TSimJournal;

// Thrown through the instrument's logic to end it; each marks why.
struct TSimStopped {};   // the simulator is shutting down
struct TLineSilenced {}; // fault: the instrument stops answering for good
struct TCarrierLost {};  // fault: the modem's carrier dropped
// The program hung up: it drops DTR after its disconnect command, which a
// pseudo-terminal cannot carry, so the disconnect command itself ends the call.
struct TCallEnded {};
struct TTransferAbandoned {}; // the program went quiet in the middle of an exchange

using TMs = std::chrono::milliseconds;

// The instrument's end of the line: bulk reads behind byte-wise access with
// time-outs, and the faults that strike the bytes it receives.
class TSimLine {
public:
    TSimLine(int master, const TSimFaults& faults, TSimJournal& journal);
    ~TSimLine();
    TSimLine(const TSimLine&) = delete;
    TSimLine& operator=(const TSimLine&) = delete;

    // From any thread: makes every wait of the line's thread throw TSimStopped.
    void RequestStop();

    uint8_t Read(); // waits as long as it takes
    std::optional<uint8_t> Read(TMs within);
    // Throws TTransferAbandoned when the byte or bytes do not come in time;
    // the time-out applies to each byte.
    uint8_t Need(TMs within);
    TBytes Need(std::size_t count, TMs within);
    // True when a byte arrives within the time; the byte stays to be read.
    bool WaitForByte(TMs within);
    // True when the next byte to read has already arrived and is this one.
    bool NextIs(uint8_t byte);
    // Bytes already taken from the terminal and not yet read.
    std::size_t Pending() const { return pending_.size(); }
    void Write(const TBytes& bytes);
    void Write(const std::string& text);
    void DiscardUntilQuiet(TMs quiet);
    [[noreturn]] void DiscardForever();
    // The modem connected: the hang-up fault counts bytes from here.
    void CarrierUp();
    // Drops the carrier once this many more bytes have been received (any
    // thread; for a hang-up in the middle of a chosen exchange).
    void ArmHangUp(long moreBytes) { armedHangUp_ = moreBytes; }

private:
    using TClock = std::chrono::steady_clock;
    bool WaitForByteUntil(std::optional<TClock::time_point> deadline);
    bool Fill(std::optional<TClock::time_point> deadline);
    void WaitWritable();
    void PauseAfterHangUp();
    std::optional<uint8_t> Take();
    void StrikeFaults();

    int master_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    const TSimFaults& faults_;
    TSimJournal& journal_;
    std::array<uint8_t, 65536> chunk_; // what one read takes from the terminal
    std::deque<uint8_t> pending_;
    long received_ = 0;
    bool carrierUp_ = false;
    bool hungUp_ = false;
    long sinceCarrier_ = 0;
    std::atomic<long> armedHangUp_{-1};
    long hangUpAt_ = -1;
};
