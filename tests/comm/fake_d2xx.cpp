/*
 * A test double for the converter interface. It logs every call as a text entry in a shared call
 * log. When it is given a device path, it also passes bytes to and from a terminal device opened
 * in raw mode. Each handle-taking method first goes through Call: it works only after OpenByIndex
 * has succeeded and only with the handle that OpenByIndex handed out, otherwise it returns
 * kInvalidHandle without touching the device. Close clears the open state so that a later open can
 * succeed again. The fake clock beside it moves a stored time point forward instead of sleeping.
 */
#include "comm/fake_d2xx.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kInvalidHandle = 1;
constexpr int kDeviceNotOpened = 3;
constexpr int kIoError = 4;

constexpr TD2xxHandle kOpenHandle{7};

// Builds the argument text of a log entry, with a space before each value: {115200} gives "
// 115200" and {8, 1, 0} gives " 8 1 0". An empty list gives an empty string.
std::string Numbers(std::initializer_list<long> values) {
    std::string text;
    for (long value : values)
        text += " " + std::to_string(value);
    return text;
}

// Opens the device for reading and writing without making it the controlling terminal, then
// switches it to raw mode so bytes pass unaltered. A failed open returns the negative descriptor.
// If the attributes cannot be read, the descriptor is still returned, just without the raw
// settings.
int OpenRaw(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    if (fd < 0 || ::tcgetattr(fd, &settings) != 0) return fd;
    ::cfmakeraw(&settings);
    ::tcsetattr(fd, TCSANOW, &settings);
    return fd;
}

} // namespace

TFakeD2xx::TFakeD2xx(TCallLog& log, std::string devicePath)
    : log_(log), devicePath_(std::move(devicePath)) {}

TFakeD2xx::~TFakeD2xx() {
    if (fd_ >= 0) ::close(fd_);
}

// The entry is logged before the handle is checked, so calls made on a closed converter or with a
// wrong handle still show up in the log.
bool TFakeD2xx::Call(const std::string& entry, TD2xxHandle handle) {
    log_.push_back(entry);
    return open_ && handle == kOpenHandle;
}

int TFakeD2xx::OpenByIndex(int index, TD2xxHandle& handle) {
    log_.push_back("open" + Numbers({index}));
    // Only index 0 exists, and a second open while already open fails. Both refusals still leave
    // their "open" entry in the log.
    if (open_ || index != 0) return kDeviceNotOpened;
    // With no device path nothing is opened and fd_ stays -1. That makes Quiet true, so reads
    // return nothing, writes count every byte as written, and purges and queue queries do nothing.
    if (!devicePath_.empty()) {
        fd_ = OpenRaw(devicePath_);
        if (fd_ < 0) {
            // The text stays until another failing open replaces it; a later successful open does
            // not clear it.
            errorText_ = devicePath_ + ": " + std::strerror(errno);
            return kDeviceNotOpened;
        }
    }
    open_ = true;
    handle = kOpenHandle;
    return kOk;
}

int TFakeD2xx::Close(TD2xxHandle handle) {
    if (!Call("close", handle)) return kInvalidHandle;
    // Setting fd_ back to -1 stops the destructor from closing the same descriptor a second time.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    open_ = false;
    return kOk;
}

int TFakeD2xx::Read(TD2xxHandle handle, uint8_t* buffer, uint32_t count, uint32_t& countRead) {
    if (!Call("read" + Numbers({count}), handle)) return kInvalidHandle;
    // When Quiet is true, the read returns at once with zero bytes and success, like a time-out
    // that has already passed.
    countRead = Quiet() ? 0 : ReadWithin(buffer, count);
    return kOk;
}

// Collects up to count bytes before the deadline taken from the last SetTimeouts. Each poll waits
// only the time that is left, clamped at 0 so a passed deadline polls without waiting. It stops
// early on a poll time-out or error, or on end of file or a read error, and returns what it has.
// With the default time-out of 0, only bytes already waiting are returned; a count of 0 returns 0
// at once.
uint32_t TFakeD2xx::ReadWithin(uint8_t* buffer, uint32_t count) {
    const auto deadline = std::chrono::steady_clock::now() + readTimeout_;
    uint32_t got = 0;
    while (got < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wanted{fd_, POLLIN, 0};
        if (::poll(&wanted, 1, static_cast<int>(std::max<long>(left.count(), 0))) <= 0) break;
        const ssize_t n = ::read(fd_, buffer + got, count - got);
        if (n <= 0) break;
        got += static_cast<uint32_t>(n);
    }
    return got;
}

int TFakeD2xx::Write(TD2xxHandle handle, const uint8_t* buffer, uint32_t count,
                     uint32_t& countWritten) {
    // Every byte goes into the entry in decimal, so bytes 0x41 0x0D give "write 65 13". The entry
    // is built before the handle check, so even a refused write is logged with its data.
    std::string entry = "write";
    for (uint32_t i = 0; i < count; ++i)
        entry += Numbers({buffer[i]});
    if (!Call(entry, handle)) return kInvalidHandle;
    // A short or failed write to the device gives kIoError and leaves countWritten unchanged.
    // Without a device, every byte counts as written.
    if (fd_ >= 0 && ::write(fd_, buffer, count) != static_cast<ssize_t>(count)) return kIoError;
    countWritten = count;
    return kOk;
}

int TFakeD2xx::SetBaudRate(TD2xxHandle handle, uint32_t rate) {
    return Call("baud" + Numbers({rate}), handle) ? kOk : kInvalidHandle;
}

int TFakeD2xx::SetDataCharacteristics(TD2xxHandle handle, uint8_t wordLength, uint8_t stopBits,
                                      uint8_t parity) {
    const bool known = Call("data" + Numbers({wordLength, stopBits, parity}), handle);
    return known ? kOk : kInvalidHandle;
}

int TFakeD2xx::SetFlowControl(TD2xxHandle handle, uint16_t mode, uint8_t xon, uint8_t xoff) {
    return Call("flow" + Numbers({mode, xon, xoff}), handle) ? kOk : kInvalidHandle;
}

int TFakeD2xx::RaiseDtr(TD2xxHandle handle) {
    return Call("dtr 1", handle) ? kOk : kInvalidHandle;
}

int TFakeD2xx::DropDtr(TD2xxHandle handle) {
    return Call("dtr 0", handle) ? kOk : kInvalidHandle;
}

int TFakeD2xx::RaiseRts(TD2xxHandle handle) {
    return Call("rts 1", handle) ? kOk : kInvalidHandle;
}

int TFakeD2xx::DropRts(TD2xxHandle handle) {
    return Call("rts 0", handle) ? kOk : kInvalidHandle;
}

int TFakeD2xx::GetModemStatus(TD2xxHandle handle, uint32_t& status) {
    if (!Call("modem status", handle)) return kInvalidHandle;
    // Hands back whatever the test stored in ModemStatus, unchanged.
    status = ModemStatus;
    return kOk;
}

int TFakeD2xx::Purge(TD2xxHandle handle, uint32_t mask) {
    if (!Call("purge" + Numbers({mask}), handle)) return kInvalidHandle;
    // Only the receive and transmit bits of the mask flush the device queues; any other bits are
    // just logged.
    if (fd_ >= 0 && (mask & kPurgeReceive) != 0) ::tcflush(fd_, TCIFLUSH);
    if (fd_ >= 0 && (mask & kPurgeTransmit) != 0) ::tcflush(fd_, TCOFLUSH);
    return kOk;
}

int TFakeD2xx::SetTimeouts(TD2xxHandle handle, uint32_t readMs, uint32_t writeMs) {
    if (!Call("timeouts" + Numbers({readMs, writeMs}), handle)) return kInvalidHandle;
    // Only the read time-out is kept, for ReadWithin. The write time-out is logged but has no
    // effect on writes.
    readTimeout_ = std::chrono::milliseconds(readMs);
    return kOk;
}

uint32_t TFakeD2xx::Waiting() const {
    int waiting = 0;
    // Quiet is checked first, so ioctl is never called on descriptor -1. A failed FIONREAD query
    // reports 0 bytes waiting.
    if (Quiet() || ::ioctl(fd_, FIONREAD, &waiting) != 0) return 0;
    return static_cast<uint32_t>(waiting);
}

int TFakeD2xx::GetQueueLength(TD2xxHandle handle, uint32_t& receiveCount) {
    if (!Call("queue", handle)) return kInvalidHandle;
    receiveCount = Waiting();
    return kOk;
}

int TFakeD2xx::GetStatus(TD2xxHandle handle, uint32_t& receiveCount, uint32_t& transmitCount,
                         uint32_t& eventStatus) {
    if (!Call("status", handle)) return kInvalidHandle;
    receiveCount = Waiting();
    // Nothing is ever reported as pending to send, and no events are reported.
    transmitCount = 0;
    eventStatus = 0;
    return kOk;
}

int TFakeD2xx::CountDevices(uint32_t& count) {
    log_.push_back("count");
    // Each call reports the next entry of DeviceCounts, then the last entry repeats: {0, 0, 2}
    // gives 0, 0, 2, 2, and so on. The min clamps the index while countCalls_ keeps growing. An
    // empty list always gives 0. No handle is needed, so this works while closed.
    count = DeviceCounts.empty() ? 0 : DeviceCounts[std::min(countCalls_, DeviceCounts.size() - 1)];
    ++countCalls_;
    return kOk;
}

int TFakeD2xx::SetLatencyTimer(TD2xxHandle handle, uint8_t milliseconds) {
    return Call("latency" + Numbers({milliseconds}), handle) ? kOk : kInvalidHandle;
}

std::string TFakeD2xx::ErrorText() const {
    return errorText_;
}

// Runs the pump once, after the time has moved, so the pump sees the later time through Now.
void TFakeClock::Pause(int milliseconds, const std::function<void()>& pump) {
    log_.push_back("pause " + std::to_string(milliseconds));
    now_ += std::chrono::milliseconds(milliseconds);
    if (pump) pump();
}
