#pragma once

#include "comm/d2xx.h"
#include "comm/port_virt.h"

#include <memory>

// The instrument port over a USB serial converter. The device is opened again
// by every OpenPort; the waits of the link protocol are bounded on this link,
// so an unanswered command or wake-up ends with false instead of waiting on.
class TPortUSB : public TPortVirt {
public:
    explicit TPortUSB(std::unique_ptr<TD2xx> d2xx);

    // The init command and the phone number are not used: there is no modem
    // behind a USB converter.
    int32_t OpenPort(int32_t portNumber, int32_t baudRate, int32_t byteDelayMs,
                     const std::string& initCommand, const std::string& phoneNumber) override;
    bool SendCommand(uint8_t command, int timeoutMs) override;
    // Raises "Wait error" where the serial port would return false.
    bool WaitText(const std::string& text) override;
    bool Synchronize(std::string& line1, std::string& line2) override;
    void FlushInput() override;
    void ClearOutput() override;
    int32_t PutByteNow(uint8_t byte) override;
    int32_t GetBufferTimed(uint8_t* buffer, int32_t count, int timeoutMs) override;
    int32_t GetByteTimed(int timeoutMs) override;
    // Reads with the read time-out last set (a timed read leaves one slice of
    // its wait in force). Called once a byte is known to be waiting.
    int32_t GetByteNow() override;
    void SetPortNumber(int32_t value) override;
    void SetBaudRate(int32_t value) override;
    void SetParity(int32_t value) override;
    void SetDataBits(int32_t value) override;
    void SetStopBits(int32_t value) override;
    void SetXonXoff(int32_t value) override;
    void SetDtrDsr(int32_t value) override;
    void SetRtsCts(int32_t value) override;
    void SetDtr(int32_t value) override;
    void SetRts(int32_t value) override;
    int32_t InCount() override;
    int32_t OutCount() override;
    int32_t GetPortNumber() override;
    int32_t GetBaudRate() override;
    int32_t GetDataBits() override;
    int32_t GetStopBits() override;
    int32_t GetXonXoff() override;
    int32_t GetParity() override;
    int32_t GetDtrDsr() override;
    int32_t GetRtsCts() override;
    int32_t GetDtr() override;
    int32_t GetRts() override;
    int32_t GetLineSignal() override;
    void SetLatency(int32_t milliseconds) override;
    int32_t GetMaxSpeed() override;
    std::string GetPortKind(std::string& text) override;
    std::string ShownName() const override { return "USB"; }

protected:
    void CloseLink() override { CloseDevice(); }

private:
    static const THandshakeRules kUsbRules;

    // Asks until a device is plugged in; false when the user cancels or the
    // search limit passes.
    bool ConfirmConnected();
    // Why the device could not be opened, for the user.
    std::string OpenFailure() const;
    // The device is open with its lines down: set it up and raise them.
    int32_t BringUp(int32_t portNumber, int32_t baudRate);
    bool DevicePresent();
    void CloseDevice();
    // Line settings apply only while the link is up, whatever any wait limit says.
    bool LinkUp() { return GetState() > 0; }
    void ApplyDataCharacteristics();
    void ApplyFlow(int32_t& field, int32_t on, uint16_t mode, uint8_t xon, uint8_t xoff);
    int32_t ReadOne();
    // Up to count bytes within the time-out; fewer when the port closes meanwhile.
    int32_t ReadSliced(uint8_t* buffer, int32_t count, int timeoutMs);
    // Sets the converter's read time-out when it differs from the one in force.
    void SetReadTimeout(int milliseconds);

    std::unique_ptr<TD2xx> d2xx_;
    TD2xxHandle Handle = TD2xxHandle::None;
    int32_t WordLength = 8;
    int32_t StopBitsCode = 0;
    int32_t ParityCode = 0;
    int32_t FlowXonXoff = 0;
    int32_t FlowDtrDsr = 0;
    int32_t FlowRtsCts = 0;
    int32_t FlowNone = 1;
    int32_t DtrOn = 0;
    int32_t RtsOn = 0;
    int32_t LastBaudRate = 0;
    int readTimeoutMs_ = -1; // the converter's, as last set; -1 unknown
};
