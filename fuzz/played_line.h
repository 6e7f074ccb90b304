#pragma once

#include "comm/link_host.h"
#include "comm/serial_control.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

// Time for a played line: it passes only when the program pauses or waits
// through a silence, so no wait costs real time.
class TPlayedClock : public TLinkClock {
public:
    std::chrono::steady_clock::time_point Now() const override { return now_; }
    void Pause(int milliseconds, const std::function<void()>& pump) override;
    void Advance(int milliseconds) { now_ += std::chrono::milliseconds(milliseconds); }

private:
    std::chrono::steady_clock::time_point now_{};
};

// The far end of a serial line, played from given bytes: an instrument or a
// modem whose every answer is outside input. The bytes are cut into turns,
// each a length byte and that many bytes. A turn arrives when the program
// reads or waits with nothing left to read; a turn of length 0 is a second of
// silence. What the program sends is taken and dropped. Once the last turn
// has been read and the program waits again, the line is lost, which ends
// every wait as a broken link does.
class TPlayedLine : public TSerialControl {
public:
    static constexpr int kSilenceMs = 1000;

    TPlayedLine(std::span<const uint8_t> turns, TPlayedClock& clock);

    int Open() override { return lost_ ? -1 : 1; }
    void Close() override {}
    bool Usable() const override { return !lost_; }
    const char* ErrorText() const override { return "the played line has ended"; }
    int WriteByte(uint8_t) override { return lost_ ? -1 : 0; }
    int WriteByteBuffer(const uint8_t*, int count) override { return lost_ ? -1 : count; }
    int ReadByte() override;
    void WaitForInput(int milliseconds) override;
    void ClearTxBuffer() override {}
    int Property(int id) override;
    void SetProperty(int id, int value) override;
    void ClearLineStatus() override {}

private:
    // The next turn arrives; false when there is none (the line is lost then).
    bool NextTurn();

    std::span<const uint8_t> turns_;
    TPlayedClock& clock_;
    std::deque<uint8_t> arrived_;
    int silenceLeftMs_ = 0;
    bool lost_ = false;
    std::array<int, cpPropertyCount> properties_{};
};
