// The instrument's link protocol, written once over the port primitives:
// the command handshake at the prompt, the wake-up with its identification
// lines, and the numbered, checksummed block transfer in both directions.
#include "comm/dialogue_texts.h"
#include "comm/port_virt.h"
#include "comm/wire_words.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint8_t kAttention = 64;
// An answer of 255 to a command means it was not taken, and the phase is repeated; each command
// goes out as itself and then as 255 minus itself, so 37 is followed by 218.
constexpr uint8_t kNotTaken = 255;
constexpr uint8_t kEscape = 27;
constexpr int kAttentionTries = 22;
// Synchronize reads answers at the port's own rate on tries 1 to 11, switches to the fallback rate
// on try 11, and on try 20 restores the first rate, sends the escape command and counts again from
// 1.
constexpr int kFallbackAttempt = 11;
constexpr int kEscapeAttempt = 20;
// The largest data length of one block; its length word, shifted left by kLengthShift, still fits
// 16 bits (528 << 6 = 33792).
constexpr int32_t kBlockDataLimit = 528;
constexpr int kLengthShift = 6;
constexpr int kLastBlockNumber = 127;

// Block numbers run from 1 to 127 and wrap to 1, never 0: 126, 127, 1, 2.
int NextBlockNumber(int n) {
    return n == kLastBlockNumber ? 1 : n + 1;
}

} // namespace

bool TPortVirt::WaitPrompt() {
    return WaitText(":>");
}

bool TPortVirt::SendCommandAtPrompt(uint8_t command, int timeoutMs) {
    if (!WaitPrompt()) return false;
    return SendCommand(command, timeoutMs);
}

bool TPortVirt::SendCommand(uint8_t command, int timeoutMs) {
    return SendCommandWith(command, timeoutMs, THandshakeRules{});
}

bool TPortVirt::Synchronize(std::string& line1, std::string& line2) {
    return SynchronizeWith(line1, line2, THandshakeRules{});
}

// Keeps offering the byte until the port takes it; Pump may let Stop close the port, and the next
// pass then raises instead of looping forever.
void TPortVirt::HandOver(uint8_t byte) {
    for (;;) {
        if (!IsOpen()) Raise("Port err. Setcmd");
        Pump();
        if (PutByteNow(byte) != -1) return;
    }
}

bool TPortVirt::SendCommandWith(uint8_t command, int timeoutMs, const THandshakeRules& rules) {
    BusyCursor(true);
    if (!IsOpen()) Raise("Port err. Setcmd");
    FlushInput();
    for (int attempt = 1; attempt <= kAttentionTries; ++attempt) {
        PutByte(kAttention);
        if (GetByteTimed(Capped(timeoutMs)) == kAttention) break;
        if (attempt == rules.AttentionGiveUp) {
            ClearOutput();
            BusyCursor(false);
            return false;
        }
    }
    ClearOutput();
    int32_t answer = -1;
    // Each phase sends the command and its complement; an answer of 255 or no answer repeats the
    // phase up to rules.CommandPhases, and any other byte ends it, true only when that byte echoes
    // the command.
    for (int phase = 1;; ++phase) {
        FlushInput();
        HandOver(command);
        Pause(10);
        HandOver(static_cast<uint8_t>(kNotTaken - command));
        answer = GetByteTimed(Capped(timeoutMs));
        Pump();
        if (answer != kNotTaken && answer != -1) break;
        if (phase == rules.CommandPhases) {
            BusyCursor(false);
            return false;
        }
    }
    BusyCursor(false);
    return answer == command;
}

bool TPortVirt::SynchronizeWith(std::string& line1, std::string& line2,
                                const THandshakeRules& rules) {
    try {
        int32_t rememberedBaud = 0;
        for (int attempt = 1;; ++attempt) {
            Pump();
            // Stale bytes are drained first, so the byte read next answers this attention byte.
            while (InCount() != 0 && IsOpen()) {
                uint8_t discarded = 0;
                GetBufferTimed(&discarded, 1, Capped(rules.DrainTimeoutMs));
            }
            PutByte(kAttention);
            Pause(100);
            uint8_t answer = 0;
            if (!TakeLineErrors() && GetBufferTimed(&answer, 1, Capped(rules.AnswerTimeoutMs)) != 1)
                answer = 0;
            if (attempt == kFallbackAttempt) {
                rememberedBaud = GetBaudRate();
                SetBaudRate(rules.FallbackBaud);
            }
            if (attempt == kEscapeAttempt) {
                SetBaudRate(rememberedBaud);
                Pause(100);
                const bool escaped = SendCommand(kEscape, 2000);
                if (!escaped && rules.EscFailureEnds) return false;
                Pause(1000);
                attempt = 0;
            }
            if (answer != kAttention) continue;
            // The instrument sends its lines in the opposite order.
            if (!GetString(line2, 40, 15000)) return false;
            return GetString(line1, 40, 15000);
        }
    } catch (const TPortError&) {
        Tell(kUnknownBaudrate);
        return false;
    }
}

// Moves the bar one step per byte and pumps after each byte, so Stop still works during a long
// block; past the maximum the bar wraps to 0.
void TPortVirt::SendNewBlockData(const uint8_t* data, int len, TProgressBar* bar) {
    for (int i = 0; i < len; ++i) {
        PutByte(data[i]);
        const int position = bar->Position() + 1;
        bar->SetPosition(position > bar->Maximum() ? 0 : position);
        Pump();
    }
}

bool TPortVirt::SendBlock(const uint8_t* data, int32_t length, TProgressBar* bar) {
    blockBuffer_.Data.assign(data, data + std::max<int32_t>(length, 0));
    blockBuffer_.Position = 0;
    if (blockBuffer_.Data.empty()) {
        Tell("Err. Buffer");
        return false;
    }
    BusyCursor(true);
    int32_t remaining = static_cast<int32_t>(blockBuffer_.Data.size());
    if (bar) {
        bar->SetRange(0, remaining);
        bar->SetPosition(0);
    }
    // The counterpart of ReceiveBlock's start: every byte the instrument sends is echoed back, up
    // to and including its 0.
    for (;;) { // start: echo until the instrument's 0
        const uint8_t byte = GetByte();
        PutByte(byte);
        if (byte == 0) break;
    }
    int next = 1;
    int previous = 1;
    Pause(10);
    SendInt32(remaining);

    const uint8_t* block = nullptr;
    int32_t len = 0;
    uint16_t lengthSum = 0;
    for (;;) {
        std::array<uint8_t, 2> request{};
        GetBuffer(request.data(), 2);
        FlushInput();
        // Every request is echoed, even one that is ignored, because ReceiveBlock resends its
        // number until the echo matches.
        SendBytes(request.data(), 2);
        const int r = Word16Of(request.data());
        if (r != next && r != previous) continue;
        // A request for the previous number resends the last block unchanged (same data, length
        // and checksum) without moving the bar; the next number takes a new slice. For example,
        // 1000 bytes go out as 528 and then 472, and the request for block 3 ends the transfer.
        const bool fresh = r == next;
        if (fresh) {
            if (remaining <= 0) break;
            len = std::min(remaining, kBlockDataLimit);
            const auto lengthBytes = Word16Bytes(static_cast<uint32_t>(len));
            lengthSum = ByteSum16(lengthBytes.data(), 2);
            block = blockBuffer_.Data.data() + blockBuffer_.Position;
            blockBuffer_.Position += static_cast<std::size_t>(len);
            Pump();
            remaining -= len;
            previous = next;
            next = NextBlockNumber(next);
        }
        // The length is sent shifted left by 6, but the checksum sums the two bytes of the
        // unshifted length plus the data, truncated to 16 bits, exactly as ReceiveBlock recomputes
        // it.
        const auto lengthWord = Word16Bytes(static_cast<uint32_t>(len) << kLengthShift);
        SendBytes(lengthWord.data(), 2);
        Pause(10);
        if (fresh && bar)
            SendNewBlockData(block, len, bar);
        else
            SendBytes(block, len);
        const auto checksum = Word16Bytes(static_cast<uint16_t>(lengthSum + ByteSum16(block, len)));
        SendBytes(checksum.data(), 2);
    }
    if (bar) bar->SetPosition(0);
    BusyCursor(false);
    Pump();
    return true;
}

int32_t TPortVirt::ReceiveBlock(uint8_t* destination, int32_t capacity, TProgressBar* bar) {
    BusyCursor(true);
    blockBuffer_.Clear();
    if (!IsOpen()) Raise("Port err. xbtCload");
    ClearOutput();
    do {
        FlushInput();
        PutByte(0);
    } while (GetByte() != 0);

    int n = 1;
    std::array<uint8_t, 4> totalBytes{};
    int32_t total = 0;
    // If four bytes do not arrive within 3000 ms, total stays 0: the bar then spans one block, and
    // the loop stops after the first accepted block because total goes negative.
    if (GetBufferTimed(totalBytes.data(), 4, Capped(3000)) == 4) total = Int32Of(totalBytes.data());
    if (bar) {
        bar->SetRange(0, total != 0 ? total : kBlockDataLimit);
        bar->SetPosition(0);
    }
    std::vector<uint8_t> data;
    for (;;) {
        const auto number = Word16Bytes(static_cast<uint32_t>(n));
        // The block number is sent again until it comes back echoed, which SendBlock does for
        // every request.
        for (;;) {
            FlushInput();
            SendBytes(number.data(), 2);
            std::array<uint8_t, 2> echo{};
            GetBuffer(echo.data(), 2);
            if (Word16Of(echo.data()) == n) break;
        }
        std::array<uint8_t, 2> word{};
        GetBuffer(word.data(), 2);
        int32_t len = Word16Of(word.data()) >> kLengthShift;
        // A length larger than one block is treated as damaged and replaced by what is left, at
        // most 528; with no known total that is 0, which ends the transfer.
        if (len > kBlockDataLimit) len = std::min(total, kBlockDataLimit);
        if (len <= 0) break;
        data.resize(static_cast<std::size_t>(len));
        GetBuffer(data.data(), len);
        std::array<uint8_t, 2> checksum{};
        GetBuffer(checksum.data(), 2);
        const auto lengthBytes = Word16Bytes(static_cast<uint32_t>(len));
        const auto expected =
            static_cast<uint16_t>(ByteSum16(lengthBytes.data(), 2) + ByteSum16(data.data(), len));
        if (Word16Of(checksum.data()) != expected) continue; // the same number is asked again
        n = NextBlockNumber(n);
        if (bar) {
            const int position = bar->Position() + len;
            bar->SetPosition(position > bar->Maximum() ? 0 : position);
        }
        blockBuffer_.Data.insert(blockBuffer_.Data.end(), data.begin(), data.end());
        Pump();
        total -= len;
        if (total <= 0) break;
    }

    // The number after the last block closes the transfer; SendBlock echoes that request before it
    // stops, and the echo is read here and dropped.
    const auto last = Word16Bytes(static_cast<uint32_t>(n));
    SendBytes(last.data(), 2);
    std::array<uint8_t, 2> ignored{};
    GetBuffer(ignored.data(), 2);
    if (bar) bar->SetPosition(0);
    BusyCursor(false);
    Pump();
    // The buffer is checked only after the whole exchange has run; a null destination or a
    // negative capacity then returns 0, and data beyond capacity is dropped.
    if (destination == nullptr || capacity < 0) {
        Tell("Err. Buffer");
        return 0;
    }
    const auto copied =
        std::min<std::size_t>(static_cast<std::size_t>(capacity), blockBuffer_.Data.size());
    std::copy_n(blockBuffer_.Data.begin(), copied, destination);
    return static_cast<int32_t>(copied);
}
