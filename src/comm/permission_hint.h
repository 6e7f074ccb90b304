#pragma once

#include <string>

// What a user refused a device can do about it. Serial devices belong to the
// dialout group; the USB serial converter, reached through libusb, to plugdev
// (the installed udev rule gives it that group). Membership is read at login.
inline constexpr const char* kDialoutHint =
    "Add your user to the dialout group (sudo adduser $USER dialout), then log in again";
inline constexpr const char* kPlugdevHint =
    "Add your user to the plugdev group (sudo adduser $USER plugdev), then log in again";

// A failure text with the hint on a line of its own after it.
std::string WithHint(const std::string& text, const char* hint);

enum class TDeviceAccess { Missing, Allowed, Denied };

// Whether this user may read and write the device, found without opening it
// (opening a terminal would move its modem lines).
TDeviceAccess DeviceAccessOf(const std::string& path);
