#pragma once

#include <cstdint>

// The serial-port control the serial link drives: a device that is opened and
// closed, moves single bytes, and keeps its settings as integer properties
// identified by number, so that the port's settings table maps one to one.
enum TControlProperty : int {
    cpPortNumber = 1,
    cpBaudRate = 2,
    cpParity = 3,
    cpDataBits = 4,
    cpStopBits = 5,
    cpXonXoff = 6,
    cpDtrDsr = 7,
    cpRtsCts = 8,
    cpDtr = 9,
    cpRts = 10,
    cpLineSignal = 14,
    cpFirstLineError = 15, // four line-error indicators, 15 to 18
    cpLastLineError = 18,
    cpInCount = 28,
    cpOutCount = 29,
    cpIssueBreakDetectEvent = 41,
    cpIssueCtsChangeEvent = 42,
    cpIssueDsrChangeEvent = 43,
    cpIssueLineStatusErrorEvent = 44,
    cpIssueRingEvent = 45,
    cpIssueCdChangeEvent = 46,
    cpIssueRxDataEvent = 47,
    cpIssueRxTriggerEvent = 48,
    cpPropertyCount = 64,
};

class TSerialControl {
public:
    virtual ~TSerialControl() = default;
    // Opens the device of the PortNumber property; a handle, -1 or 0 on failure.
    virtual int Open() = 0;
    virtual void Close() = 0;
    // Open and not lost (a device that vanished, or a terminal hung up).
    virtual bool Usable() const = 0;
    // Why the last Open failed or the device was lost, naming the device.
    virtual const char* ErrorText() const = 0;
    // -1 when the byte was not accepted.
    virtual int WriteByte(uint8_t byte) = 0;
    virtual int WriteByteBuffer(const uint8_t* bytes, int count) = 0;
    // A received byte, -1 when none is waiting.
    virtual int ReadByte() = 0;
    // Blocks until input arrives or the time passes.
    virtual void WaitForInput(int milliseconds) = 0;
    virtual void ClearTxBuffer() = 0;
    virtual int Property(int id) = 0;
    virtual void SetProperty(int id, int value) = 0;
    virtual void ClearLineStatus() = 0;
};
