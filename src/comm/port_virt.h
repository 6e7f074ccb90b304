#pragma once

#include "comm/link_host.h"
#include "comm/port_error.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The data of the current block transfer, with its read position.
struct TBlockBuffer {
    std::vector<uint8_t> Data;
    std::size_t Position = 0;

    void Clear() {
        Data.clear();
        Position = 0;
    }
};

// The instrument port. Every kind of link implements the primitives; the
// waiting operations and the instrument's link protocol are written once here
// over them, so the upload dialogues run unchanged over every link. The
// virtual operations are declared in the order of the instrument software's
// table of port operations.
//
// State: a positive value is the number of the port the link is open on, 0
// is closed, -1 is a connection being made or refused. Every operation takes
// a state of 0 or less as "not open".
class TPortVirt {
public:
    TPortVirt();
    virtual ~TPortVirt();
    TPortVirt(const TPortVirt&) = delete;
    TPortVirt& operator=(const TPortVirt&) = delete;

    // Waits for a byte; no time-out. Raises "Port err. Getcom" when not open.
    virtual uint8_t GetByte();
    // Takes the link out of use: lines down, a second's pause, closed. The
    // Stop upload button calls it from inside a wait.
    virtual void ClosePort();
    // One line (CR dropped, ends at LF or after maxCount bytes); false and an
    // empty line when a byte does not come within the time-out.
    virtual bool GetString(std::string& line, int maxCount, int timeoutMs);
    virtual bool WaitPrompt();
    // Opens the link, dials when a phone number is given; returns the new state.
    virtual int32_t OpenPort(int32_t portNumber, int32_t baudRate, int32_t byteDelayMs,
                             const std::string& initCommand, const std::string& phoneNumber) = 0;
    virtual bool SendCommand(uint8_t command, int timeoutMs);
    virtual bool SendCommandAtPrompt(uint8_t command, int timeoutMs);
    // Waits until the received characters contain the text; false when the
    // port is (or gets) closed meanwhile.
    virtual bool WaitText(const std::string& text);
    // Sends one byte and waits until it has left, then the byte delay.
    virtual void PutByte(uint8_t byte);
    virtual int32_t GetBytes(uint8_t* buffer, int32_t count, int timeoutMs);
    virtual bool Synchronize(std::string& line1, std::string& line2);
    virtual void GetBuffer(uint8_t* buffer, int32_t count);
    virtual void FlushInput() = 0;
    virtual void ClearOutput() = 0;
    // -1 when the byte was not accepted or the port is not open.
    virtual int32_t PutByteNow(uint8_t byte) = 0;
    // The number of bytes read within the time-out; -1 when not open.
    virtual int32_t GetBufferTimed(uint8_t* buffer, int32_t count, int timeoutMs) = 0;
    // A byte 0..255, or -1 on time-out or when not open.
    virtual int32_t GetByteTimed(int timeoutMs) = 0;
    virtual int32_t GetByteNow() = 0;
    virtual void SetState(int32_t state);
    virtual void SetPortNumber(int32_t value) = 0;
    virtual void SetBaudRate(int32_t value) = 0;
    virtual void SetParity(int32_t value) = 0;
    virtual void SetDataBits(int32_t value) = 0;
    virtual void SetStopBits(int32_t value) = 0;
    virtual void SetXonXoff(int32_t value) = 0;
    virtual void SetDtrDsr(int32_t value) = 0;
    virtual void SetRtsCts(int32_t value) = 0;
    virtual void SetDtr(int32_t value) = 0;
    virtual void SetRts(int32_t value) = 0;
    // Bytes received and waiting to be read; -1 when not open.
    virtual int32_t InCount() = 0;
    // Bytes still waiting to be sent; -1 when not open.
    virtual int32_t OutCount() = 0;
    virtual int32_t GetState();
    virtual int32_t GetPortNumber() = 0;
    virtual int32_t GetBaudRate() = 0;
    virtual int32_t GetDataBits() = 0;
    virtual int32_t GetStopBits() = 0;
    virtual int32_t GetXonXoff() = 0;
    virtual int32_t GetParity() = 0;
    virtual int32_t GetDtrDsr() = 0;
    virtual int32_t GetRtsCts() = 0;
    virtual int32_t GetDtr() = 0;
    virtual int32_t GetRts() = 0;
    virtual int32_t GetLineSignal() = 0;
    virtual void SetLatency(int32_t milliseconds);
    virtual int32_t GetMaxSpeed() = 0;
    virtual std::string GetPortKind(std::string& text) = 0;
    // How the messages name the port to the user: "COM 1", the device path
    // it was given as, "USB".
    virtual std::string ShownName() const = 0;

    // n x PutByte, in order.
    void SendBytes(const uint8_t* bytes, int32_t count);
    // The bytes summed as unsigned values, modulo 65536.
    static uint16_t ByteSum16(const uint8_t* bytes, int32_t count);
    void WaitSeconds(int seconds);
    // A 32-bit value, little-endian: read with GetBuffer, sent with SendBytes.
    int32_t GetInt32();
    void SendInt32(int32_t value);

    // Block transfer of the link protocol, program to instrument and back.
    // SendBlock is false when there was nothing to send ("Err. Buffer" is
    // shown and nothing goes out): the instrument waits for a block that
    // never comes, so the caller must not count the transfer as done.
    bool SendBlock(const uint8_t* data, int32_t length, TProgressBar* bar);
    int32_t ReceiveBlock(uint8_t* destination, int32_t capacity, TProgressBar* bar);

    TBlockBuffer& BlockBuffer() { return blockBuffer_; }
    int32_t OpenedOnce() const { return openedOnce_; }

    void SetHost(TLinkHost host) { host_ = std::move(host); }
    const TLinkHost& Host() const { return host_; }
    void SetLimits(const TLinkLimits& limits) { limits_ = limits; }
    const TLinkLimits& Limits() const { return limits_; }

    // Until the guard ends, every wait of this port gives up once the limit
    // has passed, exactly as it does when the port is closed (an exception,
    // false or -1, whichever the operation gives then). Bounds the waits no
    // Stop button stands behind. Guards nest; the nearest deadline holds.
    class TWaitLimit {
    public:
        TWaitLimit(TPortVirt& port, std::chrono::milliseconds limit);
        ~TWaitLimit();
        TWaitLimit(const TWaitLimit&) = delete;
        TWaitLimit& operator=(const TWaitLimit&) = delete;

    private:
        TPortVirt& port_;
        std::chrono::steady_clock::time_point previous_;
    };

    // When the link last moved a byte either way (the command line stops a
    // transfer that has stalled too long).
    std::chrono::steady_clock::time_point LastActivity() const { return lastActivity_; }

protected:
    // Open and within any wait limit.
    bool IsOpen();
    // The time-out shortened to what the wait limit leaves (at least 0).
    int Capped(int timeoutMs) const;
    bool LimitPassed() const;
    void NoteActivity();

    // Host services, with their defaults.
    void Pump();
    void BusyCursor(bool busy);
    void Pause(int milliseconds);
    TLinkClock& Clock() const;
    void Tell(const std::string& text);
    // "Port err. ..." after putting the cursor back.
    [[noreturn]] void Raise(const std::string& text);

    // How the command handshake and the wake-up differ between links.
    struct THandshakeRules {
        int AttentionGiveUp = 0;    // after this many unanswered attention bytes: false (0 = go on)
        int CommandPhases = 0;      // at most this many command phases (0 = no limit)
        int DrainTimeoutMs = 5000;  // wake-up: per byte drained before each attempt
        int AnswerTimeoutMs = 5000; // wake-up: for the echo of the wake-up byte
        int32_t FallbackBaud = 38400; // wake-up: rate tried from the 11th attempt
        bool EscFailureEnds = false;  // wake-up: a refused ESC ends with false
    };
    bool SendCommandWith(uint8_t command, int timeoutMs, const THandshakeRules& rules);
    bool SynchronizeWith(std::string& line1, std::string& line2, const THandshakeRules& rules);
    // Serial lines report framing and parity errors; a wake-up attempt that saw
    // one reads no answer. Returns true (and clears them) when there were any.
    virtual bool TakeLineErrors() { return false; }
    // Called by the waits when nothing has arrived yet: a link that can block
    // until input comes (or a short while passes) does so instead of letting
    // the wait spin. Must return within a few milliseconds.
    virtual void AwaitInput();
    // The link's own part of closing, once the lines are down.
    virtual void CloseLink() {}

    int32_t State = 0;
    int32_t ByteDelay = 0; // milliseconds after each byte sent by PutByte

private:
    void HandOver(uint8_t byte); // PutByteNow until accepted
    void SendNewBlockData(const uint8_t* data, int len, TProgressBar* bar);

    TBlockBuffer blockBuffer_;
    int32_t openedOnce_ = 0;
    bool closing_ = false;
    TLinkHost host_;
    TLinkLimits limits_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    std::chrono::steady_clock::time_point lastActivity_{};
};

// The kind of link the instrument port setting names: 1 to 4 the serial
// ports, 5 the USB link.
inline constexpr int32_t kUsbPortNumber = 5;
