#pragma once

#include "comm/serial_control.h"

#include <QSerialPort>
#include <array>
#include <functional>
#include <string>

// The serial control over QSerialPort. Port numbers become device paths
// through the settings (COM1 to COM4 have no meaning on this system). Works
// on pseudo-terminals too, where DTR and RTS cannot be set: that is ignored.
class TQtSerialControl : public TSerialControl {
public:
    using TDevicePathOf = std::function<std::string(int portNumber)>;
    explicit TQtSerialControl(TDevicePathOf devicePathOf);

    int Open() override;
    void Close() override;
    bool Usable() const override;
    const char* ErrorText() const override { return errorText_.c_str(); }
    int WriteByte(uint8_t byte) override;
    int WriteByteBuffer(const uint8_t* bytes, int count) override;
    int ReadByte() override;
    void WaitForInput(int milliseconds) override;
    void ClearTxBuffer() override;
    int Property(int id) override;
    void SetProperty(int id, int value) override;
    void ClearLineStatus() override;

private:
    void ApplyToOpenPort(int id, int value);
    void ApplyFlowControl();
    int BytesWaitingToLeave();
    int BytesReceived();

    TDevicePathOf devicePathOf_;
    QSerialPort port_;
    std::array<int, cpPropertyCount> properties_{};
    std::string errorText_;
    bool hasTransmitQueue_ = true;
};
