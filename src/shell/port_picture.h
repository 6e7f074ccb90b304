#pragma once

#include <optional>

// The pictures of the instrument link beside the tool bar.
enum class TPortPicture { UsbAbsent, UsbPresent, Com1, Com2, Com3, Com4 };

// The picture for the instrument port setting: the serial port for 1 to 4,
// the USB link (struck through while no converter is plugged in) for 5, and
// none for a setting the program does not know.
std::optional<TPortPicture> PortPictureFor(int portSetting, bool usbDevicePresent);
