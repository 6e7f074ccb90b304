/*
 * Declares TPortCOM, a TPortVirt over a TSerialControl it owns. Most setters and getters map
 * directly to control property ids through Set and Get, which ignore a setting and give 0 when
 * there is no control. OpenPort either reuses a control set up earlier or configures it again,
 * asks the user to connect the link, and can dial a modem. Reads and counts first check LinkAlive,
 * which closes a link whose device has gone so the next OpenPort sets it up again.
 */
#pragma once

#include "comm/port_virt.h"
#include "comm/serial_control.h"

#include <memory>

// The serial link, which also dials a telephone modem when given a number.
class TPortCOM : public TPortVirt {
public:
    // The control may be null. OpenPort then returns 0, and Set and Get do nothing.
    explicit TPortCOM(std::unique_ptr<TSerialControl> control);
    ~TPortCOM() override;

    // Returns State: the port number when open, 0 when the user refuses or the dial fails.
    int32_t OpenPort(int32_t portNumber, int32_t baudRate, int32_t byteDelayMs,
                     const std::string& initCommand, const std::string& phoneNumber) override;
    void FlushInput() override;
    void ClearOutput() override;
    int32_t PutByteNow(uint8_t byte) override;
    int32_t GetBufferTimed(uint8_t* buffer, int32_t count, int timeoutMs) override;
    int32_t GetByteTimed(int timeoutMs) override;
    int32_t GetByteNow() override;
    void SetPortNumber(int32_t value) override { Set(cpPortNumber, value); }
    void SetBaudRate(int32_t value) override { Set(cpBaudRate, value); }
    void SetParity(int32_t value) override { Set(cpParity, value); }
    void SetDataBits(int32_t value) override { Set(cpDataBits, value); }
    void SetStopBits(int32_t value) override { Set(cpStopBits, value); }
    void SetXonXoff(int32_t value) override { Set(cpXonXoff, value); }
    void SetDtrDsr(int32_t value) override { Set(cpDtrDsr, value); }
    void SetRtsCts(int32_t value) override { Set(cpRtsCts, value); }
    void SetDtr(int32_t value) override { Set(cpDtr, value); }
    void SetRts(int32_t value) override { Set(cpRts, value); }
    int32_t InCount() override;
    int32_t OutCount() override;
    int32_t GetPortNumber() override { return Get(cpPortNumber); }
    int32_t GetBaudRate() override { return Get(cpBaudRate); }
    int32_t GetDataBits() override { return Get(cpDataBits); }
    int32_t GetStopBits() override { return Get(cpStopBits); }
    int32_t GetXonXoff() override { return Get(cpXonXoff); }
    int32_t GetParity() override { return Get(cpParity); }
    int32_t GetDtrDsr() override { return Get(cpDtrDsr); }
    int32_t GetRtsCts() override { return Get(cpRtsCts); }
    int32_t GetDtr() override { return Get(cpDtr); }
    int32_t GetRts() override { return Get(cpRts); }
    int32_t GetLineSignal() override { return Get(cpLineSignal); }
    // A fixed ceiling, not read from the control.
    int32_t GetMaxSpeed() override { return 115200; }
    // Writes the kind into text and also returns it.
    std::string GetPortKind(std::string& text) override { return text = "RS232"; }
    // "COM n" unless the port was given as a device path, which is then what
    // the user knows it by.
    std::string ShownName() const override;

    // Sends a whole text at once; -1 when not open.
    int32_t WriteText(const std::string& text);

    // The device path the port was given as, for ShownName.
    void SetPortName(std::string name) { portName_ = std::move(name); }

protected:
    bool TakeLineErrors() override;
    void AwaitInput() override;

private:
    void Set(int id, int32_t value);
    int32_t Get(int id);
    // False when not open. A state still open on an unusable control is closed and reset to 0
    // here.
    bool LinkAlive();
    void ConfigureOnce(int32_t portNumber, int32_t byteDelayMs);
    bool Dial(const std::string& initCommand, const std::string& phoneNumber);
    bool AwaitModemReply(const std::string& reply, std::chrono::milliseconds limit);

    // Also used without a null check by LinkAlive's callers once State is above 0.
    std::unique_ptr<TSerialControl> Control;
    // An empty name makes ShownName fall back to "COM n".
    std::string portName_;
};
