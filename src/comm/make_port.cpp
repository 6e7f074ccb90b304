/*
 * Builds the port for the instrument port setting: the USB link through libftdi, or a serial link
 * whose port numbers 1 to 4 map to device paths read from the program's settings.
 */
#include "comm/make_port.h"

#include "comm/libftdi_d2xx.h"
#include "comm/port_com.h"
#include "comm/port_usb.h"
#include "comm/qt_serial_control.h"

#include <QSettings>

std::string TComDevices::PathOf(int portNumber) const {
    // Port numbers start at 1, and any number outside 1 to 4 gives an empty path.
    if (portNumber < 1 || portNumber > static_cast<int>(Paths.size())) return {};
    return Paths[static_cast<std::size_t>(portNumber - 1)];
}

TComDevices TComDevices::FromSettings() {
    TComDevices devices;
    const QSettings settings("Kelm Instruments", "OrdanixII");
    for (std::size_t i = 0; i < devices.Paths.size(); ++i) {
        const QString key = QString("Vortan/Initialisation/OrdanixII/ComDevice%1").arg(i + 1);
        const QString path = settings.value(key).toString();
        if (!path.isEmpty()) devices.Paths[i] = path.toStdString();
    }
    return devices;
}

std::unique_ptr<TPortVirt> MakePort(int32_t portSetting, const TComDevices& devices) {
    if (portSetting == kUsbPortNumber)
        return std::make_unique<TPortUSB>(std::make_unique<TLibFtdiD2xx>());
    // The lambda captures its own copy of the paths, so it stays valid after the caller's devices
    // are gone.
    return std::make_unique<TPortCOM>(std::make_unique<TQtSerialControl>(
        [devices](int portNumber) { return devices.PathOf(portNumber); }));
}
