/*
 * Drives the instrument over a TD2xx USB serial converter. OpenPort closes any earlier handle,
 * asks the user until a device shows, and opens device 0. It then drops DTR and RTS and pauses,
 * and BringUp sets the speed and time-outs and raises the lines. Timed reads run in short slices
 * with Pump between them, so a close from the window ends a wait. Line settings are cached in
 * fields that the getters return, and they reach the converter only while the state is above 0.
 * Handshakes use kUsbRules.
 */
#include "comm/port_usb.h"

#include "comm/dialogue_texts.h"

#include <algorithm>

namespace {

constexpr uint32_t kWriteTimeoutMs = 500;
constexpr uint32_t kOpenTimeoutMs = 500;
constexpr int kLinesDownMs = 1000; // the instrument must see DTR and RTS drop before they rise
constexpr int kWakeMs = 400;       // its time to come up once they have risen
constexpr uint8_t kLatencyMs = 2;  // the handshake moves single bytes: keep them prompt
constexpr uint8_t kXon = 17;
constexpr uint8_t kXoff = 19;
constexpr int kDeviceRetryMs = 1000; // a converter just plugged in needs a moment to appear
// The longest a read blocks the window: a timed read waits slice by slice,
// delivering the window's events in between.
constexpr int kReadSliceMs = 20;

constexpr const char* kConnectText =
    "Connect USB link between computer and VORTAN or TAMSA click <OK Button>";
// Keeps the prompt in step with the shared click-OK suffix.
static_assert(std::string_view(kConnectText).ends_with(kClickOkButton));
const char* const kNoConverter = "No USB serial converter found";

// A count that a failed call did not deliver counts as nothing.
uint32_t Delivered(int status, uint32_t count) {
    return status == TD2xx::kOk ? count : 0;
}

uint32_t Unsigned(int value) {
    // Negative values become 0, so -5 asks the driver for 0.
    return static_cast<uint32_t>(std::max(value, 0));
}

} // namespace

// Passed to SendCommandWith and SynchronizeWith, which run the link protocol with these bounds.
const TPortVirt::THandshakeRules TPortUSB::kUsbRules{
    .AttentionGiveUp = 20,
    .CommandPhases = 6,
    .DrainTimeoutMs = 100,
    .AnswerTimeoutMs = 2000,
    .FallbackBaud = 115200,
    .EscFailureEnds = true,
};

TPortUSB::TPortUSB(std::unique_ptr<TD2xx> d2xx) : d2xx_(std::move(d2xx)) {}

int32_t TPortUSB::OpenPort(int32_t portNumber, int32_t baudRate, int32_t byteDelayMs,
                           const std::string&, const std::string&) {
    ByteDelay = byteDelayMs;
    // Releases a handle left from an earlier open. State -1 then marks the link as not up while
    // the user is asked.
    CloseDevice();
    SetState(-1);
    if (!ConfirmConnected()) return 0;

    const bool opened = d2xx_->OpenByIndex(0, Handle) == TD2xx::kOk;
    // The lines are dropped and the pause taken before the open result is checked, so the
    // instrument sees them low for kLinesDownMs.
    d2xx_->DropDtr(Handle);
    d2xx_->DropRts(Handle);
    Pause(kLinesDownMs);
    if (!opened) {
        Handle = TD2xxHandle::None;
        Tell(OpenFailure());
        return 0;
    }
    return BringUp(portNumber, baudRate);
}

int32_t TPortUSB::BringUp(int32_t portNumber, int32_t baudRate) {
    d2xx_->SetBaudRate(Handle, Unsigned(baudRate));
    // Cached because GetBaudRate answers from this field, not from the converter.
    LastBaudRate = baudRate;
    d2xx_->SetTimeouts(Handle, kOpenTimeoutMs, kWriteTimeoutMs);
    // Recorded so SetReadTimeout skips setting the same value again.
    readTimeoutMs_ = kOpenTimeoutMs;
    // Setting State to the port number makes LinkUp true, so the line setters take effect from
    // here on.
    SetState(portNumber);
    d2xx_->RaiseDtr(Handle);
    d2xx_->RaiseRts(Handle);
    SetLatency(kLatencyMs);
    Pause(kWakeMs);
    return State;
}

bool TPortUSB::ConfirmConnected() {
    TMessages* messages = Host().Messages;
    const std::chrono::milliseconds search = Limits().DeviceSearch;
    // A limit of zero or less means no time limit; only LimitPassed or Cancel then ends the loop.
    const auto giveUp =
        search.count() > 0 ? Clock().Now() + search : std::chrono::steady_clock::time_point::max();
    for (;;) {
        // With nobody to answer, a missing device would be asked for forever:
        // the search limit (or a wait limit) ends it as a refusal.
        if (LimitPassed() || Clock().Now() >= giveUp) {
            Tell(kNoConverter);
            return false;
        }
        const TMessageButton answer =
            messages ? messages->Ask(kConnectText, "Communication",
                                     {TMessageButton::Ok, TMessageButton::Cancel},
                                     TMessageButton::Ok, TMessageIcon::Information)
                     : TMessageButton::Ok;
        if (answer == TMessageButton::Cancel) return false;
        if (DevicePresent()) return true;
        Pause(kDeviceRetryMs);
    }
}

std::string TPortUSB::OpenFailure() const {
    const std::string why = d2xx_->ErrorText();
    return "The USB serial converter cannot be opened: " +
           (why.empty() ? std::string("the driver gives no reason") : why);
}

bool TPortUSB::DevicePresent() {
    uint32_t count = 0;
    const int status = d2xx_->CountDevices(count);
    return Delivered(status, count) > 0;
}

void TPortUSB::CloseDevice() {
    if (Handle == TD2xxHandle::None) return;
    d2xx_->Close(Handle);
    Handle = TD2xxHandle::None;
    // -1 matches no real time-out, so the next SetReadTimeout always reaches the converter.
    readTimeoutMs_ = -1;
}

bool TPortUSB::SendCommand(uint8_t command, int timeoutMs) {
    return SendCommandWith(command, timeoutMs, kUsbRules);
}

bool TPortUSB::WaitText(const std::string& text) {
    // A failed wait becomes an exception instead of false, so this only ever returns true.
    if (!TPortVirt::WaitText(text)) Raise("Wait error");
    return true;
}

bool TPortUSB::Synchronize(std::string& line1, std::string& line2) {
    return SynchronizeWith(line1, line2, kUsbRules);
}

void TPortUSB::FlushInput() {
    d2xx_->Purge(Handle, TD2xx::kPurgeReceive);
    Pump();
}

void TPortUSB::ClearOutput() {
    if (LinkUp()) d2xx_->Purge(Handle, TD2xx::kPurgeTransmit);
}

int32_t TPortUSB::PutByteNow(uint8_t byte) {
    if (!IsOpen()) return -1;
    uint32_t written = 0;
    // Returns 0 on success, not the count written.
    if (d2xx_->Write(Handle, &byte, 1, written) != TD2xx::kOk) return -1;
    NoteActivity();
    return 0;
}

int32_t TPortUSB::GetBufferTimed(uint8_t* buffer, int32_t count, int timeoutMs) {
    if (!IsOpen()) return -1;
    return ReadSliced(buffer, count, Capped(timeoutMs));
}

int32_t TPortUSB::GetByteTimed(int timeoutMs) {
    if (!IsOpen()) return -1;
    uint8_t byte = 0;
    return ReadSliced(&byte, 1, Capped(timeoutMs)) == 1 ? byte : -1;
}

int32_t TPortUSB::GetByteNow() {
    if (!IsOpen()) return -1;
    return ReadOne();
}

// The converter's read blocks until its time-out has passed, and the store
// command's answer may be awaited for minutes: the wait goes in short slices,
// so the window keeps running and Stop upload, which closes the port between
// two slices, ends it.
int32_t TPortUSB::ReadSliced(uint8_t* buffer, int32_t count, int timeoutMs) {
    int32_t read = 0;
    // For a 50 ms time-out the slices are 20, 20 and 10, and left goes 50, 30, 10, 0. A negative
    // time-out gives one read with a zero time-out.
    int left = std::max(timeoutMs, 0);
    while (read < count) {
        const int slice = std::min(left, kReadSliceMs);
        SetReadTimeout(slice);
        uint32_t countRead = 0;
        const int status = d2xx_->Read(Handle, buffer + read, Unsigned(count - read), countRead);
        read += static_cast<int32_t>(Delivered(status, countRead));
        left -= slice;
        // The last slice breaks before Pump, so nothing is pumped after the wait is over.
        if (read >= count || left <= 0) break;
        Pump();
        // Stop upload closes the port during Pump; the wait ends with what was read so far.
        if (!IsOpen()) break;
    }
    if (read > 0) NoteActivity();
    return read;
}

void TPortUSB::SetReadTimeout(int milliseconds) {
    if (milliseconds == readTimeoutMs_) return;
    d2xx_->SetTimeouts(Handle, Unsigned(milliseconds), kWriteTimeoutMs);
    readTimeoutMs_ = milliseconds;
}

int32_t TPortUSB::ReadOne() {
    uint8_t byte = 0;
    uint32_t countRead = 0;
    const int status = d2xx_->Read(Handle, &byte, 1, countRead);
    if (Delivered(status, countRead) != 1) return -1;
    NoteActivity();
    return byte;
}

int32_t TPortUSB::InCount() {
    if (!IsOpen()) return -1;
    uint32_t waiting = 0;
    const int status = d2xx_->GetQueueLength(Handle, waiting);
    // A failed query counts as 0 bytes waiting, not as -1.
    return static_cast<int32_t>(Delivered(status, waiting));
}

int32_t TPortUSB::OutCount() {
    if (!IsOpen()) return -1;
    uint32_t received = 0;
    uint32_t toSend = 0;
    uint32_t events = 0;
    const int status = d2xx_->GetStatus(Handle, received, toSend, events);
    return static_cast<int32_t>(Delivered(status, toSend));
}

// A converter has no port number; the value is ignored and GetPortNumber gives 0.
void TPortUSB::SetPortNumber(int32_t) {}

int32_t TPortUSB::GetPortNumber() {
    return 0;
}

void TPortUSB::SetBaudRate(int32_t value) {
    if (!LinkUp()) return;
    d2xx_->SetBaudRate(Handle, Unsigned(value));
    LastBaudRate = value;
}

int32_t TPortUSB::GetBaudRate() {
    return LastBaudRate;
}

void TPortUSB::SetParity(int32_t value) {
    if (!LinkUp()) return;
    // Only codes 1 to 4 are kept; any other value means 0.
    ParityCode = value >= 1 && value <= 4 ? value : 0;
    ApplyDataCharacteristics();
}

void TPortUSB::SetDataBits(int32_t value) {
    if (!LinkUp()) return;
    WordLength = value == 7 ? 7 : 8;
    ApplyDataCharacteristics();
}

void TPortUSB::SetStopBits(int32_t value) {
    if (!LinkUp()) return;
    // The code 0 stands for one stop bit, which GetStopBits reports as 1.
    StopBitsCode = value == 2 ? 2 : 0;
    ApplyDataCharacteristics();
}

void TPortUSB::ApplyDataCharacteristics() {
    // The driver takes word length, stop bits and parity together, so each setter sends all three
    // cached values.
    d2xx_->SetDataCharacteristics(Handle, static_cast<uint8_t>(WordLength),
                                  static_cast<uint8_t>(StopBitsCode),
                                  static_cast<uint8_t>(ParityCode));
}

int32_t TPortUSB::GetParity() {
    return ParityCode;
}

int32_t TPortUSB::GetDataBits() {
    return WordLength == 7 ? 7 : 8;
}

int32_t TPortUSB::GetStopBits() {
    return StopBitsCode == 2 ? 2 : 1;
}

void TPortUSB::SetXonXoff(int32_t value) {
    ApplyFlow(FlowXonXoff, value, TD2xx::kFlowXonXoff, kXon, kXoff);
}

void TPortUSB::SetDtrDsr(int32_t value) {
    ApplyFlow(FlowDtrDsr, value, TD2xx::kFlowDtrDsr, 0, 0);
}

void TPortUSB::SetRtsCts(int32_t value) {
    ApplyFlow(FlowRtsCts, value, TD2xx::kFlowRtsCts, 0, 0);
}

// One flow control at a time: turning one on or off leaves the other two off.
void TPortUSB::ApplyFlow(int32_t& field, int32_t on, uint16_t mode, uint8_t xon, uint8_t xoff) {
    if (!LinkUp()) return;
    // All three flags are cleared first, so at most one is ever 1.
    FlowXonXoff = FlowDtrDsr = FlowRtsCts = 0;
    if (on != 0) {
        field = 1;
        FlowNone = 0;
        d2xx_->SetFlowControl(Handle, mode, xon, xoff);
    } else {
        FlowNone = 1;
        d2xx_->SetFlowControl(Handle, TD2xx::kFlowNone, 0, 0);
    }
}

int32_t TPortUSB::GetXonXoff() {
    return FlowXonXoff;
}

int32_t TPortUSB::GetDtrDsr() {
    return FlowDtrDsr;
}

int32_t TPortUSB::GetRtsCts() {
    return FlowRtsCts;
}

void TPortUSB::SetDtr(int32_t value) {
    if (!LinkUp()) return;
    DtrOn = value;
    if (value != 0)
        d2xx_->RaiseDtr(Handle);
    else
        d2xx_->DropDtr(Handle);
}

void TPortUSB::SetRts(int32_t value) {
    if (!LinkUp()) return;
    RtsOn = value;
    if (value != 0)
        d2xx_->RaiseRts(Handle);
    else
        d2xx_->DropRts(Handle);
}

int32_t TPortUSB::GetDtr() {
    return DtrOn;
}

int32_t TPortUSB::GetRts() {
    return RtsOn;
}

int32_t TPortUSB::GetLineSignal() {
    uint32_t lines = 0;
    const int status = d2xx_->GetModemStatus(Handle, lines);
    // Only the DSR bit counts. A failed query reads as 0 lines, which gives 0.
    return (Delivered(status, lines) & TD2xx::kModemDsr) != 0 ? 1 : 0;
}

void TPortUSB::SetLatency(int32_t milliseconds) {
    // Clamped into the byte the driver takes, so 300 becomes 255.
    d2xx_->SetLatencyTimer(Handle, static_cast<uint8_t>(std::clamp(milliseconds, 0, 255)));
}

int32_t TPortUSB::GetMaxSpeed() {
    // A fixed ceiling, above the serial port's 115200.
    return 273000;
}

std::string TPortUSB::GetPortKind(std::string& text) {
    text = "USB";
    return text;
}
