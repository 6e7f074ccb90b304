/*
 * Picks the port picture for an instrument port setting, telling a plugged-in USB device apart
 * from a missing one.
 */
#include "shell/port_picture.h"

#include "comm/port_virt.h"

std::optional<TPortPicture> PortPictureFor(int portSetting, bool usbDevicePresent) {
    if (portSetting == kUsbPortNumber)
        return usbDevicePresent ? TPortPicture::UsbPresent : TPortPicture::UsbAbsent;
    if (portSetting >= 1 && portSetting <= 4)
        return static_cast<TPortPicture>(static_cast<int>(TPortPicture::Com1) + portSetting - 1);
    return std::nullopt;
}
