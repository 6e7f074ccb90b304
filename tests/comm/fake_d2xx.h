#pragma once

#include "comm/d2xx.h"
#include "comm/link_host.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Every call the port made on its converter, and every pause it took, in
// order: "open 0", "dtr 0", "pause 1000", "baud 115200", "timeouts 500 500",
// "write 64", "read 1", "purge 1", ...
using TCallLog = std::vector<std::string>;

// A converter whose far end is a terminal device (the simulated instrument,
// or a pseudo-terminal a test writes to), opened raw when the converter is
// opened. With no device path nothing is behind it: it opens, takes every
// byte and never receives one.
class TFakeD2xx : public TD2xx {
public:
    TFakeD2xx(TCallLog& log, std::string devicePath = {});
    ~TFakeD2xx() override;
    TFakeD2xx(const TFakeD2xx&) = delete;
    TFakeD2xx& operator=(const TFakeD2xx&) = delete;

    // The counts the device list reports, one per call; the last one stays.
    std::vector<uint32_t> DeviceCounts{1};
    // Nothing arrives: reads return at once with nothing, as if their
    // time-out had passed, so long time-outs cost no real time.
    bool Silent = false;
    uint32_t ModemStatus = 0;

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
    // Logs the call; true when it names the open device.
    bool Call(const std::string& entry, TD2xxHandle handle);
    bool Quiet() const { return Silent || fd_ < 0; }
    uint32_t Waiting() const;
    uint32_t ReadWithin(uint8_t* buffer, uint32_t count);

    TCallLog& log_;
    std::string devicePath_;
    bool open_ = false;
    int fd_ = -1;
    std::size_t countCalls_ = 0;
    std::chrono::milliseconds readTimeout_{0};
    std::string errorText_;
};

// A clock that never sleeps: each pause is logged ("pause 1000"), moves the
// clock on by its length and lets the pump run once.
class TFakeClock : public TLinkClock {
public:
    explicit TFakeClock(TCallLog& log) : log_(log) {}
    std::chrono::steady_clock::time_point Now() const override { return now_; }
    void Pause(int milliseconds, const std::function<void()>& pump) override;

private:
    TCallLog& log_;
    std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::now();
};
