/*
 * Gives the instrument a byte-wise view of the pseudo-terminal master: Fill polls the master
 * together with a wake pipe and reads whatever has arrived into pending_, and Take hands the bytes
 * out one at a time, counting them and striking the configured faults. RequestStop writes to the
 * pipe, so any poll on the line's thread throws TSimStopped. Write loops until every byte is out,
 * waiting for room when the master would block. Only the armed hang-up count is atomic; all other
 * state belongs to the line's thread.
 */
#include "sim/sim_line.h"

#include "sim/sim_journal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <system_error>
#include <unistd.h>

namespace {

// A terminal nobody holds open reports a hang-up on every poll; waiting this
// long between tries keeps such a spell from spinning.
constexpr int kHangUpPauseMs = 20;

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<TMs>(deadline - std::chrono::steady_clock::now());
    // Clamped at 0, so a deadline already passed makes poll return at once instead of getting a
    // negative time-out, which poll takes as no limit.
    return static_cast<int>(std::max<TMs::rep>(left.count(), 0));
}

bool StopRequested(short wakeEvents) {
    // Nothing here reads the wake pipe, so once a stop is requested every later wait throws as
    // well.
    return (wakeEvents & POLLIN) != 0;
}

} // namespace

TSimLine::TSimLine(int master, const TSimFaults& faults, TSimJournal& journal)
    : master_(master), faults_(faults), journal_(journal) {
    std::array<int, 2> ends{};
    // Non-blocking, so RequestStop never stalls even when the pipe is full.
    if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    wakeRead_ = ends[0];
    wakeWrite_ = ends[1];
}

TSimLine::~TSimLine() {
    close(wakeRead_);
    close(wakeWrite_);
}

void TSimLine::RequestStop() {
    const char signal = 1;
    // The result is ignored: if the pipe is full, a byte is already waiting in it.
    [[maybe_unused]] const auto written = write(wakeWrite_, &signal, 1);
}

uint8_t TSimLine::Read() {
    for (;;) {
        WaitForByteUntil(std::nullopt);
        // Take returns nothing when the dropped-byte fault strikes, so the loop waits for the byte
        // after it.
        if (const auto byte = Take()) return *byte;
    }
}

std::optional<uint8_t> TSimLine::Read(TMs within) {
    const auto deadline = TClock::now() + within;
    // A dropped byte does not move the deadline.
    while (WaitForByteUntil(deadline)) {
        if (const auto byte = Take()) return byte;
    }
    return std::nullopt;
}

uint8_t TSimLine::Need(TMs within) {
    const auto byte = Read(within);
    if (!byte) throw TTransferAbandoned{};
    return *byte;
}

TBytes TSimLine::Need(std::size_t count, TMs within) {
    TBytes bytes;
    // Each byte gets its own full time-out, so four bytes may take up to four times that long.
    while (bytes.size() < count)
        bytes.push_back(Need(within));
    return bytes;
}

bool TSimLine::WaitForByte(TMs within) {
    return WaitForByteUntil(TClock::now() + within);
}

bool TSimLine::NextIs(uint8_t byte) {
    // Zero time: only bytes already read count, and the front byte is looked at without being
    // taken.
    return WaitForByte(TMs{0}) && pending_.front() == byte;
}

void TSimLine::Write(const TBytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto written = write(master_, bytes.data() + done, bytes.size() - done);
        if (written > 0)
            done += static_cast<std::size_t>(written);
        else if (errno == EAGAIN || errno == EINTR)
            WaitWritable();
        else
            PauseAfterHangUp();
    }
}

void TSimLine::Write(const std::string& text) {
    Write(TBytes(text.begin(), text.end()));
}

void TSimLine::DiscardUntilQuiet(TMs quiet) {
    while (Read(quiet)) {
    }
}

void TSimLine::DiscardForever() {
    for (;;) {
        // Bypasses Take, so discarded bytes are not counted and strike no fault; only a stop ends
        // this loop.
        pending_.clear();
        Fill(std::nullopt);
    }
}

void TSimLine::CarrierUp() {
    carrierUp_ = true;
    // Resetting the count makes the hang-up fault count from this connection.
    sinceCarrier_ = 0;
}

bool TSimLine::WaitForByteUntil(std::optional<TClock::time_point> deadline) {
    while (pending_.empty()) {
        if (!Fill(deadline)) return false;
    }
    return true;
}

// Waits for input until the deadline (none: for ever) and reads all of it
// that is there; false when the deadline passed with nothing read.
bool TSimLine::Fill(std::optional<TClock::time_point> deadline) {
    for (;;) {
        // -1 makes poll wait without limit.
        const int timeout = deadline ? MillisecondsUntil(*deadline) : -1;
        std::array<pollfd, 2> fds{{{master_, POLLIN, 0}, {wakeRead_, POLLIN, 0}}};
        // EINTR falls through to the checks below and, if the deadline has not passed, polls
        // again.
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "poll");
        // The stop is checked before the data, so it wins even when bytes are waiting.
        if (StopRequested(fds[1].revents)) throw TSimStopped{};
        if (fds[0].revents != 0) {
            // Takes up to the size of chunk_ in one read; callers still see the bytes one at a
            // time.
            const auto got = read(master_, chunk_.data(), chunk_.size());
            if (got > 0) {
                pending_.insert(pending_.end(), chunk_.begin(), chunk_.begin() + got);
                return true;
            }
            // An event with nothing read, such as POLLHUP with no client, pauses instead of
            // spinning.
            PauseAfterHangUp();
        }
        if (deadline && TClock::now() >= *deadline) return false;
    }
}

void TSimLine::WaitWritable() {
    std::array<pollfd, 2> fds{{{master_, POLLOUT, 0}, {wakeRead_, POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
        throw std::system_error(errno, std::generic_category(), "poll");
    if (StopRequested(fds[1].revents)) throw TSimStopped{};
}

void TSimLine::PauseAfterHangUp() {
    pollfd wake{wakeRead_, POLLIN, 0};
    if (poll(&wake, 1, kHangUpPauseMs) > 0 && StopRequested(wake.revents)) throw TSimStopped{};
}

std::optional<uint8_t> TSimLine::Take() {
    const uint8_t byte = pending_.front();
    pending_.pop_front();
    // received_ counts dropped bytes too, so DropReceivedByte is a 0-based index among all bytes
    // taken: with 5, the sixth byte is lost.
    const long index = received_++;
    StrikeFaults();
    if (index == faults_.DropReceivedByte) {
        journal_.Note("byte " + std::to_string(index) + " dropped");
        return std::nullopt;
    }
    return byte;
}

// Silence and hang-up strike on the byte that reaches their count: the
// instrument never acts on that byte.
void TSimLine::StrikeFaults() {
    // received_ already includes this byte: with SilenceAfterBytes 3, the third byte throws and is
    // never returned, and with 0 the first byte does.
    if (faults_.SilenceAfterBytes >= 0 && received_ >= faults_.SilenceAfterBytes) {
        journal_.Note("silent");
        throw TLineSilenced{};
    }
    if (!carrierUp_) return;
    ++sinceCarrier_;
    // An armed count is picked up once and counted from this byte: armed 2 with sinceCarrier_ at
    // 10 strikes at 12, on the second byte after this one, and armed 0 strikes on this byte.
    if (const long armed = armedHangUp_.exchange(-1); armed >= 0) hangUpAt_ = sinceCarrier_ + armed;
    // hungUp_ is never reset, so the option strikes once for the life of the line, while an armed
    // hang-up can strike again after each arming.
    const bool optionStrikes =
        !hungUp_ && faults_.HangUpAfterBytes >= 0 && sinceCarrier_ >= faults_.HangUpAfterBytes;
    if (optionStrikes || (hangUpAt_ >= 0 && sinceCarrier_ >= hangUpAt_)) {
        hungUp_ = hungUp_ || optionStrikes;
        hangUpAt_ = -1;
        // With the carrier down, bytes are not counted toward a hang-up until CarrierUp is called
        // again.
        carrierUp_ = false;
        throw TCarrierLost{};
    }
}
