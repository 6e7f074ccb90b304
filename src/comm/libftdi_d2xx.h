#pragma once

#include "comm/d2xx.h"

#include <chrono>
#include <cstdint>
#include <deque>

struct ftdi_context;

// FTDI converters reached through libftdi1. libftdi has no receive queue to
// ask about, so the bytes the converter has delivered are kept here until the
// port reads them. Writes are synchronous: nothing ever waits to be sent.
// One device at a time; a device the user may not open (no permission on the
// USB device) fails like a missing one, and ErrorText() tells which it was.
class TLibFtdiD2xx : public TD2xx {
public:
    TLibFtdiD2xx();
    ~TLibFtdiD2xx() override;
    TLibFtdiD2xx(const TLibFtdiD2xx&) = delete;
    TLibFtdiD2xx& operator=(const TLibFtdiD2xx&) = delete;

    int OpenByIndex(int index, TD2xxHandle& handle) override;
    int Close(TD2xxHandle handle) override;
    int Read(TD2xxHandle handle, uint8_t* buffer, uint32_t count, uint32_t& countRead) override;
    int Write(TD2xxHandle handle, const uint8_t* buffer, uint32_t count,
              uint32_t& countWritten) override;
    int SetBaudRate(TD2xxHandle handle, uint32_t rate) override;
    int SetDataCharacteristics(TD2xxHandle handle, uint8_t wordLength, uint8_t stopBits,
                               uint8_t parity) override;
    int SetFlowControl(TD2xxHandle handle, uint16_t mode, uint8_t xon, uint8_t xoff) override;
    int RaiseDtr(TD2xxHandle handle) override;
    int DropDtr(TD2xxHandle handle) override;
    int RaiseRts(TD2xxHandle handle) override;
    int DropRts(TD2xxHandle handle) override;
    int GetModemStatus(TD2xxHandle handle, uint32_t& status) override;
    int Purge(TD2xxHandle handle, uint32_t mask) override;
    int SetTimeouts(TD2xxHandle handle, uint32_t readMs, uint32_t writeMs) override;
    int GetQueueLength(TD2xxHandle handle, uint32_t& receiveCount) override;
    int GetStatus(TD2xxHandle handle, uint32_t& receiveCount, uint32_t& transmitCount,
                  uint32_t& eventStatus) override;
    int CountDevices(uint32_t& count) override;
    int SetLatencyTimer(TD2xxHandle handle, uint8_t milliseconds) override;
    std::string ErrorText() const override;

private:
    bool Holds(TD2xxHandle handle) const;
    // Takes what the converter has delivered so far, without waiting for more.
    int Fill();
    // A libftdi result (negative = failed) as a status.
    static int StatusOf(int result);

    ftdi_context* context_;
    bool open_ = false;
    // The last open was refused for lack of permission: the error text says
    // what to do about it.
    bool openDenied_ = false;
    std::deque<uint8_t> received_;
    std::chrono::milliseconds readTimeout_{0};
};
