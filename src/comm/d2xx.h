#pragma once

#include <cstdint>
#include <string>

// Names an open converter; what it stands for belongs to the implementation.
enum class TD2xxHandle : std::uintptr_t { None = 0 };

// The calls the USB port makes on its serial converter, one per role the
// converter's driver offers. Every call returns a status, 0 meaning done; an
// out value that a failed call did not deliver is left as it was given.
class TD2xx {
public:
    static constexpr int kOk = 0;

    static constexpr uint32_t kPurgeReceive = 1;
    static constexpr uint32_t kPurgeTransmit = 2;

    static constexpr uint16_t kFlowNone = 0;
    static constexpr uint16_t kFlowRtsCts = 256;
    static constexpr uint16_t kFlowDtrDsr = 512;
    static constexpr uint16_t kFlowXonXoff = 1024;

    static constexpr uint32_t kModemDsr = 0x20;

    virtual ~TD2xx() = default;

    virtual int OpenByIndex(int index, TD2xxHandle& handle) = 0;
    virtual int Close(TD2xxHandle handle) = 0;
    // Returns once count bytes have arrived or the read time-out has passed.
    virtual int Read(TD2xxHandle handle, uint8_t* buffer, uint32_t count, uint32_t& countRead) = 0;
    virtual int Write(TD2xxHandle handle, const uint8_t* buffer, uint32_t count,
                      uint32_t& countWritten) = 0;
    virtual int SetBaudRate(TD2xxHandle handle, uint32_t rate) = 0;
    virtual int SetDataCharacteristics(TD2xxHandle handle, uint8_t wordLength, uint8_t stopBits,
                                       uint8_t parity) = 0;
    virtual int SetFlowControl(TD2xxHandle handle, uint16_t mode, uint8_t xon, uint8_t xoff) = 0;
    virtual int RaiseDtr(TD2xxHandle handle) = 0;
    virtual int DropDtr(TD2xxHandle handle) = 0;
    virtual int RaiseRts(TD2xxHandle handle) = 0;
    virtual int DropRts(TD2xxHandle handle) = 0;
    virtual int GetModemStatus(TD2xxHandle handle, uint32_t& status) = 0;
    virtual int Purge(TD2xxHandle handle, uint32_t mask) = 0;
    virtual int SetTimeouts(TD2xxHandle handle, uint32_t readMs, uint32_t writeMs) = 0;
    virtual int GetQueueLength(TD2xxHandle handle, uint32_t& receiveCount) = 0;
    virtual int GetStatus(TD2xxHandle handle, uint32_t& receiveCount, uint32_t& transmitCount,
                          uint32_t& eventStatus) = 0;
    virtual int CountDevices(uint32_t& count) = 0;
    virtual int SetLatencyTimer(TD2xxHandle handle, uint8_t milliseconds) = 0;
    // Why the last call failed, in the driver's words (empty when it cannot
    // tell): a user who may not open the device needs to see that.
    virtual std::string ErrorText() const = 0;
};
