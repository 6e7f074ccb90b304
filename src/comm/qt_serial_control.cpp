/*
 * Drives a QSerialPort as the serial control. Settings live in properties_, indexed by
 * TControlProperty. Open applies the baud rate and flow control, and SetProperty applies the
 * others it knows while the port is open. Reads and counts poll with zero-time waitForReadyRead,
 * so Qt takes in pending input without an event loop. A ResourceError marks the device lost:
 * Usable turns false, and clearError is withheld so the error stays. The outgoing count adds the
 * driver's queue from TIOCOUTQ unless the device has none.
 */
#include "comm/qt_serial_control.h"

#include "comm/permission_hint.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

namespace {

// A pseudo-terminal hands every byte straight to the other side: it has no
// transmit queue to ask about (the count is always 0), so asking is skipped.
bool HasTransmitQueue(int handle) {
    // Device major numbers in this range count as having no transmit queue.
    constexpr unsigned kFirstPtySlaveMajor = 136;
    constexpr unsigned kLastPtySlaveMajor = 143;
    struct stat status {};
    // When fstat fails, a queue is assumed, so TIOCOUTQ is still asked.
    if (fstat(handle, &status) != 0) return true;
    const unsigned kind = major(status.st_rdev);
    return kind < kFirstPtySlaveMajor || kind > kLastPtySlaveMajor;
}

} // namespace

TQtSerialControl::TQtSerialControl(TDevicePathOf devicePathOf)
    : devicePathOf_(std::move(devicePathOf)) {}

int TQtSerialControl::Open() {
    // The stored port number becomes a path through the function given at construction.
    const std::string path = devicePathOf_(properties_[cpPortNumber]);
    // Closing first lets a reopen take a new path and settings.
    port_.close();
    port_.setPortName(QString::fromStdString(path));
    // A rate of 0 or less leaves the port's current rate.
    if (properties_[cpBaudRate] > 0) port_.setBaudRate(properties_[cpBaudRate]);
    ApplyFlowControl();
    if (!port_.open(QIODevice::ReadWrite)) {
        errorText_ = path + ": " + port_.errorString().toStdString();
        if (port_.error() == QSerialPort::PermissionError)
            errorText_ = WithHint(errorText_, kDialoutHint);
        return -1;
    }
    errorText_.clear();
    hasTransmitQueue_ = HasTransmitQueue(port_.handle());
    return port_.handle();
}

void TQtSerialControl::Close() {
    port_.close();
}

bool TQtSerialControl::Usable() const {
    return port_.isOpen() && port_.error() != QSerialPort::ResourceError;
}

int TQtSerialControl::WriteByte(uint8_t byte) {
    return WriteByteBuffer(&byte, 1) == 1 ? 0 : -1;
}

int TQtSerialControl::WriteByteBuffer(const uint8_t* bytes, int count) {
    if (!Usable()) return -1;
    const qint64 written = port_.write(reinterpret_cast<const char*>(bytes), count);
    // flush pushes Qt's buffer to the device now; the return is what Qt accepted, or -1.
    port_.flush();
    return static_cast<int>(written);
}

int TQtSerialControl::ReadByte() {
    if (!Usable()) return -1;
    // The zero-time wait moves what the device holds into Qt's buffer without blocking.
    if (port_.bytesAvailable() == 0 && !port_.waitForReadyRead(0)) return -1;
    char byte = 0;
    return port_.getChar(&byte) ? static_cast<uint8_t>(byte) : -1;
}

void TQtSerialControl::WaitForInput(int milliseconds) {
    // Blocks only when nothing is buffered yet.
    if (Usable() && port_.bytesAvailable() == 0) port_.waitForReadyRead(milliseconds);
}

void TQtSerialControl::ClearTxBuffer() {
    if (port_.isOpen()) port_.clear(QSerialPort::Output);
}

int TQtSerialControl::BytesReceived() {
    // An unusable port counts 0 here, not -1.
    if (!Usable()) return 0;
    if (port_.bytesAvailable() == 0) port_.waitForReadyRead(0);
    return static_cast<int>(port_.bytesAvailable());
}

int TQtSerialControl::BytesWaitingToLeave() {
    if (!Usable()) return 0;
    if (port_.bytesToWrite() > 0) port_.flush();
    // Bytes the driver still holds have not left either.
    int inDriver = 0;
    // A failed ioctl counts the driver's bytes as 0.
    if (hasTransmitQueue_ && ioctl(port_.handle(), TIOCOUTQ, &inDriver) != 0) inDriver = 0;
    return static_cast<int>(port_.bytesToWrite()) + inDriver;
}

int TQtSerialControl::Property(int id) {
    switch (id) {
    case cpInCount:
        return BytesReceived();
    case cpOutCount:
        return BytesWaitingToLeave();
    case cpLineSignal:
        // 1 only while DSR is asserted on a usable port.
        return Usable() && (port_.pinoutSignals() & QSerialPort::DataSetReadySignal) ? 1 : 0;
    default:
        // Qt reports no parity or framing errors, so the line-error indicators stay 0.
        return id > 0 && id < cpPropertyCount ? properties_[static_cast<std::size_t>(id)] : 0;
    }
}

void TQtSerialControl::SetProperty(int id, int value) {
    // Out-of-range ids are ignored; a value set while closed is only stored.
    if (id <= 0 || id >= cpPropertyCount) return;
    properties_[static_cast<std::size_t>(id)] = value;
    if (port_.isOpen()) ApplyToOpenPort(id, value);
}

void TQtSerialControl::ApplyToOpenPort(int id, int value) {
    switch (id) {
    case cpBaudRate:
        port_.setBaudRate(value);
        break;
    case cpDtr:
        port_.setDataTerminalReady(value != 0);
        break;
    case cpRts:
        port_.setRequestToSend(value != 0);
        break;
    case cpXonXoff:
    case cpRtsCts:
        ApplyFlowControl();
        break;
    default:
        // Other properties are only stored.
        return;
    }
    // Terminals without modem lines refuse DTR and RTS; that must not read as
    // a lost device later.
    if (port_.error() != QSerialPort::ResourceError) port_.clearError();
}

void TQtSerialControl::ApplyFlowControl() {
    // RTS/CTS wins when both kinds of flow control are set.
    if (properties_[cpRtsCts] != 0)
        port_.setFlowControl(QSerialPort::HardwareControl);
    else if (properties_[cpXonXoff] != 0)
        port_.setFlowControl(QSerialPort::SoftwareControl);
    else
        port_.setFlowControl(QSerialPort::NoFlowControl);
}

void TQtSerialControl::ClearLineStatus() {
    if (port_.error() != QSerialPort::ResourceError) port_.clearError();
}
