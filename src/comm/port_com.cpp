#include "comm/port_com.h"

#include "comm/dialogue_texts.h"

#include <algorithm>

namespace {

constexpr int kReadSliceMs = 20;

} // namespace

TPortCOM::TPortCOM(std::unique_ptr<TSerialControl> control) : Control(std::move(control)) {}

TPortCOM::~TPortCOM() = default;

void TPortCOM::Set(int id, int32_t value) {
    if (Control) Control->SetProperty(id, value);
}

int32_t TPortCOM::Get(int id) {
    return Control ? Control->Property(id) : 0;
}

bool TPortCOM::LinkAlive() {
    // A device that vanished (or a terminal that hung up) leaves the state
    // open but the link dead: every primitive then reports "not open".
    // Closing it makes the next OpenPort set it up and open it again.
    if (State > 0 && !Control->Usable()) {
        Control->Close();
        State = 0;
    }
    return State > 0;
}

void TPortCOM::ConfigureOnce(int32_t portNumber, int32_t byteDelayMs) {
    ByteDelay = byteDelayMs;
    Control->Close();
    Set(cpPortNumber, portNumber);
    for (int id : {cpRtsCts, cpDtrDsr, cpRts, cpDtr, cpXonXoff})
        Set(id, 0);
    for (int id : {cpIssueBreakDetectEvent, cpIssueCtsChangeEvent, cpIssueDsrChangeEvent,
                   cpIssueCdChangeEvent, cpIssueLineStatusErrorEvent, cpIssueRingEvent,
                   cpIssueRxDataEvent, cpIssueRxTriggerEvent})
        Set(id, 0);
    SetState(0);
}

int32_t TPortCOM::OpenPort(int32_t portNumber, int32_t baudRate, int32_t byteDelayMs,
                           const std::string& initCommand, const std::string& phoneNumber) {
    if (!Control) return 0;
    // The control is set up once, like the device it stands for; a device
    // lost since then is set up and opened again. So is a call to dial: the
    // modem hung up when the last call ended (its lines went down), and only
    // a fresh set-up raises them and dials. A different port number means a
    // different device, which the control is not open on.
    const bool reuse = OpenedOnce() == 1 && Control->Usable() && phoneNumber.empty() &&
                       Get(cpPortNumber) == portNumber;
    if (!reuse) ConfigureOnce(portNumber, byteDelayMs);
    Set(cpBaudRate, baudRate);
    const std::string text = "Connect Serial link < " + ShownName() +
                             " > between computer and VORTAN or TAMSA" + kClickOkButton;
    if (Host().Messages &&
        Host().Messages->Ask(text, "Communication", {TMessageButton::Ok, TMessageButton::Cancel},
                             TMessageButton::Ok, TMessageIcon::Information) != TMessageButton::Ok) {
        SetState(-1);
        return 0;
    }
    if (reuse) {
        SetState(portNumber);
        return State;
    }
    const int handle = Control->Open();
    if (handle == -1 || handle == 0) {
        Tell(Control->ErrorText());
        ClearOutput();
        FlushInput();
        return State;
    }
    SetState(-1);
    Set(cpDtr, 0);
    Set(cpRts, 0);
    ClearOutput();
    FlushInput();
    Pause(1000);
    Pump();
    uint8_t ignored = 0;
    GetBufferTimed(&ignored, 1, 500);
    Set(cpRts, 1);
    Set(cpDtr, 1);
    SetState(portNumber);
    if (!phoneNumber.empty() && !Dial(initCommand, phoneNumber)) return 0;
    ClearOutput();
    FlushInput();
    return State;
}

std::string TPortCOM::ShownName() const {
    return portName_.empty()
               ? "COM " + std::to_string(Control ? Control->Property(cpPortNumber) : 0)
               : portName_;
}

bool TPortCOM::AwaitModemReply(const std::string& reply, std::chrono::milliseconds limit) {
    // A modem that never answers must not hold the command: no Stop button
    // is offered while dialling.
    TWaitLimit bounded(*this, limit);
    return WaitText(reply) && WaitText("\n");
}

bool TPortCOM::Dial(const std::string& initCommand, const std::string& phoneNumber) {
    WriteText("ATZ\r\n");
    if (!AwaitModemReply("OK", Limits().ModemReply)) return false;
    if (!initCommand.empty()) {
        WriteText(initCommand + "\r\n");
        if (!AwaitModemReply("OK", Limits().ModemReply)) return false;
    }
    WriteText("ATDT" + phoneNumber + "\r\n");
    if (!AwaitModemReply("CONNECT", Limits().ModemConnect)) return false;
    Pause(1000);
    return true;
}

int32_t TPortCOM::WriteText(const std::string& text) {
    if (!LinkAlive()) return -1;
    return Control->WriteByteBuffer(reinterpret_cast<const uint8_t*>(text.data()),
                                    static_cast<int>(text.size()));
}

void TPortCOM::FlushInput() {
    while (InCount() >= 1 && LinkAlive()) {
        GetByteNow();
        Pump();
    }
}

void TPortCOM::ClearOutput() {
    if (Control) Control->ClearTxBuffer();
}

int32_t TPortCOM::PutByteNow(uint8_t byte) {
    return LinkAlive() ? Control->WriteByte(byte) : -1;
}

int32_t TPortCOM::GetByteNow() {
    return LinkAlive() ? Control->ReadByte() : -1;
}

int32_t TPortCOM::GetByteTimed(int timeoutMs) {
    uint8_t byte = 0;
    const int32_t read = GetBufferTimed(&byte, 1, timeoutMs);
    return read == 1 ? byte : -1;
}

int32_t TPortCOM::GetBufferTimed(uint8_t* buffer, int32_t count, int timeoutMs) {
    if (!LinkAlive()) return -1;
    // Waits in short slices, pumping between them, so that Stop upload is
    // handled even inside a long time-out.
    const auto end = Clock().Now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    int32_t read = 0;
    while (read < count) {
        const int32_t byte = Control->ReadByte();
        if (byte >= 0) {
            buffer[read++] = static_cast<uint8_t>(byte);
            continue;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock().Now());
        if (left.count() <= 0) break;
        Control->WaitForInput(static_cast<int>(std::min<int64_t>(left.count(), kReadSliceMs)));
        Pump();
        if (!LinkAlive()) break;
    }
    return read;
}

int32_t TPortCOM::InCount() {
    return LinkAlive() ? Control->Property(cpInCount) : -1;
}

int32_t TPortCOM::OutCount() {
    return LinkAlive() ? Control->Property(cpOutCount) : -1;
}

bool TPortCOM::TakeLineErrors() {
    bool seen = false;
    for (int id = cpFirstLineError; id <= cpLastLineError; ++id)
        seen = seen || Get(id) != 0;
    if (seen) Control->ClearLineStatus();
    return seen;
}

void TPortCOM::AwaitInput() {
    if (LinkAlive()) Control->WaitForInput(1);
}
