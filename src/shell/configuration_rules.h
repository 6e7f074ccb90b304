#pragma once

#include "comm/permission_hint.h"
#include "shell/configuration.h"

#include <array>
#include <functional>
#include <string>

// The port lists of the configuration dialog.
inline constexpr int kVortanPortLines = 5; // "Com 1" to "Com 4", "USB"
inline constexpr int kModemPortLines = 4;  // "Com 1" to "Com 4"
// No line of a list is chosen.
inline constexpr int kNoLine = -1;

inline constexpr const char* kPortLockedText =
    "Communication port locked, please quit program before changing it";

// What the dialog's controls hold when OK is pressed.
struct TConfigurationChoice {
    bool NewEnabled = true;
    bool ModifyEnabled = true;
    bool ImportEnabled = true;
    bool DeleteEnabled = true;
    int VortanLine = kNoLine;
    int ModemLine = kNoLine;
    std::array<std::string, 4> DevicePaths;
};

// What OK does with a choice.
struct TConfigurationOutcome {
    TConfiguration Configuration;
    // The ports were kept because the instrument port has been used.
    bool PortLocked = false;
};

// OK starts the USB check program when the link in force before this
// choice is USB; a link just chosen is not in force yet, and its converter
// is checked at the next OK.
bool LinkprobeStartsOnOk(const TConfiguration& inForce);

// The list line showing a port number; none when the number is outside the
// list, so a stored number the program does not know is not shown as another.
int PortLine(int portNumber, int lineCount);

// The dialog's controls as they open on a configuration.
TConfigurationChoice ChoiceFrom(const TConfiguration& configuration);

// OK: the four buttons always take the choice; the ports and their device
// paths only while the instrument port has never been opened, since the
// open port keeps the path it was made with until the program ends.
TConfigurationOutcome ApplyConfigurationChoice(const TConfiguration& inForce,
                                               const TConfigurationChoice& choice, bool portLocked);

// Tells whether this user may open a device; tests put a fake in its place.
using TDeviceAccessCheck = std::function<TDeviceAccess(const std::string& path)>;

// What the dialog says while a chosen serial port (the instrument's or the
// modem's) leads to a device this user may not open: each such port with its
// device, then what to do; empty when all can be opened or do not exist. The
// USB converter is not a device path: linkprobe checks it.
std::string DevicePermissionText(const TConfigurationChoice& choice,
                                 const TDeviceAccessCheck& access);
