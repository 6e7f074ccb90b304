/*
 * Implements TD2xx over libftdi for one converter at a time. OpenByIndex opens the converter and
 * hands out the fixed handle kOpenHandle, which the per-device calls check through Holds before
 * touching the context. Incoming bytes collect in received_, which Fill tops up from the device.
 * Read and GetQueueLength draw on it, and opening, closing and a receive purge empty it. Negative
 * libftdi results become kIoError through StatusOf, and openDenied_ records a permission refusal
 * for ErrorText.
 */
#include "comm/libftdi_d2xx.h"

#include "comm/permission_hint.h"

#include <algorithm>
#include <ftdi.h>
#include <iterator>

namespace {

constexpr int kInvalidHandle = 1;
constexpr int kDeviceNotFound = 2;
constexpr int kDeviceNotOpened = 3;
constexpr int kIoError = 4;
constexpr int kInvalidParameter = 6;

// libftdi's result when the user may not open the USB device.
constexpr int kNoPermission = -8;
// No device to open: neither opened nor refused.
constexpr int kNotTried = 1;

// While open, the one device is known by this handle.
constexpr TD2xxHandle kOpenHandle{1};

// Vendor and product 0 make libftdi look for the usual FTDI converter ids.
constexpr int kAnyUsualVendor = 0;
constexpr int kAnyUsualProduct = 0;

// Fill asks for at most this many bytes per read, into a stack array.
constexpr int kFillChunk = 4096;

// The converters present now; the caller frees the list. Negative = failed.
int FindConverters(ftdi_context* context, ftdi_device_list** list) {
    *list = nullptr;
    // A context that ftdi_new could not make counts as a failed search.
    if (context == nullptr) return -1;
    return ftdi_usb_find_all(context, list, kAnyUsualVendor, kAnyUsualProduct);
}

} // namespace

// context_ is null when ftdi_new fails; OpenByIndex then reports no device, and ErrorText says
// why.
TLibFtdiD2xx::TLibFtdiD2xx() : context_(ftdi_new()) {}

TLibFtdiD2xx::~TLibFtdiD2xx() {
    if (context_ == nullptr) return;
    if (open_) ftdi_usb_close(context_);
    ftdi_free(context_);
}

bool TLibFtdiD2xx::Holds(TD2xxHandle handle) const {
    return open_ && handle == kOpenHandle;
}

// Non-negative results, counts included, are kOk: 5 gives kOk, and -3 gives kIoError.
int TLibFtdiD2xx::StatusOf(int result) {
    return result < 0 ? kIoError : kOk;
}

int TLibFtdiD2xx::OpenByIndex(int index, TD2xxHandle& handle) {
    // A second open while a device is held fails without touching the open device.
    if (open_) return kDeviceNotOpened;
    ftdi_device_list* list = nullptr;
    const int found = FindConverters(context_, &list);
    ftdi_device_list* entry = list;
    for (int i = 0; entry != nullptr && i < index; ++i)
        entry = entry->next;
    // A failed search leaves found negative, so nothing is present: with two converters, index 2
    // reports kDeviceNotFound.
    const bool present = found > index && index >= 0 && entry != nullptr;
    const int result = present ? ftdi_usb_open_dev(context_, entry->dev) : kNotTried;
    const bool opened = result == 0;
    // Each attempt resets the flag, so only the latest open's refusal is remembered.
    openDenied_ = result == kNoPermission;
    ftdi_list_free(&list);
    if (!opened) return present ? kDeviceNotOpened : kDeviceNotFound;
    open_ = true;
    // Bytes from an earlier session must not reach the new one.
    received_.clear();
    handle = kOpenHandle;
    return kOk;
}

int TLibFtdiD2xx::Close(TD2xxHandle handle) {
    if (!Holds(handle)) return kInvalidHandle;
    ftdi_usb_close(context_);
    open_ = false;
    received_.clear();
    return kOk;
}

int TLibFtdiD2xx::Fill() {
    try {
        uint8_t chunk[kFillChunk];
        const int count = ftdi_read_data(context_, chunk, kFillChunk);
        if (count < 0) return kIoError;
        // A read that returns no bytes appends nothing and still counts as success.
        received_.insert(received_.end(), chunk, chunk + count);
        return kOk;
    } catch (...) {
        return kIoError;
    }
}

int TLibFtdiD2xx::Read(TD2xxHandle handle, uint8_t* buffer, uint32_t count, uint32_t& countRead) {
    if (!Holds(handle)) return kInvalidHandle;
    // Each fill waits at most the converter's latency time when nothing comes.
    const auto deadline = std::chrono::steady_clock::now() + readTimeout_;
    int status = kOk;
    while (received_.size() < count && status == kOk) {
        status = Fill();
        // The deadline is checked after each fill, so one fill happens even with a zero time-out.
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    // Whatever has arrived is handed over even after an error or time-out: asking for 10 with 4
    // buffered and 3 more fetched returns 7. Any surplus stays for the next Read.
    const auto taken = static_cast<std::ptrdiff_t>(std::min<std::size_t>(count, received_.size()));
    std::copy_n(received_.begin(), taken, buffer);
    received_.erase(received_.begin(), std::next(received_.begin(), taken));
    countRead = static_cast<uint32_t>(taken);
    return status;
}

int TLibFtdiD2xx::Write(TD2xxHandle handle, const uint8_t* buffer, uint32_t count,
                        uint32_t& countWritten) {
    if (!Holds(handle)) return kInvalidHandle;
    const int written = ftdi_write_data(context_, buffer, static_cast<int>(count));
    if (written < 0) return kIoError;
    countWritten = static_cast<uint32_t>(written);
    // A short write reports kIoError, but countWritten still tells how many bytes went out.
    return countWritten == count ? kOk : kIoError;
}

int TLibFtdiD2xx::SetBaudRate(TD2xxHandle handle, uint32_t rate) {
    if (!Holds(handle)) return kInvalidHandle;
    return StatusOf(ftdi_set_baudrate(context_, static_cast<int>(rate)));
}

// The driver's codes are libftdi's own: word length 7 or 8, stop bits 0
// (one), 1 (one and a half) or 2, parity 0 to 4 (none, odd, even, mark, space).
int TLibFtdiD2xx::SetDataCharacteristics(TD2xxHandle handle, uint8_t wordLength, uint8_t stopBits,
                                         uint8_t parity) {
    if (!Holds(handle)) return kInvalidHandle;
    // Checked before the casts, so only values libftdi names reach its enums.
    if ((wordLength != 7 && wordLength != 8) || stopBits > 2 || parity > 4)
        return kInvalidParameter;
    return StatusOf(ftdi_set_line_property(context_, static_cast<ftdi_bits_type>(wordLength),
                                           static_cast<ftdi_stopbits_type>(stopBits),
                                           static_cast<ftdi_parity_type>(parity)));
}

// The modes are libftdi's handshake values; only XON/XOFF takes characters.
int TLibFtdiD2xx::SetFlowControl(TD2xxHandle handle, uint16_t mode, uint8_t xon, uint8_t xoff) {
    if (!Holds(handle)) return kInvalidHandle;
    if (mode == kFlowXonXoff) return StatusOf(ftdi_setflowctrl_xonxoff(context_, xon, xoff));
    return StatusOf(ftdi_setflowctrl(context_, mode));
}

int TLibFtdiD2xx::RaiseDtr(TD2xxHandle handle) {
    return Holds(handle) ? StatusOf(ftdi_setdtr(context_, 1)) : kInvalidHandle;
}

int TLibFtdiD2xx::DropDtr(TD2xxHandle handle) {
    return Holds(handle) ? StatusOf(ftdi_setdtr(context_, 0)) : kInvalidHandle;
}

int TLibFtdiD2xx::RaiseRts(TD2xxHandle handle) {
    return Holds(handle) ? StatusOf(ftdi_setrts(context_, 1)) : kInvalidHandle;
}

int TLibFtdiD2xx::DropRts(TD2xxHandle handle) {
    return Holds(handle) ? StatusOf(ftdi_setrts(context_, 0)) : kInvalidHandle;
}

// libftdi gives the converter's modem status byte (CTS 0x10, DSR 0x20, RI
// 0x40, DCD 0x80) with the line status byte above it: the driver's layout.
int TLibFtdiD2xx::GetModemStatus(TD2xxHandle handle, uint32_t& status) {
    if (!Holds(handle)) return kInvalidHandle;
    unsigned short lines = 0;
    if (ftdi_poll_modem_status(context_, &lines) < 0) return kIoError;
    status = lines;
    return kOk;
}

int TLibFtdiD2xx::Purge(TD2xxHandle handle, uint32_t mask) {
    if (!Holds(handle)) return kInvalidHandle;
    int result = 0;
    if ((mask & kPurgeReceive) != 0) {
        // Buffered bytes are dropped along with the device's queue, or a later Read would still
        // see them.
        received_.clear();
        result = std::min(result, ftdi_tciflush(context_));
    }
    if ((mask & kPurgeTransmit) != 0) result = std::min(result, ftdi_tcoflush(context_));
    return StatusOf(result);
}

int TLibFtdiD2xx::SetTimeouts(TD2xxHandle handle, uint32_t readMs, uint32_t writeMs) {
    if (!Holds(handle)) return kInvalidHandle;
    // The read time-out is kept here for Read's deadline; the write time-out goes straight to
    // libftdi's context, in milliseconds.
    readTimeout_ = std::chrono::milliseconds(readMs);
    context_->usb_write_timeout = static_cast<int>(writeMs);
    return kOk;
}

int TLibFtdiD2xx::GetQueueLength(TD2xxHandle handle, uint32_t& receiveCount) {
    if (!Holds(handle)) return kInvalidHandle;
    // Fetches before counting, so the count includes what one more read brings; it is set even
    // when that read fails.
    const int status = Fill();
    receiveCount = static_cast<uint32_t>(received_.size());
    return status;
}

int TLibFtdiD2xx::GetStatus(TD2xxHandle handle, uint32_t& receiveCount, uint32_t& transmitCount,
                            uint32_t& eventStatus) {
    const int status = GetQueueLength(handle, receiveCount);
    if (status == kInvalidHandle) return status;
    // Only a bad handle returns early; transmit count and event status are always 0.
    transmitCount = 0;
    eventStatus = 0;
    return status;
}

int TLibFtdiD2xx::CountDevices(uint32_t& count) {
    // Counting clears the permission flag, so a later ErrorText carries no hint from an earlier
    // refused open.
    openDenied_ = false;
    ftdi_device_list* list = nullptr;
    const int found = FindConverters(context_, &list);
    ftdi_list_free(&list);
    if (found < 0) return kIoError;
    count = static_cast<uint32_t>(found);
    return kOk;
}

int TLibFtdiD2xx::SetLatencyTimer(TD2xxHandle handle, uint8_t milliseconds) {
    if (!Holds(handle)) return kInvalidHandle;
    return StatusOf(ftdi_set_latency_timer(context_, milliseconds));
}

std::string TLibFtdiD2xx::ErrorText() const {
    if (context_ == nullptr) return "the USB library could not be set up";
    const char* text = ftdi_get_error_string(context_);
    const std::string why = text == nullptr ? std::string() : text;
    // The hint is added only when the last open was refused for permission.
    return openDenied_ ? WithHint(why, kPlugdevHint) : why;
}
