/*
 * Writes the waiting operations of the instrument port once, over the primitives each link
 * supplies. Every read and write loops on IsOpen, pumps the host, and retries until a byte moves,
 * the port closes or a wait limit passes. IsOpen and Capped combine State with deadline_, which
 * nested TWaitLimit guards set and restore. Host services fall back to defaults, such as the
 * system clock, when the host leaves them unset. NoteActivity stamps the time of each byte moved,
 * which LastActivity reports.
 */
#include "comm/port_virt.h"

#include "comm/wire_words.h"

#include <algorithm>
#include <array>
#include <thread>

namespace {

// The clock Clock() falls back to; it lives at namespace scope so that a reference to it can be
// returned.
TSystemClock systemClock;

} // namespace

TPortVirt::TPortVirt() {
    // A stall measured before the first byte then counts from construction rather than from the
    // clock's epoch.
    NoteActivity();
}
TPortVirt::~TPortVirt() = default;

uint8_t TPortVirt::GetByte() {
    for (;;) {
        if (!IsOpen()) Raise("Port err. Getcom");
        Pump();
        if (InCount() >= 1) {
            // A byte is already counted, so the long time-out seldom applies; Capped still
            // shortens it to what a wait limit leaves.
            const int32_t byte = GetByteTimed(Capped(300000));
            NoteActivity();
            return byte < 0 ? 255 : static_cast<uint8_t>(byte);
        }
        AwaitInput();
    }
}

bool TPortVirt::GetString(std::string& line, int maxCount, int timeoutMs) {
    if (!IsOpen()) Raise("Port err. getstring");
    line.clear();
    for (;;) {
        uint8_t byte = 0;
        // Each byte gets its own time-out, so a line that trickles in may take longer than
        // timeoutMs in all.
        if (GetBufferTimed(&byte, 1, Capped(timeoutMs)) != 1) {
            line.clear();
            return false;
        }
        // CR counts toward maxCount but is not kept: with maxCount 3, the bytes 'A', CR, 'B'
        // return "AB".
        --maxCount;
        const bool lineFeed = byte == 10;
        if (!lineFeed && byte != 13) line.push_back(static_cast<char>(byte));
        if (lineFeed || maxCount == 0) return true;
    }
}

bool TPortVirt::WaitText(const std::string& text) {
    // Only the end of what arrived needs looking at: the text is sought after
    // every character, so it first shows up there.
    std::string received;
    for (;;) {
        if (!IsOpen()) {
            BusyCursor(false);
            return false;
        }
        // InCount gives -1 when not open; the next pass then finds IsOpen false and returns false.
        if (InCount() <= 0) {
            Pump();
            AwaitInput();
            continue;
        }
        const int32_t byte = GetByteNow();
        if (byte < 0) continue;
        received.push_back(static_cast<char>(byte));
        if (received.ends_with(text)) return true;
    }
}

void TPortVirt::PutByte(uint8_t byte) {
    for (;;) {
        if (!IsOpen()) Raise("Port err. putcom");
        Pump();
        // A refused byte is offered again after pumping until it is accepted or Raise throws.
        if (PutByteNow(byte) != -1) break;
    }
    // Waiting for the output queue to drain makes the byte delay count from when the byte left.
    while (OutCount() != 0) {
        if (!IsOpen()) Raise("Port err.");
        Pump();
    }
    NoteActivity();
    if (ByteDelay != 0) Pause(ByteDelay);
}

int32_t TPortVirt::GetBytes(uint8_t* buffer, int32_t count, int timeoutMs) {
    int32_t stored = 0;
    while (stored < count) {
        if (!IsOpen()) Raise("Port err. Getcom");
        // The first time-out ends the read, so fewer than count bytes may come back.
        const int32_t byte = GetByteTimed(Capped(timeoutMs));
        if (byte < 0) break;
        buffer[stored++] = static_cast<uint8_t>(byte);
    }
    return stored;
}

void TPortVirt::GetBuffer(uint8_t* buffer, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        buffer[i] = GetByte();
}

void TPortVirt::ClosePort() {
    // Stop pressed again during the closing pause changes nothing.
    if (GetState() <= 0 || closing_) return;
    closing_ = true;
    SetDtr(0);
    SetRts(0);
    Pause(1000);
    CloseLink();
    SetState(0);
    closing_ = false;
    BusyCursor(false);
}

void TPortVirt::SetState(int32_t state) {
    State = state;
    if (state > 0) {
        // openedOnce_ is never reset, so it stays 1 after the port closes.
        openedOnce_ = 1;
        NoteActivity();
    }
}

int32_t TPortVirt::GetState() {
    return State;
}

void TPortVirt::SetLatency(int32_t) {}

void TPortVirt::SendBytes(const uint8_t* bytes, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        PutByte(bytes[i]);
}

uint16_t TPortVirt::ByteSum16(const uint8_t* bytes, int32_t count) {
    uint16_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
        sum = static_cast<uint16_t>(sum + bytes[i]);
    return sum;
}

void TPortVirt::WaitSeconds(int seconds) {
    Pause(seconds * 1000);
}

int32_t TPortVirt::GetInt32() {
    std::array<uint8_t, 4> bytes{};
    GetBuffer(bytes.data(), 4);
    return Int32Of(bytes.data());
}

void TPortVirt::SendInt32(int32_t value) {
    const auto bytes = Int32Bytes(value);
    SendBytes(bytes.data(), 4);
}

TPortVirt::TWaitLimit::TWaitLimit(TPortVirt& port, std::chrono::milliseconds limit)
    : port_(port), previous_(port.deadline_) {
    // An earlier outer deadline wins: a 5 s guard inside a 2 s guard keeps the 2 s one.
    port_.deadline_ = std::min(previous_, port_.Clock().Now() + limit);
}

TPortVirt::TWaitLimit::~TWaitLimit() {
    // Restoring the saved deadline requires guards to end in reverse order, which scoped objects
    // do.
    port_.deadline_ = previous_;
}

bool TPortVirt::IsOpen() {
    // Once the deadline passes, every wait sees a closed port although State is unchanged.
    return GetState() > 0 && !LimitPassed();
}

bool TPortVirt::LimitPassed() const {
    return Clock().Now() >= deadline_;
}

int TPortVirt::Capped(int timeoutMs) const {
    // max means no guard is active, so the time-out passes through unchanged.
    if (deadline_ == std::chrono::steady_clock::time_point::max()) return timeoutMs;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock().Now());
    // With 1200 ms left and 5000 asked, this gives 1200; a passed deadline gives 0.
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, timeoutMs));
}

void TPortVirt::NoteActivity() {
    // Uses steady_clock directly rather than Clock(), so stall times follow real time whatever
    // clock the host supplies.
    lastActivity_ = std::chrono::steady_clock::now();
}

void TPortVirt::AwaitInput() {
    // Nothing to read yet: yield the processor rather than spin on the count.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void TPortVirt::Pump() {
    if (host_.Pump) host_.Pump();
}

void TPortVirt::BusyCursor(bool busy) {
    if (host_.BusyCursor) host_.BusyCursor(busy);
}

void TPortVirt::Pause(int milliseconds) {
    // Passing the pump lets the host stay responsive while the pause runs.
    Clock().Pause(milliseconds, host_.Pump);
}

TLinkClock& TPortVirt::Clock() const {
    return host_.Clock ? *host_.Clock : systemClock;
}

void TPortVirt::Tell(const std::string& text) {
    if (host_.Messages) host_.Messages->Tell(text);
}

void TPortVirt::Raise(const std::string& text) {
    // The cursor is reset before throwing, because the throw skips the callers' own reset.
    BusyCursor(false);
    throw TPortError(text);
}
